// The JR split engine's set-up and chain hooks: the leg lists from the split
// table, the alternate-housing flag and the fire barriers beside elbows, the
// legs of combined elbow parts, merging and the choice of the end link.

#include "ranges/CSplitEngineJR.h"

#include "services/TextUtilities.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJR.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CHousingRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"
#include "runs/TextNumber.h"

#include <utility>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::IsCode;
using split::Neighbour;
using namespace std::string_view_literals;

// Prepares the engine for one run and steers how its chains are handled. Construction registers
// the leg lists; each pass then caches the run's basis and housings, which RunHousing and Basis
// hand out until the pass ends. During a pass the element visit carries the housing flag
// downstream and adapts fire barriers beside elbows, while the chain hooks hand a combined elbow
// part on to the following chain and pick the link at which a chain ends. Changed references go
// through ExchangeLine, so that an element's text, its grid line and its bill flag stay in step.
CSplitEngineJR::CSplitEngineJR(CRunJR& run, int mode) : CSplitEngine(run), m_jr(run), m_nMode(mode)
{
    if (const CRangeTables* tables = run.GetRangeTables()) {
        const std::vector<CDevTypeRow>& types = run.GetDevTypes();
        for (const CSplitRow& record : tables->m_arrSplitRows) {
            // Short patterns are padded to full key length, because the comparison below is made
            // against a full-length key.
            std::wstring pattern = record.m_strPartRef;
            if (pattern.size() < qlm::ref::kLength)
                pattern.resize(qlm::ref::kLength, L' ');
            // Types are tried from the last to the first and the loop stops at the first hit, so
            // when several types match, the one furthest back in the list supplies the sub-id.
            for (auto it = types.rbegin(); it != types.rend(); ++it) {
                if (it->Id() != 1)
                    continue;
                std::wstring key = qlm::ref::Blank();
                qlm::ref::Overlay(key, 0, it->m_strPartRef);
                // Positions 8 and 9 are copied from the pattern itself, so they agree by
                // construction and the type is judged by its other characters.
                qlm::ref::Put(key, 8, At(pattern, 8));
                qlm::ref::Put(key, 9, At(pattern, 9));
                if (MatchWildcard(pattern, key)) {
                    AddPartLegs(record, it->m_strSubId);
                    break;
                }
            }
        }
    }
    std::wstring elbows = run.RunText(L"ELBOWS");
    if (elbows.empty())
        elbows = L"JCT";
    m_bStrict = elbows == L"ALL" || elbows == L"JCT" ? 1 : 0;
}

void CSplitEngineJR::OnPassStart()
{
    m_nGroup = 0;
    m_nLastEnd = 0;
    m_bLongBranch = false;
    m_basis = JR().GetReferenceBasis();
    // The old pair must go before the new one is built: RunHousing answers from m_housings while
    // it is set, so without the reset the new pass would be filled with the previous pass's
    // housings.
    m_housings.reset();
    m_housings = PassHousings{RunHousing(false), RunHousing(true)};
}

void CSplitEngineJR::OnPassEnd()
{
    m_basis.reset();
    m_housings.reset();
}

void CSplitEngineJR::ParseWindow(const std::wstring& text, int& first, int& last)
{
    // A handful of texts: looked for one by one, the oldest replaced.
    constexpr std::size_t kKept = 8;
    for (const Window& window : m_windows)
        if (window.text == text) {
            first = window.first;
            last = window.last;
            return;
        }
    CRun::ParseRange(text, first, last);
    // A hit does not move its entry, so the front is the window read longest ago, not the one
    // least recently used. The entries depend on their text alone, which is why they may outlive a
    // pass.
    if (m_windows.size() == kKept)
        m_windows.erase(m_windows.begin());
    m_windows.push_back({text, first, last});
}

CHousingRow CSplitEngineJR::RunHousing(bool alternate) const
{
    if (m_housings)
        return alternate ? m_housings->alternate : m_housings->normal;
    return m_pRun->GetHousing(alternate ? JR().RunText(L"Calibre") + L"F" : std::wstring());
}

void CSplitEngineJR::ExchangeLine(CDev& element, const std::wstring& reference)
{
    // The run's own lines: the element's change needs no write-back into
    // the run.
    if (element.m_bInBom != 0)
        m_pRun->RemoveGridLine(element.m_strRef, 1);
    // The old line is removed under the old text, so the assignment has to come after the removal.
    // An element that had no line gains one here, so callers that want only the text changed must
    // assign it themselves.
    element.m_strRef = reference;
    m_pRun->AddGridLine(reference, 1);
    element.m_bInBom = 1;
}

