// The JT split engine's set-up and the base's chain hooks: the straight rows
// of the split table filed into the leg lists, the pass's start and end,
// the values handed on by combined elbow parts, the leg of made-to-measure
// elbows, the end that absorbs a leftover and the narrowed windows of
// fire-barrier parts and made-to-measure elbows.

#include "ranges/CSplitEngineJT.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJT.h"
#include "ranges/SplitEngineJTHelpers.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/RemarkTexts.h"

#include <utility>

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

// Prepares a JT run for splitting and steers the base engine while it works through the chains.
// The constructor settles properties and the double bar state before filing the split rows,
// because the filing reads that state. OnPassStart clears what is carried from chain to chain,
// including m_nLastEndLink, by which ChooseEndLink alternates the absorbing end. PassOnValue,
// GetLegIndex and AddOptions deal with combined parts, leg choice and length windows, and MoveLine
// keeps an element's reference, bill line and m_bInBom mark in step.
CSplitEngineJT::CSplitEngineJT(CRunJT& run, int mode) : CSplitEngine(run), m_jt(run), m_nMode(mode)
{
    const std::wstring catalog = run.GetCatalog();
    const std::wstring* calibre = run.GetProp(L"Calibre");
    const std::wstring code = catalog + (calibre ? *calibre : std::wstring());
    m_bDoubleBar = code == L"JTC63" || code == L"JTA50" ? 1 : 0;

    if (run.GetProp(L"JT_ED_STEP"))
        run.SetProp(L"JT_ED_STEP", L"");
    if (const std::wstring* group = run.GetProp(L"INDEXGRP")) {
        std::wstring value = *group;
        if (!value.empty() && value.back() == L'a') {
            value.pop_back();
            // A group of 2a becomes 2, but 1a becomes empty rather than 1.
            if (value == L"1")
                value.clear();
            run.SetProp(L"INDEXGRP", value);
        }
    }
    FileSplitRows();
    const std::wstring* elbows = run.GetProp(L"ELBOWS");
    m_bStrict = elbows && (*elbows == L"ALL" || *elbows == L"JCT") ? 1 : 0;
}

// Files each row under every device type of Id 1 that it matches; the inner loop does not stop at
// the first match, so one row can enter several lists. Without tables nothing is filed.
void CSplitEngineJT::FileSplitRows()
{
    const CRangeTables* tables = m_jt.GetRangeTables();
    if (!tables)
        return;
    const std::wstring* neutralProp = m_jt.GetProp(L"Neutral");
    const std::wstring neutral = neutralProp ? *neutralProp : std::wstring();
    const std::wstring* calibreProp = m_jt.GetProp(L"Calibre");
    const std::wstring calibre = calibreProp ? *calibreProp : std::wstring();
    const wchar_t neutralFirst = neutral.empty() ? L'\0' : neutral.front();
    const std::vector<CDevTypeRow>& types = m_jt.GetDevTypes();

    for (const CSplitRow& record : tables->m_arrSplitRows) {
        const std::wstring& g = record.m_strPartRef;
        for (auto type = types.rbegin(); type != types.rend(); ++type) {
            if (type->Id() != 1)
                continue;
            const int sub = type->SubId();
            std::wstring t = qlm::ref::Blank();
            Overlay(t, 0, type->m_strPartRef);
            // Characters 8 and 9 come from the row itself, so the remaining characters of the
            // type's reference decide the match.
            Overlay(t, 8, qlm::ref::Mid(g, 8, 2));
            if (IsAt(t, 5, L"ED")) {
                const wchar_t p8 = At(t, 8);
                // A 1 at character 8 is refused for every subtype; subtype 1 takes only 4 or 2,
                // and subtype 3 refuses 4. A neutral starting with 6 at calibre 32 refuses all ED
                // rows, and the double bar refuses those with 3.
                if (p8 == L'1' || (sub == 1 && p8 != L'4' && p8 != L'2') || (sub == 3 && p8 == L'4') ||
                    (neutralFirst == L'6' && calibre == L"32") || (m_bDoubleBar && p8 == L'3'))
                    continue;
            }
            if (!MatchWildcard(g, t))
                continue;
            CSplitRow row;
            row.m_strPartRef = g;
            if (IsAt(g, 5, L"ED")) {
                // The characters are changed in the copy and after the match, so the table's own
                // reference stays as it was.
                Put(row.m_strPartRef, 10, IsAt(g, 8, L"30") ? L'2' : L'3');
                if (neutralFirst == L'8' && At(g, 8) == L'4')
                    Put(row.m_strPartRef, 7, L'8');
            } else if (IsAt(g, 5, L"EH") && neutralFirst == L'8') {
                Put(row.m_strPartRef, 7, L'8');
            }
            row.m_strLeg[0] = record.m_strLeg[0];
            row.m_strLeg[1] = record.m_strLeg[1];
            AddPartLegs(row, qlm::FormatText(L"%d", sub));
        }
    }
}

