#pragma once
// The texts of the automatic labels: the title block of the document, and
// the information block and busbar section of a run. Texts addressed by
// number come from the program's string table; lengths are written by the
// document's unit system.

#include "document/CDimension.h"

#include <string>

class CPavinDoc;
class CRun;

namespace label_texts {

// A length in the document's unit system, with its unit symbol or without.
std::wstring Length(const CPavinDoc& doc, double value, bool symbol);

// The same for many lengths: the unit system copied once, with and without
// its symbol.
class CLengthFormat {
public:
    explicit CLengthFormat(const CPavinDoc& doc);
    std::wstring operator()(double value, bool symbol) const;

private:
    CDimension m_withSymbol;
    CDimension m_withoutSymbol;
};
// The title block: two width-sample lines (measured, never drawn), then the
// project's name, number and author, dates and unit, and its comment when
// there is one; lines joined by LF, cells by TAB.
std::wstring TitleBlock(const CPavinDoc& doc);
// The run's catalogue in capitals, " - " and the label of its rating (the
// rating row's label after its first "/", else the "Calibre" value).
std::wstring RangeAndRating(const CRun& run);
// The information block: name, range and rating, neutral and, while
// `showSupports`, the supports' weight and count with the support icon.
std::wstring RunInformation(const CRun& run, bool showSupports);
// The busbar section: range and rating, the housing's width (for a housing
// the range splits into two bar rows, its two halves around the gap in the
// middle) and its height.
std::wstring BusbarSection(const CRun& run, const CPavinDoc& doc);
// The A/B/C text of a feed element's upstream equipment from its six
// dimensions; `sideValue` 1 measures C from the other side.
std::wstring EquipmentNote(const int (&dims)[6], int sideValue);

} // namespace label_texts
