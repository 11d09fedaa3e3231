// The part reference of a JT elbow: its element code by its side, combined
// with the right-angled elbows that end the next two-link chains ("ZP",
// "CP", "ZC", "ZL") when their lengths fit the combined row, and the marker
// of an elbow that is supplied together with the feed unit beyond it.

#include "ranges/CSplitEngineJT.h"

#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CSplitRow.h"

#include <array>

using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr int kJtRemarkCombination = 11;

// The digits of code are the connection sides of the elbows in chain order. Two codes can name the
// same part, such as 12 and 21 for "ZP"; star then sets the link's m_nPending and is what tells
// the two apart.
struct ElbowCode {
    int code;
    bool star;
    std::wstring_view element;
    std::wstring_view rest;
};

constexpr ElbowCode kCombinations[] = {
    {12, true, L"ZP", L"   "},  {21, false, L"ZP", L"   "}, {31, true, L"CP", L"2  "},  {14, false, L"CP", L"2  "},
    {32, true, L"CP", L"3  "},  {24, false, L"CP", L"3  "},  {42, true, L"CP", L"1  "},  {23, false, L"CP", L"1  "},
    {41, true, L"CP", L"4  "},  {13, false, L"CP", L"4  "},  {34, false, L"ZC", L"1  "}, {43, false, L"ZC", L"2  "},
    {143, true, L"ZL", L"2  "}, {431, false, L"ZL", L"2  "}, {134, true, L"ZL", L"4  "}, {341, false, L"ZL", L"4  "},
    {234, true, L"ZL", L"1  "}, {342, false, L"ZL", L"1  "}, {243, true, L"ZL", L"3  "}, {432, false, L"ZL", L"3  "}};

} // namespace

void CSplitEngineJT::ElbowReference(CSplitLink& link, std::wstring& buffer, int madeToMeasure)
{
    CDev& elbow = *link.m_pDev;
    // A side of 0 leaves the buffer exactly as it came in.
    const int s = m_jt.GetConnectionSide(elbow, link.m_nInPort, link.m_nOutPort, 0);
    if (s == 0)
        return;
    const bool right = IsRightAngle(elbow);

    // The elbows of a combination: this one as the last link of a chain,
    // then the elbows ending the two-link chains after it.
    std::array<CDev*, 3> elbows{&elbow};
    std::size_t count = 1;
    int found = -1;
    // Searches backwards from the current chain for the one this elbow ends. Meeting the elbow as
    // the start of a longer chain stops the search, and found then stays -1, which rules out
    // combinations.
    for (int k = std::min(m_nChain, static_cast<int>(m_Chains.size()) - 1); k >= 0; --k) {
        const Chain& chain = m_Chains[static_cast<std::size_t>(k)];
        if (chain.empty())
            continue;
        if (chain.front().m_pDev == &elbow && chain.size() > 1)
            break;
        if (chain.back().m_pDev == &elbow) {
            found = k;
            break;
        }
    }
    int code = s;
    if (found >= 0 && right) {
        for (std::size_t next = static_cast<std::size_t>(found) + 1; next < m_Chains.size() && count < elbows.size();
             ++next) {
            const Chain& chain = m_Chains[next];
            // The elbows must follow one another directly, so the first chain that is not two
            // links long, or does not end in a right-angled elbow, closes the list.
            if (chain.size() != 2 || chain.back().m_pDev->m_nType != CDev::typeElbow ||
                !IsRightAngle(*chain.back().m_pDev))
                break;
            const CSplitLink& end = chain.back();
            const int side = m_jt.GetConnectionSide(*end.m_pDev, end.m_nInPort, end.m_nOutPort, 0);
            if (side == 0)
                break;
            // Sides are appended as decimal digits: side 1 followed by 4 and 3 gives 143. The
            // elbows array is filled in step, so digit and index stay matched.
            code = code * 10 + side;
            elbows[count++] = end.m_pDev;
        }
    }
    const std::wstring base = buffer;
    // Tries the longest combination first and drops the last elbow after a failure: 143, then 14,
    // then 1. Buffer and m_nPending are reset for each try, because a rejected one may have
    // written both.
    for (; code > 0; code /= 10) {
        buffer = base;
        link.m_nPending = 0;
        if (!ElbowCodeReference(link, code, right, buffer))
            continue;
        if (code >= 10) {
            const std::size_t combined = code >= 100 ? 3 : 2;
            const std::span<CDev* const> used(elbows.data(), std::min(combined, count));
            // Remarks are allowed only while the walk is on the chain that this elbow ends.
            if (!CombinationFits(used, code, link.m_nPending, found == m_nChain, buffer))
                continue;
        }
        // A feed unit beyond the combination's far elbow may be ordered
        // together with it.
        const std::size_t digits = code >= 100 ? 3 : code >= 10 ? 2 : 1;
        // The far elbow is the last one used by the current code, not the last one collected, so
        // it moves nearer as digits are dropped.
        CDev* far = elbows[std::min(digits, count) - 1];
        CDev* feed = nullptr;
        const int back = OppositePort(far->m_nEntryPort);
        for (int port = 0; port < CDev::kPorts && !feed; ++port)
            if (port != back && jt::At(far, port))
                feed = jt::At(far, port);
        if (right && feed && feed->m_nType == CDev::typeStart && jt::IsElbowFeed(feed) && feed->GetSubtype() != 20) {
            std::wstring trial = qlm::ref::Blank();
            m_jt.BuildElementReference(*feed, trial);
            // The feed's reference is completed with a digit for the side of the far elbow, giving
            // 4, 3, 6 and 5 for sides 1 to 4. Only with that digit can its split row be looked up.
            static constexpr wchar_t kDigits[] = {L'4', L'3', L'6', L'5'};
            const int last = code % 10;
            if (last >= 1 && last <= 4)
                Put(trial, 8, kDigits[last - 1]);
            const CSplitRow& row = jt::SplitRow(m_jt, trial);
            int low = -1;
            int high = -1;
            CRun::ParseRange(row.m_strLeg[0], low, high);
            const int length = feed->GetChainLength(-1, 0);
            if (!row.m_strPartRef.empty() && length >= low && length <= high && jt::FeedSide(*feed) != 2) {
                // A combination gives up its far elbow here, so that elbow stays free to be
                // ordered with the feed unit. A single elbow has nothing to drop: it gets the '#'
                // marker if made to measure, and otherwise keeps its normal reference.
                if (code >= 10)
                    continue;
                if (madeToMeasure != 0)
                    Overlay(buffer, 0, L"#######");
            }
        }
        return;
    }
    // Reached when no code passed, which for a single elbow means a side outside 1 to 4. The
    // element code is blanked so that nothing of a failed try remains.
    buffer = base;
    link.m_nPending = 0;
    Overlay(buffer, 5, L"  ");
}