void CSplitEngineJT::OnPassStart()
{
    m_nLastEndLink = 0;
    m_pPendingJoint = nullptr;
    m_nFeedCount = -1;
    m_nGroup = 0;
    m_nPlugJoints = 0;
}

int CSplitEngineJT::AddAccessories(int kind, int count, const std::wstring& text)
{
    // A count of zero or less is neither recorded nor passed to the run.
    if (count <= 0)
        return 0;
    m_arrAccessories.push_back({kind, count, text});
    return m_jt.AddSpecialDevices(kind, count, text);
}

void CSplitEngineJT::MoveLine(CDev& element, const std::wstring& reference)
{
    CBillOfMaterials& bill = m_jt.GetBill();
    // The old reference identifies the bill line, so the line is removed before m_strRef changes.
    // An element outside the bill has none to remove.
    if (element.m_bInBom != 0)
        bill.RemoveReference(element.m_strRef, 1);
    element.m_strRef = reference;
    m_jt.AddGridLine(reference, 1);
    element.m_bInBom = 1;
}

// Keeps the same order as the copying form, but after the move the text has to be read from the
// element, not from the parameter.
void CSplitEngineJT::MoveLine(CDev& element, std::wstring&& reference)
{
    CBillOfMaterials& bill = m_jt.GetBill();
    if (element.m_bInBom != 0)
        bill.RemoveReference(element.m_strRef, 1);
    element.m_strRef = std::move(reference);
    // The grid keeps its own copy of the text.
    m_jt.AddGridLine(element.m_strRef, 1);
    element.m_bInBom = 1;
}

void CSplitEngineJT::ShowMessage(int number, const std::wstring& text)
{
    if (m_nMode != 1 || HasRemarks())
        return;
    // The number is recorded even when there is no application to show the text.
    m_arrShown.push_back(number);
    if (CDesignApp* app = CDesignApp::Get())
        app->ShowMessage(text);
}

// --- Combined parts spanning the next chains ---

void CSplitEngineJT::PassOnValue(CSplitLink& link, const std::wstring& reference)
{
    // A part with one of these codes reaches into the next chain, and ZL into the one after as
    // well. Its bill line moves to the last element of the furthest chain reached: from chain 3,
    // ZP ends in chain 4 and ZL in chain 5.
    if (!jt::IsCode(reference, 5, {L"ZP", L"ZC", L"CP", L"ZL"})) {
        CSplitEngine::PassOnValue(link, reference);
        return;
    }
    {
        CBillOfMaterials& bill = m_jt.GetBill();
        auto advance = [&]() -> const Chain* {
            const std::size_t next = static_cast<std::size_t>(m_nChain) + 1;
            if (m_nChain < 0 || next >= m_Chains.size())
                return nullptr;
            // The chain index moves on and the lengths are booked even if that chain is empty;
            // null then only says that no element there can carry the reference.
            ++m_nChain;
            const Chain& chain = m_Chains[next];
            BookChainLengths(chain, 0);
            return chain.empty() ? nullptr : &chain;
        };
        const Chain* taken = advance();
        if (link.m_pDev->m_bInBom != 0)
            bill.RemoveReference(link.m_pDev->m_strRef, 1);
        link.m_pDev->m_bInBom = 0;
        if (taken && IsAt(reference, 5, L"ZL")) {
            if (const Chain* further = advance()) {
                CDev& first = *further->front().m_pDev;
                // In a chain of one element this is also the last element handled below, so its
                // old line must go before it receives the new reference.
                if (first.m_bInBom != 0)
                    bill.RemoveReference(first.m_strRef, 1);
                first.m_bInBom = 0;
                first.m_nCode &= ~CDev::kVariantBits;
                taken = further;
            }
        }
        if (taken) {
            CDev& last = *taken->back().m_pDev;
            if (last.m_bInBom != 0)
                bill.RemoveReference(last.m_strRef, 1);
            last.m_strRef = reference;
            m_jt.AddGridLine(reference, 1);
            last.m_bInBom = 1;
        }
    }
    // The reference has been placed by now, so the base gets an empty one.
    CSplitEngine::PassOnValue(link, std::wstring());
}