void CSplitEngineJR::ExchangeLine(CDev& element, std::wstring&& reference)
{
    if (element.m_bInBom != 0)
        m_pRun->RemoveGridLine(element.m_strRef, 1);
    // After the move the parameter no longer holds the text, so the grid line is added from the
    // element's own reference.
    element.m_strRef = std::move(reference);
    // The run's own line: the grid writes nothing back into the elements.
    m_pRun->AddGridLine(element.m_strRef, 1);
    element.m_bInBom = 1;
}

std::wstring CSplitEngineJR::AddParts(int kind, int count, const std::wstring& text)
{
    // The count is tested first, so callers may pass a computed count of zero and nothing is
    // added.
    if (count <= 0 || m_pRun->AddSpecialDevices(kind, count, text) == 0)
        return {};
    return JR().GetPartReference(kind) + text;
}

int CSplitEngineJR::ElbowSide(const CDev& elbow) const
{
    // Ports are tried in ascending order and the first linked one other than the parent port wins.
    // With no such link the entry port stands in, so an elbow at a loose end still gets a side.
    const int back = elbow.GetParentPort();
    int other = elbow.m_nEntryPort;
    for (int port = 0; port < CDev::kPorts; ++port)
        if (port != back && Neighbour(&elbow, port)) {
            other = port;
            break;
        }
    return m_pRun->GetConnectionSide(elbow, back, other, 0);
}

CDev* CSplitEngineJR::VisitElement(CDev& element)
{
    CDev* upstream = Neighbour(&element, element.GetParentPort());
    if (upstream) {
        // The flags are inherited from the upstream neighbour, so that neighbour must have been
        // visited first. The wall special keeps the flag of its upstream side and the element
        // after it gets the flipped one; a second wall flips it back.
        element.m_nJRFlags = upstream->m_nJRFlags;
        if (upstream->m_nType == CDev::typeSpecial && upstream->GetSubtype() == 15)
            element.m_nJRFlags ^= kJRAlternateHousing;
    }
    if (element.m_nType != CDev::typeKit || element.GetSubtype() != 1)
        return nullptr;

    const bool alternate = (element.m_nJRFlags & kJRAlternateHousing) != 0;
    CDev* downstream = Neighbour(&element, element.m_nEntryPort);
    for (CDev* elbow : {upstream, downstream}) {
        if (!elbow || elbow->m_nType != CDev::typeElbow)
            continue;
        const bool isUpstream = elbow == upstream;
        std::wstring key = qlm::ref::Blank();
        elbow->ApplyCalibre(key);
        JR().BuildElementReference(*elbow, key, Basis());
        const int side = ElbowSide(*elbow);
        // The side picks LP or LC, and the alternate housing then overwrites only the first
        // letter, so LP becomes FP. The two steps cannot be swapped.
        qlm::ref::Overlay(key, 5, side == 1 || side == 2 ? L"LP" : L"LC");
        qlm::ref::Put(key, 8, L'C');
        if (alternate)
            qlm::ref::Put(key, 5, L'F');
        const CSplitRow row = m_pRun->FindSplitRow(key);
        int low = -1;
        int high = -1;
        CRun::ParseRange(row.m_strLeg[1], low, high);
        // The stretch between barrier and elbow is stored with whichever of the two lies
        // downstream. With a barrier length of 600 and a downstream elbow length of 500, the elbow
        // leg must reach 300 + 200 + 500 = 1000.
        const long long needed = element.m_nLength / 2 + 200LL + (isUpstream ? element.m_nLength : elbow->m_nLength);
        // The subtype was 1 on entry, but a first elbow that passes this test clears the low byte
        // of the code, so it is asked again for the second elbow.
        if (!row.m_strPartRef.empty() && high >= needed && element.GetSubtype() != 0) {
            element.m_nCode &= ~0xFFu;
            ExchangeLine(element, m_pRun->GetDeviceLabel(CDev::typeKit, 0));
            elbow->SetProp(L"SURMESURE", isUpstream ? L"2" : L"1");
        }

        int kitWidth = 0;
        int margin = 0;
        int extra = 0;
        int offset = 0;
        if (At(key, 5) != L'F' && element.ClampKitOffset(kitWidth, margin, extra, offset)) {
            const CHousingRow housing = m_pRun->GetHousing(key.substr(3, 2));
            const int half = (At(key, 6) == L'C' ? housing.m_nHeight : housing.m_nWidth) / 2;
            const long long between = isUpstream ? element.m_nLength : elbow->m_nLength;
            // Half sizes are taken off both ends of the stretch. For a stretch of 600, element
            // size 100, half housing 60, kit width 200, margin 50 and offset 10, this leaves 600 -
            // 50 - 60 - 100 - 50 - 10 = 330. Below 20 the remark carries the shortfall: 5 free
            // gives 15.
            const long long free = between - element.m_nSize / 2 - half - kitWidth / 2 - margin - offset;
            if (free < 20) {
                AddRemark(&element, 15, L"CF", split::Clamp32(20 - free), 1);
                const std::uint32_t unknown = split::UnknownColour();
                split::SetBoxStyle(element, CDev::kBodySlot, unknown);
                split::SetBoxStyle(element, CDev::kBodySlot + 1, unknown);
            }
        }
    }
    return nullptr;
}

