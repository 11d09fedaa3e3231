#pragma once
// The tap-off units of one group of a linear line, as the tap-off groups
// dialog lists and writes them: which REF_COFF rules of the line's range
// belong to a group and which unit kind they are, which of its two variants
// a unit starts on, and the slot value a unit is written with.
//
// A slot value: bits 0 to 9 the quantity, 10 to 15 the IP code, 16 to 26
// the rating number, 27 and 28 the unit's kind minus one (kept within 0 to
// 3), 29 and 30 the group minus one. Group 5 is stored as group 4 with 2
// added to the kind bits (so a group-4 unit of kind 3 or 4 reads back as
// group 5: files rely on this packing). A unit with quantity 0 is -1.

#include "pricing/linear/CLinearSlotData.h"
#include "pricing/linear/LinearTableRecords.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct CLinearTapOffUnit {
    int kind = 0;     // 0 to 9
    int slot = 0;     // 30 to 129
    int variant = 0;  // 0 first, 1 second
    std::wstring rating;
    std::wstring ip1, ip2;
    std::wstring type1, type2;
    int quantity = 0; // 0 to 1000
};

class CLinearTapOffUnits {
public:
    static constexpr std::size_t kMaxRows = 30;

    // Whether a REF_COFF rule is offered to a range kind on the linear side:
    // its product is "J", the range letter and a blank ("JBL" for range kind
    // 12, also "JBKD" for ranges 7 to 9), and its "PARAM" is empty or holds
    // "L".
    static bool Offers(const CLinearTapOffRule& rule, int rangeKind);
    // The unit rows of a group (1 to 5) for a range kind, in table order and
    // at most kMaxRows: the offered rules of the group whose slot ("FCT" +
    // 29) lies in 30 to 129. A slot of the line that already holds a unit
    // gives its quantity and variant. For sub-list 7 a "TYP1" of "-" reads
    // noTypeText and the second type is "REF2".
    static std::vector<CLinearTapOffUnit> ReadRows(const std::vector<CLinearTapOffRule>& rules, int rangeKind,
                                                   int group, int subList, const std::array<int, kLinearSlots>& slots,
                                                   const std::wstring& noTypeText);
    // The slot value a row of a group writes (-1 for quantity 0).
    static int SlotValue(const CLinearTapOffUnit& unit, int group, int rangeKind, bool lineIP54,
                         const std::wstring& noTypeText);

    // The group (1 to 5) and kind of a rule's "POS" for a range kind (0 to
    // 11, 12 for JBL); none when "POS" is shorter than two characters.
    static std::optional<std::pair<int, int>> GroupAndKind(int rangeKind, const std::wstring& pos);
    // The number of an IP text from its third character ("IP54" 54); none
    // without one.
    static std::optional<int> IpNumber(const std::wstring& text);
    // Whether a unit with quantity 0 starts on its second variant: the line
    // is IP54 and "IP2" reads 54.
    static int StartVariant(const CLinearTapOffUnit& unit, bool lineIP54);
    // The variant a stored slot value chooses: the second when its IP code
    // is strictly nearer to "IP2" than to "IP1".
    static int StoredVariant(const CLinearTapOffUnit& unit, int slotValue, int rangeKind);
    // The rating number written for a unit: ranges 7 to 9 1 when "TYP1" is
    // set and not the "-" text, else 0; JBL the rating without its first
    // character ("A16" 16); the others the rating after its first "-".
    static int RatingNumber(int rangeKind, const CLinearTapOffUnit& unit, const std::wstring& noTypeText);
    // The IP code written for a unit: the chosen variant's IP number, else
    // 54 on an IP54 line, else the variant number 1 or 2.
    static int IpCode(const CLinearTapOffUnit& unit, bool lineIP54);
    // The slot value of a unit of a group; -1 for quantity 0.
    static int Pack(int group, int kind, int quantity, int ipCode, int rating);
};
