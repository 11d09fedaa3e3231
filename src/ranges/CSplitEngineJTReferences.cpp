// The part reference of a JT chain end: feed units, adapters and specials
// checked against the run's rating and neutral, feed units with a breaker
// against the switchboard's breaker, three-port fittings by their branch
// side (elbows have their own file). What the range cannot supply gets a
// marker that no split row matches and a calculation remark.

#include "ranges/CSplitEngineJT.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJT.h"
#include "ranges/JTBreakerFamilies.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/RemarkTexts.h"

using qlm::ref::At;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

// Fills one fixed-position reference buffer per chain link. MakeReference first tries
// UseElementReference; failing that it lays down the general characters and lets a handler for the
// element type overwrite single positions. The handlers test the run's rating and neutral, and for
// one feed subtype the breaker. A failed test overlays a marker from position 0 and adds a remark,
// so one element can collect several remarks. A marker also wipes the characters a handler has
// already put under it, which makes the order of puts and tests matter.
constexpr std::wstring_view kRatingMarker = L"ZZZZZZZZZZZ";
// Longer than the rating marker, so when both tests fail the neutral marker, laid on second,
// covers the first one completely.
constexpr std::wstring_view kNeutralMarker = L"ZZZZZZZZZZZZZZZZ";

constexpr int kRemarkElementCode = 1;
constexpr int kRemarkNoSide = 2;
constexpr int kJtRemarkRating = 3;
constexpr int kRemarkNeutral = 4;
constexpr int kRemarkBreaker = 5;

// The rating in amperes a remark shows: 1250 and 1350 for codes 12 and 13.
int JtAmperes(int rating)
{
    if (rating == 12)
        return 1250;
    if (rating == 13)
        return 1350;
    return rating * 100;
}

// One step of a breaker table: breakers up to this size accept run ratings from low to high, both
// ends included.
struct BreakerRow {
    int size;
    int low;
    int high;
};

// Rows must stay in ascending size, because BreakerCheck takes the first row that is large enough.
// A size of 11 falls into the row for 12, which accepts ratings 13 to 20.
constexpr BreakerRow kJtcBreakers[] = {{10, 10, 20}, {12, 13, 20}, {16, 16, 20}, {20, 20, 32},
                                       {25, 25, 32}, {32, 32, 50}, {40, 40, 50}};
constexpr BreakerRow kOtherBreakers[] = {{16, 10, 16}, {25, 16, 25}, {40, 32, 40}};

// The breaker text as a remark shows it.
std::wstring ShownBreaker(const std::wstring& breaker)
{
    std::wstring shown = breaker;
    qlm::ReplaceAll(shown, L"_D", L"");
    qlm::ReplaceAll(shown, L"_F", L"");
    // Family 2 carries a two-digit size code after its first two characters. These are set aside
    // so the replacement touches the digits alone: a tail of 12 is shown as 1250.
    if (JTBreakerFamilyOf(shown) == 2) {
        // The minimum keeps substr from throwing on a text shorter than two characters.
        std::wstring digits = shown.substr(std::min<std::size_t>(2, shown.size()));
        for (const auto& [from, to] : {std::pair{L"06", L"630"}, std::pair{L"08", L"800"}, std::pair{L"10", L"1000"},
                                       std::pair{L"12", L"1250"}, std::pair{L"16", L"1600"}})
            qlm::ReplaceAll(digits, from, to);
        shown = shown.substr(0, 2) + digits;
    }
    return shown;
}

} // namespace

// Returns the whole buffer. MergeLastParts calls this too and cuts the result down with jt::Key,
// and such a repeated call can add the same remarks again.
std::wstring CSplitEngineJT::MakeReference(CSplitLink& link, int madeToMeasure)
{
    std::wstring buffer = qlm::ref::Blank();
    CDev& element = *link.m_pDev;
    if (!UseElementReference(link, buffer)) {
        // The general characters go in first; the handlers below rely on them, for instance when
        // StartReference looks for a 1 at position 8.
        element.ApplyCalibre(buffer);
        m_jt.BuildElementReference(element, buffer);
        switch (element.m_nType) {
        case CDev::typeStart: StartReference(link, buffer, madeToMeasure); break;
        case CDev::typeSpecial: SpecialReference(element, buffer); break;
        case CDev::typeElbow: ElbowReference(link, buffer, madeToMeasure); break;
        case CDev::typeBranch2: FittingReference(link, buffer); break;
        case CDev::typeBranch3:
        case CDev::typeBranch4:
        case CDev::typeBranch5: AddRemark(&element, kRemarkElementCode, L"", 0, 0); break;
        case CDev::typeStraight: Overlay(buffer, 5, L"##"); break;
        case CDev::typeJoint: Overlay(buffer, 5, L"__"); break;
        default: break;
        }
    }
    // Runs for both paths, including a reference taken over by UseElementReference. A marked
    // buffer holds Z at positions 5 and 8 and so stays as it is.
    if (madeToMeasure != 0 && At(buffer, 5) == L'L' && At(buffer, 8) == L'A')
        Put(buffer, 8, L'D');
    return buffer;
}