int CSplitEngineJR::GetLegIndex(const Chain& chain, int index, const std::wstring& reference)
{
    const int leg = CSplitEngine::GetLegIndex(chain, index, reference);
    // The combined elbow codes use leg 3 where the base engine answers 2; its other answers pass
    // through unchanged.
    if (leg == 2 && IsCode(reference, 5, {L"CP"sv, L"ZP"sv, L"ZC"sv}))
        return 3;
    return leg;
}

void CSplitEngineJR::PassOnValue(CSplitLink& link, const std::wstring& reference)
{
    const std::size_t next = static_cast<std::size_t>(m_nChain) + 1;
    // The sign test guards the index: with m_nChain at -1 the unsigned sum wraps to 0 and would
    // pick the first chain.
    if (IsCode(reference, 5, {L"CP"sv, L"ZP"sv, L"ZC"sv}) && m_nChain >= 0 && next < m_Chains.size() &&
        !m_Chains[next].empty()) {
        ++m_nChain;
        const Chain& following = m_Chains[next];
        BookChainLengths(following, 0);
        CDev& own = *link.m_pDev;
        if (own.m_bInBom != 0)
            m_pRun->RemoveGridLine(own.m_strRef, 1);
        // The element gives up its line but keeps its text; the reference is copied to the far
        // elbow before the caller's string is cleared, so the base call below receives an empty
        // one.
        own.m_bInBom = 0;
        ExchangeLine(*following.back().m_pDev, reference);
        // The combined part now belongs to the chain's far elbow: the cut of
        // this end keeps the element's own reference. The caller's text is
        // its own local copy.
        const_cast<std::wstring&>(reference).clear();
    }
    CSplitEngine::PassOnValue(link, reference);
}

int CSplitEngineJR::MergeLastParts(Chain& chain, int failed)
{
    // With a single link, front and back are the same element and there is nothing to merge.
    if (chain.size() < 2)
        return 0;
    return MergeLinks(chain.front().m_pDev, chain.back().m_pDev, std::wstring(), failed);
}

int CSplitEngineJR::ChooseEndLink(Chain& chain, int flag)
{
    if (chain.empty())
        return -1;
    const int last = static_cast<int>(chain.size()) - 1;
    const std::wstring& first = chain.front().m_pDev->m_strRef;
    const bool elbowStart = IsCode(first, 5, {L"LC"sv, L"LP"sv, L"FC"sv, L"FP"sv});
    // References of eight characters or fewer have no position 8 to judge and count as a good
    // start.
    bool goodStart = first.size() < 9;
    if (!goodStart) {
        if (elbowStart)
            goodStart = At(first, 8) == L'A';
        else if (IsCode(first, 5, {L"ER"sv, L"EL"sv}))
            goodStart = At(first, 8) == L'1';
        else
            goodStart = !IsAt(first, 8, L"CF");
    }
    int choice = 0;
    if (flag != 0) {
        const std::wstring& end = chain.back().m_pDev->m_strRef;
        // With the flag set, the far end is chosen for a good start that is no elbow, for an ER or
        // EL end whose position 8 is not 1, or for a CF end; otherwise the front link is.
        if ((goodStart && !elbowStart) || (IsCode(end, 5, {L"ER"sv, L"EL"sv}) && At(end, 8) != L'1') ||
            IsAt(end, 8, L"CF"))
            choice = last;
    } else {
        // Without the flag the ends alternate from chain to chain. Chains of 4, 3 and 5 links at
        // the start of a pass give 3, 0 and 4.
        choice = m_nLastEnd != 0 ? 0 : last;
    }
    // Flagged choices are remembered too, so they shift the alternation of the chains that follow.
    m_nLastEnd = choice;
    return choice;
}
