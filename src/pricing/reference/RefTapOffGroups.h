#pragma once
// What the tap-off groups dialog of the reference line page computes
// without its window: the captions of the tap-off categories and of their
// unit kinds, the unit rows a category lists from REF_COFF (with their
// quantities and chosen protection variant read back from the line's slot
// words), the slot word a row writes, and the fixing spacing typed in
// metres.

#include "pricing/reference/RefProducts.h"
#include "pricing/reference/RefTapOffRules.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// One unit of a tap-off category: a REF_COFF rule of the line's product.
struct CRefUnitRow {
    int m_nKind = 0;    // the unit kind digit (last character of POS), 63 for "?" (every kind)
    int m_nSlot = 0;    // the line's slot: FCT - 1
    int m_nVariant = 0; // 0 the first protection variant, 1 the second
    std::wstring m_strRating;
    std::wstring m_strPoles;
    std::wstring m_strIP1;
    std::wstring m_strIP2;
    std::wstring m_strType1;
    std::wstring m_strType2;
    int m_nQuantity = 0;
};

// The caption of category c (1 to 7) of a kind (0 to 8, 9 the cables):
// item 0 gives the caption in the low 16 bits and the title in the high 16
// bits and stores the category's sub-list; item n the message of the n-th
// unit kind of the sub-list, or the caption when it has none. 0 (sub-list
// 0) for a kind and category without tap-offs.
int GetRefElementCaptionId(int kind, int category, int item, int* subList = nullptr, int specialMode = 0);

// The unit rows of category c for a line from the REF_COFF rows (at most
// 200): rules of the line's product (kind 9 for variant 3), "R" rules,
// POS starting with the category digit, FCT 1 to 200, one per slot (the
// first rule of a slot). A row whose slot
// holds units takes their count and, except for sub-lists 5 and 6, the
// variant whose IP number is strictly nearer to the slot's code.
std::vector<CRefUnitRow> ReadRefUnitRows(const std::vector<CRefTapOffRow>& rules, int kind, int category,
                                         int subList, const std::array<int, 200>& slots, int specialMode = 0);

// The slot word a row writes: 0 for no unit, else the count with the IP
// number of its chosen variant's text (from its third character; without
// one the variant number 1 or 2 for sub-list 9, else 54).
int RefUnitSlotWord(const CRefUnitRow& row, int subList);

// A fixing spacing typed in metres (the locale separator or ".") as whole
// centimetres, rounded to a tenth of a metre; nothing when it is not a
// number or lies outside 0.5 m to maxMetres.
std::optional<int> RefSpacingCentimetres(std::wstring text, wchar_t separator, double maxMetres);