int CSplitEngineJT::GetLegIndex(const Chain& chain, int index, const std::wstring& reference)
{
    int leg = CSplitEngine::GetLegIndex(chain, index, reference);
    // Where the base answers 2, ZP, ZC and CP use leg 3 and ZL uses leg 4.
    if (leg == 2) {
        if (jt::IsCode(reference, 5, {L"ZP", L"ZC", L"CP"}))
            leg = 3;
        else if (IsAt(reference, 5, L"ZL"))
            leg = 4;
    }
    if (At(reference, 5) != L'L' || At(reference, 8) != L'D' || index < 0 ||
        index >= static_cast<int>(chain.size()))
        return leg;
    const CDev& element = *chain[static_cast<std::size_t>(index)].m_pDev;
    const bool last = index == static_cast<int>(chain.size()) - 1;
    if (last) {
        if (jt::PropInt(element, L"SURMESURE") == 2)
            leg = 3;
        return leg;
    }
    if (index != 0)
        return leg;
    const CSplitRow& row = jt::SplitRow(m_jt, jt::Key(reference));
    int min3 = -1;
    int max3 = -1;
    CRun::ParseRange(row.m_strLeg[2], min3, max3);
    if (max3 <= 0)
        return leg;
    const int c = element.GetChainLength(-1, 0);
    int min4 = -1;
    int max4 = -1;
    CRun::ParseRange(row.m_strLeg[3], min4, max4);
    // With a third leg of 300 to 600 and a fourth of 700 to 900, a chain length of 400 gives 4,
    // 650 gives 5 and 800 gives 3, while 200 keeps the base's answer.
    if (max4 > 0) {
        if (c > max3)
            return c < min4 ? 5 : 3;
        if (c > min3)
            return 4;
    } else if (c > max3) {
        return 3;
    }
    return leg;
}

// --- The end that absorbs a leftover ---

int CSplitEngineJT::ChooseEndLink(Chain& chain, int flag)
{
    // An empty chain returns -1 and leaves m_nLastEndLink untouched, so it does not disturb the
    // alternation.
    const int lastIndex = static_cast<int>(chain.size()) - 1;
    if (lastIndex < 0)
        return -1;
    const std::wstring t = m_Cuts.empty() ? std::wstring() : m_Cuts.front().m_strRef;
    bool ok = true;
    bool isL = false;
    bool forced = false;
    // Shorter references keep the defaults, which count as an ordinary part that may absorb the
    // leftover.
    if (t.size() >= 9) {
        if (jt::IsCode(t, 5, {L"ET", L"ED"}) && t.size() >= 10) {
            ok = At(t, 9) == L'0';
        } else if (jt::IsCode(t, 5, {L"LC", L"LP"})) {
            isL = true;
            ok = At(t, 8) == L'A';
            forced = At(t, 8) == L'B';
            if (m_bDoubleBar && IsAt(t, 5, L"LC") && !ok)
                forced = true;
        } else if (IsAt(t, 5, L"ER")) {
            ok = At(t, 8) == L'1';
        }
        if (IsAt(t, 5, L"CF"))
            ok = false;
    }
    int result = 0;
    if (flag != 0) {
        const std::wstring u = m_Cuts.empty() ? std::wstring() : m_Cuts.back().m_strRef;
        const bool erOther = u.size() >= 9 && IsAt(u, 5, L"ER") && At(u, 8) != L'1';
        const bool cf = u.size() >= 9 && IsAt(u, 8, L"CF");
        // An ordinary reference has ok true and isL false, which picks the last link. LC or LP
        // with A at character 8 has both true and picks the first, unless the last cut is an ER
        // without 1 or has CF at character 8.
        result = forced || ok != isL || erOther || cf ? lastIndex : 0;
    } else if (m_nLastEndLink != 0) {
        // Without the flag the ends alternate: three chains of four links give 3, 0 and 3. A
        // forced reference gives -1 where 0 was due.
        result = forced ? -1 : 0;
    } else {
        result = lastIndex;
    }
    m_nLastEndLink = result;
    return result;
}