// The two values go into the remark unchanged. Callers pass a limit, negative when the rating lies
// below it: -1000 for a rating under 10, 3200 for one over 32. For a double bar they pass the
// run's own rating twice.
void CSplitEngineJT::MarkRating(CDev& element, std::wstring& buffer, int value1, int value2, const std::wstring& text)
{
    Overlay(buffer, 0, kRatingMarker);
    AddRemark(&element, kJtRemarkRating, text, value1, value2);
}

void CSplitEngineJT::MarkNeutral(CDev& element, std::wstring& buffer)
{
    Overlay(buffer, 0, kNeutralMarker);
    AddRemark(&element, kRemarkNeutral, L"", m_jt.RunNumber(L"Neutral"), 0);
}

// Works through the subtypes in blocks that are not exclusive: subtype 9 passes the adapter test
// and then the rating and neutral tests further down. The early returns skip all later blocks.
void CSplitEngineJT::StartReference(CSplitLink& link, std::wstring& buffer, int madeToMeasure)
{
    CDev& element = *link.m_pDev;
    const int subtype = element.GetSubtype();
    const int rating = m_jt.Rating();
    const int neutral = m_jt.RunNumber(L"Neutral");
    const int side = jt::FeedSide(element);

    if (subtype == 2 || subtype == 3 || subtype == 6) {
        if (side == 0) {
            Overlay(buffer, 0, kRatingMarker);
            AddRemark(&element, kRemarkNoSide, L"", 0, 0);
        } else if (m_bDoubleBar && side == 2) {
            MarkRating(element, buffer, rating * 100, rating * 100, subtype == 6 ? L"EL3/4" : L"ER7");
        }
    }
    // The marker from the side test above has already replaced position 8, so a feed that failed
    // there does not get the 2. A feed that does get it leaves here, and subtypes 5 and 7 then
    // skip their own tests.
    if (madeToMeasure != 0 && (subtype == 2 || subtype == 5 || subtype == 7) && At(buffer, 8) == L'1') {
        Put(buffer, 8, L'2');
        return;
    }
    if (subtype == 5 && m_bDoubleBar) {
        MarkRating(element, buffer, rating * 100, rating * 100, L"");
        return;
    }
    if (subtype == 4) {
        if (rating < 10)
            MarkRating(element, buffer, -1000, 0, L"");
        if (m_bDoubleBar) {
            MarkRating(element, buffer, rating * 100, rating * 100, L"");
            return;
        }
        const int upstream = jt::UpstreamKind(element);
        if (upstream == 1 || upstream == 3)
            BreakerCheck(element, buffer);
    }
    if (subtype == 7 || subtype == 9) {
        // GetAdapterRef reports through index: -1 is treated as a rating failure, any other
        // negative value as a breaker failure, and the rest pass.
        int index = 1;
        m_jt.GetAdapterRef(element, index);
        if (index == -1) {
            // Ratings 12 and 13 need the extra 50 to read 1250 and 1350, the same figures
            // JtAmperes gives.
            const int value = rating * 100 + (rating == 12 || rating == 13 ? 50 : 0);
            MarkRating(element, buffer, value, value, L"");
        } else if (index < 0) {
            Overlay(buffer, 0, kRatingMarker);
            AddRemark(&element, kRemarkBreaker, L"", 0, 0);
        }
    }
    if (subtype == 8) {
        // Gives 1 to 4. The code bit picks 3 or 4, and 2 comes off when exactly one of the two
        // conditions holds: bit clear, nothing behind and not reversed gives 4 - 2 = 2.
        int digit = (element.m_nCode & 0x2000u) != 0 ? 3 : 4;
        const bool alone = jt::Behind(element) == nullptr;
        const bool reversed = (element.m_nCode & 0x4000u) != 0;
        if (alone != reversed)
            digit -= 2;
        Put(buffer, 8, static_cast<wchar_t>(L'0' + digit));
    }
    if (subtype == 8 || subtype == 9 || subtype == 10) {
        if (!(rating == 25 && m_jt.IsJta()))
            MarkRating(element, buffer, rating > 25 ? 2500 : -2500, 0, L"");
        if (neutral != 6 && neutral != 7 && neutral != 8)
            MarkNeutral(element, buffer);
    }
}

