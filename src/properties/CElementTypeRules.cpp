/*
 * Pure decisions behind a page that picks an element's variant: they take plain values or the
 * element and touch no controls. Filter and ItemText work row by row on the type table, and both
 * split a row's sub id into the variant (the last two digits) and flags (the hundreds).
 * VariantCode splits the chosen item's data the same way when it builds the new code word. The
 * remaining functions handle the ED digit of a reference, the offset of a kit and the joint mark.
 */
#include "properties/CElementTypeRules.h"

#include "platform/base/TextFormat.h"
#include "platform/core/Messages.h"
#include "ranges/CRangeElementTypeTraits.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr unsigned kEndEntry = 30032;
constexpr unsigned kSideEntry = 30033;
constexpr unsigned kMadeToOrder = 30266;
constexpr unsigned kFireBarrier = 30104;

// Digits only, so an empty label or one with a sign counts as literal text.
bool IsNumber(const std::wstring& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswdigit(c); });
}

} // namespace

CElementTypeRules::Verdict CElementTypeRules::Filter(const CDevTypeRow& row, const Context& c, int current)
{
    const int id = qlm::TextToInt(row.m_strId);
    const int subId = qlm::TextToInt(row.m_strSubId);
    const int sub = subId % 100;
    const auto traits = ElementTypeTraitsOf(c.catalog);
    // Only the body branch may return this verdict, because the reset it asks for concerns the
    // element's subtype. A port's straight variant is just skipped.
    const Verdict dropped = sub == current ? Verdict::skipAndReset : Verdict::skip;
    if (c.body) {
        // A row of another category is a plain skip even when its last two digits equal the
        // current variant, since it does not describe this element.
        if (id != c.category)
            return Verdict::skip;
        const bool special = c.type == CDev::typeSpecial;
        const bool feed = c.type == CDev::typeStart;
        if (((special && traits.neutralSpecials.Has(sub)) || (feed && traits.neutralFeeds.Has(sub))) &&
            !traits.HasNeutralVariants(c.calibre, c.neutral))
            return dropped;
        if (special && traits.largeRatingSpecials.Has(sub) && !traits.IsLargeRating(c.calibre))
            return dropped;
    } else {
        if (id != 1)
            return Verdict::skip;
        if (subId == 4 && !traits.OffersStraightVariant4(c.calibre))
            return Verdict::skip;
    }
    // These rows need entry port 2 or 3, whatever the other settings are.
    if (row.m_strPartRef.starts_with(L"JTPackage")) {
        if (c.entryPort != 2 && c.entryPort != 3)
            return Verdict::skip;
        if (!c.packAbove && ((c.entryPort == 2 && !c.neighbourAt2) || (c.entryPort == 3 && c.neighbourAt3)))
            return Verdict::skip;
    }
    if (c.body && c.type == CDev::typeStart && traits.sidePortFeeds.Has(sub) && c.entryPort != 2 &&
        c.entryPort != 3)
        return Verdict::skip;
    // The whole sub id is compared here, so a row 100 counts as above 1 although its variant part
    // is 0.
    if (id == 7 && subId > 1 && !c.calculated)
        return Verdict::skip;
    return Verdict::keep;
}

std::wstring CElementTypeRules::ItemText(const CDevTypeRow& row, const Context& c, const Texts& text)
{
    std::wstring item = IsNumber(row.m_strLabel) ? text(static_cast<unsigned>(qlm::TextToInt(row.m_strLabel)))
                                                 : row.m_strLabel;
    if (!c.body)
        return item;
    const int subId = qlm::TextToInt(row.m_strSubId);
    const int sub = subId % 100;
    const auto traits = ElementTypeTraitsOf(c.catalog);
    if (c.type == CDev::typeStart) {
        if (traits.endEntryFeeds.Has(sub))
            item += text(kEndEntry);
        else if (traits.sideEntryFeeds.Has(sub))
            item += text(kSideEntry);
        // Added after the entry text, so one feed can carry both.
        if (traits.madeToOrderFeeds.Has(sub) && c.stock)
            item += L"   (" + text(kMadeToOrder) + L")";
    } else if (c.type == CDev::typeKit && subId == 0 && c.straightVariant == 3) {
        item += L"  -  " + text(kFireBarrier);
    }
    return item;
}

// The substitutions apply only while filling, so that a matching list row can be found. With
// filling false the caller gets the value the element really has.
int CElementTypeRules::CurrentVariant(const CDev& element, bool body, bool filling, bool foldsVariant4)
{
    if (!body) {
        const int variant = element.GetVariant();
        return filling && foldsVariant4 && variant == 4 ? 1 : variant;
    }
    const int subtype = element.GetSubtype();
    if (filling && element.m_nType == CDev::typeKit && subtype == 0 && element.m_nPlaced == 2)
        return 1;
    return subtype;
}