// --- Narrowed length windows ---

void CSplitEngineJT::AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index)
{
    const std::wstring& ref = row.m_strPartRef;
    CDev& element = *link.m_pDev;
    // Zero means the first link; any other index is treated as the chain's last.
    const bool last = index != 0;
    if (IsAt(ref, 8, L"CF")) {
        int kit = 0;
        int margin = 0;
        int offsetL7 = 0;
        int offset = 0;
        const bool hasKit = element.ClampKitOffset(kit, margin, offsetL7, offset) != 0;
        int lo = -1;
        int hi = -1;
        CRun::ParseRange(row.m_strLeg[2], lo, hi);
        CDev* ahead = jt::Ahead(element);
        const auto unplacedJoint = [](const CDev* d) {
            return d && d->m_nType == CDev::typeJoint && d->m_nPlaced < 1;
        };
        if (last) {
            if (hasKit) {
                // With kit 100, offsetL7 20 and offset 10 the minimum becomes at least 60, and
                // with hi at 2000 the maximum at most 1920.
                minimum = std::max(minimum, kit / 2 + offsetL7 - offset);
                maximum = std::min(maximum, hi - kit / 2 - offsetL7 - offset);
            }
            // Two unplaced joints that make 4000 together pin the window to the existing length.
            if (unplacedJoint(jt::Behind(element)) && unplacedJoint(ahead) &&
                static_cast<long long>(element.m_nLength) + ahead->m_nLength == 4000)
                minimum = maximum = element.m_nLength;
        } else {
            if (hasKit)
                minimum = std::max(minimum, offsetL7 + kit / 2 + offset);
            const int c = element.GetChainLength(-1, 0);
            // The window covers what is added to the chain length, so the sum has to stay within
            // lo and hi: with c at 600 and a range of 1000 to 2000 it becomes 400 to 1400. A
            // maximum of 0 counts as not set.
            if (static_cast<long long>(c) + minimum < lo)
                minimum = lo - c;
            if (maximum == 0 || static_cast<long long>(c) + maximum > hi)
                maximum = hi - c;
            if (unplacedJoint(ahead) && static_cast<long long>(c) + ahead->m_nLength == 4000)
                minimum = maximum = ahead->m_nLength;
        }
        return;
    }
    if (At(ref, 5) != L'L' || At(ref, 8) != L'D')
        return;
    CDev* piece = nullptr;
    if (!last) {
        const int back = OppositePort(element.m_nEntryPort);
        // Stops at the first neighbour away from the back port, whatever its type; the type is
        // tested afterwards.
        for (int port = 0; port < CDev::kPorts && !piece; ++port)
            if (port != back)
                piece = jt::At(&element, port);
    } else {
        piece = jt::Behind(element);
    }
    if (!piece || piece->m_nType != CDev::typeKit || piece->GetSubtype() != 0)
        return;
    int kit = 0;
    int margin = 0;
    int offsetL7 = 0;
    int offset = 0;
    piece->ClampKitOffset(kit, margin, offsetL7, offset);
    if (kit == 0 && offsetL7 == 0)
        return; // no kit data
    const long long distance = last ? static_cast<long long>(element.m_nLength) + kit / 2 - offset + offsetL7
                                    : static_cast<long long>(piece->m_nLength) + kit / 2 + offsetL7 + offset;
    // A distance beyond the maximum changes nothing, so the window cannot turn empty: in 300 to
    // 900, 460 raises the minimum and 950 is ignored.
    if (distance > minimum && distance <= maximum)
        minimum = static_cast<int>(distance);
}