// Marks the buffer when the breaker does not suit the run. An empty text at the end means no
// objection, which is also the result for a size above the last table row.
void CSplitEngineJT::BreakerCheck(CDev& element, std::wstring& buffer)
{
    const std::wstring breaker = m_jt.GetBreakerRef(element, true, -1, -1);
    if (breaker.size() < 3)
        return; // no breaker text: nothing to judge
    const int size = JTBreakerSize(breaker);
    const std::wstring shown = ShownBreaker(breaker);
    // Four characters are compared, so breakers that differ only further on count as the same one.
    const std::wstring head = breaker.substr(0, 4);
    std::wstring text;
    if (jt::BreakerSide(element) == 0 && jt::UpstreamKind(element) == 3 &&
        (head == JTBreakerText(3, 16).substr(0, 4) || head == JTBreakerText(2, 16).substr(0, 4) ||
         head == JTBreakerText(1, 40).substr(0, 4))) {
        const std::wstring message = RemarkText(30076);
        const std::size_t slash = message.find(L'/');
        // The word before the slash in the message is used, with RDH standing in when the message
        // has no slash.
        text = RemarkText(2716) + L" " + (slash == std::wstring::npos ? std::wstring(L"RDH") : message.substr(0, slash)) +
               L" " + shown;
    } else {
        const std::span<const BreakerRow> rows = m_jt.IsJtc() ? std::span<const BreakerRow>(kJtcBreakers)
                                                              : std::span<const BreakerRow>(kOtherBreakers);
        const int rating = m_jt.Rating();
        for (const BreakerRow& row : rows) {
            if (row.size < size)
                continue;
            // For a JTC run with size 10 the row allows 10 to 20, so rating 25 is refused and
            // shown as 2500 A.
            if (rating < row.low || rating > row.high)
                text = qlm::FormatText(L"%s %d A /", m_jt.GetCatalog(), JtAmperes(rating)) + L" " + shown;
            break;
        }
    }
    if (text.empty())
        return;
    Overlay(buffer, 0, kRatingMarker);
    AddRemark(&element, kRemarkBreaker, text, 0, 0);
}

void CSplitEngineJT::SpecialReference(CDev& element, std::wstring& buffer)
{
    const int subtype = element.GetSubtype();
    const int rating = m_jt.Rating();
    const int neutral = m_jt.RunNumber(L"Neutral");
    if ((subtype == 7 || subtype == 8) && neutral != 4 && !(neutral == 6 && rating == 25))
        MarkNeutral(element, buffer);
    if (subtype == 9 || subtype == 10) {
        if (rating < 10)
            MarkRating(element, buffer, -1000, 0, L"");
        if (subtype == 9 && rating > 32)
            MarkRating(element, buffer, 3200, 0, L"");
        if (subtype == 10 && rating > 16)
            MarkRating(element, buffer, 1600, 0, L"");
        if (neutral == 6 || neutral == 8)
            MarkNeutral(element, buffer);
    }
    // Put in before the tests below, whose marker has to win over this digit.
    if (subtype == 11)
        Put(buffer, 8, (element.m_nCode & 0x2000u) != 0 ? L'2' : L'1');
    if (subtype == 11 || subtype == 12) {
        if (!(rating == 25 && m_jt.IsJta()))
            MarkRating(element, buffer, rating > 25 ? 2500 : -2500, 0, L"");
        if (neutral != 6 && neutral != 7 && neutral != 8)
            MarkNeutral(element, buffer);
    }
    if (subtype == 6) {
        if (!m_jt.IsJtc()) {
            // Outside JTC the key names the next rating up: 16 becomes 20 at positions 3 and 4. A
            // rating missing from the list, such as 63, keeps its digits.
            static constexpr std::pair<int, int> kNext[] = {{8, 10},  {10, 13}, {12, 16}, {16, 20}, {20, 25},
                                                            {25, 32}, {32, 40}, {40, 50}, {50, 63}};
            Put(buffer, 2, L'C');
            for (const auto& [from, to] : kNext)
                if (rating == from)
                    Overlay(buffer, 3, qlm::FormatText(L"%02d", to));
        }
        if (neutral == 6 || neutral == 8)
            Put(buffer, 7, L'4');
        else if (neutral == 7)
            Put(buffer, 7, L'5');
    }
    // Subtype 16 exists for double bars; on a single bar it is marked whatever the rating is.
    if (subtype == 16 && !m_bDoubleBar)
        MarkRating(element, buffer, m_jt.IsJta() ? -5000 : -6300, 0, L"");
}

// The branch side decides: 1 and 2 get a text of their own with a remark, 3 and 4 become TC, and
// anything else leaves the buffer alone and adds a remark. Side 3 alone also sets the link's
// pending flag.
void CSplitEngineJT::FittingReference(CSplitLink& link, std::wstring& buffer)
{
    CDev& element = *link.m_pDev;
    const int side = m_jt.GetConnectionSide(element, link.m_nInPort, link.m_nBranchPort, 0);
    if (side == 1 || side == 2) {
        Overlay(buffer, 0, L"YENAPAS");
        AddRemark(&element, kRemarkElementCode, L"PLAT", 0, 0);
    } else if (side == 3 || side == 4) {
        if (side == 3)
            link.m_nPending = 1;
        Overlay(buffer, 5, L"TC");
        // Overwrites the TC just written, so a double bar ends with the marker.
        if (m_bDoubleBar)
            MarkRating(element, buffer, m_jt.Rating() * 100, m_jt.Rating() * 100, L"");
    } else {
        AddRemark(&element, kRemarkElementCode, L"ZARBI", 0, 0);
    }
}