// Bits 8 to 23 stay as they are, the low byte becomes the variant, and a flag in the top byte
// survives only if both the item and the old code have it. For code 0x03001205 and item data 211,
// the hundreds give 0x02000000, which the code has, and 11 is 0x0B, so the result is 0x0200120B.
std::uint32_t CElementTypeRules::VariantCode(std::uint32_t code, int itemData, int entryPort)
{
    std::uint32_t kept = (static_cast<std::uint32_t>(itemData / 100) << 24) & code;
    if (((code >> 26) & 3u) == 1u && (entryPort == 2 || entryPort == 3))
        kept = 0;
    return (code & 0x00FFFF00u) | kept | static_cast<std::uint32_t>(itemData % 100);
}

bool CElementTypeRules::EditEdReference(std::wstring& reference, bool checked)
{
    const bool joined = CRun::IsJoinedReference(reference) != 0;
    const std::size_t p = joined ? 16 : 7;
    if (reference.size() < 13 || reference.compare(p, 2, L"ED") != 0)
        return false;
    int length = 0;
    std::size_t index = 0;
    if (joined) {
        // Without an "l=" part the length stays 0, and unchecking then changes nothing.
        if (const std::size_t at = reference.find(L"l="); at != std::wstring::npos)
            length = qlm::TextToInt(reference.substr(at + 2));
        index = 18;
    } else {
        // The two digits count hundreds: "25" gives 2500.
        length = qlm::TextToInt(reference.substr(10, 2)) * 100;
        index = 12;
    }
    if (index >= reference.size())
        return false;
    wchar_t& c = reference[index];
    const wchar_t old = c;
    // Checking lowers a higher character to "1". Unchecking has to work the old digit out from the
    // length, and a length below 2000 keeps "1", which is reported as no change.
    if (checked) {
        if (c > L'1')
            c = L'1';
    } else if (c == L'1') {
        // Catalogue coding: 2000 and above 3000 take "3", 2001 to 3000 "2".
        if (length == 2000 || length > 3000)
            c = L'3';
        else if (length > 2000)
            c = L'2';
    }
    return c != old;
}

bool CElementTypeRules::KitTarget(int code, int given, int current, int kitLength, int& target)
{
    switch (code) {
    case static_cast<int>(SB_LINELEFT):
        target = current - 1;
        return true;
    case static_cast<int>(SB_LINERIGHT):
        target = current + 1;
        return true;
    case static_cast<int>(SB_PAGELEFT):
    case static_cast<int>(SB_LEFT):
        // A page step stops at the middle first when the kit is on the other side, and otherwise
        // goes far out. The kit's bound is not applied here.
        target = current <= 0 ? -10000 : 0;
        return true;
    case static_cast<int>(SB_PAGERIGHT):
    case static_cast<int>(SB_RIGHT):
        target = current >= 0 ? 10000 : 0;
        return true;
    case static_cast<int>(SB_THUMBPOSITION):
        target = given;
        return true;
    case -1:
        // The sign tells which end the distance is measured from. With a kit length of 3000, 400
        // gives 400 - 1500 = -1100 and -400 gives 1100; 0 is treated as positive.
        target = given < 0 ? given + kitLength / 2 : given - kitLength / 2;
        return true;
    default:
        return false;
    }
}

int CElementTypeRules::KitLimit(int kitLength, int elementLength, int margin)
{
    // An odd length is rounded up so that its half is whole. Kit 3000, element 1001 and margin 100
    // give (3000 - 1002) / 2 - 100 = 899.
    const int even = elementLength + (elementLength & 1);
    return std::max(0, (kitLength - even) / 2 - margin);
}

int CElementTypeRules::ToggledMark(int mark, int type, int subtype, bool calculated)
{
    int bit = 1;
    if (!calculated && type == CDev::typeSpecial && subtype == 11)
        bit = 2;
    if (!calculated && type == CDev::typeStart && (subtype == 8 || subtype == 9)) {
        bit = 2;
        // Bit 4 flips when bit 2 is about to be cleared, so repeated toggles of subtype 8 run 0,
        // 2, 4, 6 and back to 0. The test must see the mark before the final flip.
        if (subtype == 8 && (mark & 2) != 0)
            mark ^= 4;
    }
    return (mark ^ bit) & 0xF;
}