bool CSplitEngineJT::ElbowCodeReference(CSplitLink& link, int code, bool right, std::wstring& buffer)
{
    const std::wstring_view bend = right ? L"A  " : L"C  ";
    switch (code) {
    case 1:
    case 2:
        Overlay(buffer, 5, L"LP");
        // bend is three characters wide and blanks position 9, so the digit has to be written
        // after it.
        Overlay(buffer, 8, bend);
        Put(buffer, 9, code == 2 ? L'1' : L'2');
        return true;
    case 3:
    case 4:
        Overlay(buffer, 5, L"LC");
        Overlay(buffer, 8, bend);
        // Sides 3 and 4 give the same "LC" text; m_nPending alone records which of them it was.
        if (code == 3)
            link.m_nPending = 1;
        return true;
    default: break;
    }
    for (const ElbowCode& row : kCombinations) {
        if (row.code != code)
            continue;
        Overlay(buffer, 5, row.element);
        Overlay(buffer, 8, row.rest);
        if (row.star)
            link.m_nPending = 1;
        return true;
    }
    return false;
}

// Checks the chain length of each elbow against its leg of the combined row; one misfit rejects
// the whole combination and the caller goes on with a shorter code.
bool CSplitEngineJT::CombinationFits(std::span<CDev* const> elbows, int code, int pending, bool current,
                                     const std::wstring& reference)
{
    const CSplitRow& row = jt::SplitRow(m_jt, reference);
    if (row.m_strPartRef.empty())
        return false;
    const bool three = code >= 100;
    for (std::size_t i = 0; i < elbows.size(); ++i) {
        // With three elbows and the pending flag set, the second and third legs change places:
        // code 143 checks legs 0, 2, 1, while 431 checks 0, 1, 2. Pairs keep their order.
        std::size_t leg = i;
        if (i == 1 && three && pending != 0)
            leg = 2;
        else if (i == 2 && pending != 0)
            leg = 1;
        int low = -1;
        int high = -1;
        CRun::ParseRange(row.m_strLeg[leg], low, high);
        const int length = elbows[i]->GetChainLength(-1, 0);
        // A leg that is too short is reported with the permitted range, since a longer one would
        // allow the combination. One that is too long is rejected without a remark.
        if (length < low) {
            if (current)
                AddRemark(elbows[i], kJtRemarkCombination, jt::Key(reference), low, high);
            return false;
        }
        if (length > high)
            return false;
    }
    return true;
}
