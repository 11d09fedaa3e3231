// The JX split engine's set-up, its straight splitting and its pass end:
// the straight rows filed into the leg lists, the stock run's checks, the
// 3000 mm pieces completed by 1800 and 1200 mm ones, the joint kits and the
// tap-off checks.

#include "ranges/CSplitEngineJX.h"

#include "services/TextUtilities.h"
#include "bomdata/CBillOfMaterials.h"
#include "document/CDesignApp.h"
#include "document/Ports.h"
#include "ranges/CRunJX.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CLengthSplitter.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/SplitEngineHelpers.h"

#include <algorithm>
#include <array>

using qlm::ref::At;
using qlm::ref::Overlay;
using qlm::ref::Put;
using split::Neighbour;

namespace {

// Becomes the base class's m_nStep, which the constructor sets once the rows have been filed.
constexpr int kJxRoundingStep = 10;
constexpr int kJxRemarkPosition = 1;
constexpr int kJointKitKind = 10;
constexpr int kTapOffColour = 11;
constexpr int kUnknownColour = 10;
constexpr std::int32_t kStandard = 3000;

// A record matches a fixed key: the key followed by blanks to 22.
bool Matches(const std::wstring& record, std::wstring_view key)
{
    std::wstring text(key);
    text.resize(qlm::ref::kLength, L' ');
    return MatchWildcard(record, text);
}

std::int32_t Entry(std::span<const std::int32_t> lengths, std::size_t i)
{
    return i < lengths.size() ? lengths[i] : 0;
}

std::uint32_t AppColour(int kind)
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(kind) : 0;
}

} // namespace

// m_bStock is read first because FileSplitRows depends on it: called earlier, it would file the
// rows of an unrestricted run.
CSplitEngineJX::CSplitEngineJX(CRunJX& run) : CSplitEngine(run), m_run(run)
{
    m_bStock = run.RunNumber(L"STOCK") == 1 ? 1 : 0;
    m_nIp = run.RunNumber(L"IP");
    FileSplitRows();
    m_nStep = kJxRoundingStep;
}

// Tests each split-table record against every device type with id 1, last type first, and files it
// once for each type that matches, under that type's sub id. Without range tables nothing is
// filed.
void CSplitEngineJX::FileSplitRows()
{
    const CRangeTables* tables = m_run.GetRangeTables();
    if (!tables)
        return;
    const std::wstring* calibre = m_run.GetProp(L"Calibre");
    const std::vector<CDevTypeRow>& types = m_run.GetDevTypes();
    for (const CSplitRow& record : tables->m_arrSplitRows) {
        const std::wstring& g = record.m_strPartRef;
        for (auto type = types.rbegin(); type != types.rend(); ++type) {
            if (type->Id() != 1)
                continue;
            // Later overlays win: the type's reference is laid on blanks, then the table prefix
            // over its start, then the calibre from position 3.
            std::wstring key = qlm::ref::Blank();
            Overlay(key, 0, type->m_strPartRef);
            Overlay(key, 0, m_run.m_strTablePrefix);
            if (calibre)
                Overlay(key, 3, *calibre);
            // Positions 8 and 9 are copied from the record itself, so they do not decide the
            // match; a missing character counts as a blank.
            Put(key, 8, At(g, 8) == L'\0' ? L' ' : At(g, 8));
            Put(key, 9, At(g, 9) == L'\0' ? L' ' : At(g, 9));
            if (!MatchWildcard(g, key) || Matches(g, L"JX1??TR?18"))
                continue;
            CSplitRow row;
            row.m_strPartRef = g;
            row.m_strLeg[0] = record.m_strLeg[0];
            row.m_strLeg[1] = record.m_strLeg[1];
            if (m_bStock) {
                // In a stock run the 1B rows drop out, and the 1A rows go in with "!!" at
                // positions 8 and 9 and a first leg of 1 to 1199, just below the shortest fixed
                // piece of 1200 mm. The changes are made on the copy, so the run's table stays as
                // it was.
                if (Matches(g, L"JX1??TR?1B"))
                    continue;
                if (Matches(g, L"JX1??TR?1A")) {
                    Put(row.m_strPartRef, 8, L'!');
                    Put(row.m_strPartRef, 9, L'!');
                    row.m_strLeg[0] = L"1-1199";
                }
            }
            AddPartLegs(row, type->m_strSubId);
        }
    }
}

// A stock run is fixed to neutral 5 and IP 42, and any other value only earns a remark on the
// run's origin. WriteFinalReference writes 42 for a stock run whatever IP the run asks for.
void CSplitEngineJX::OnPassStart()
{
    if (!m_bStock)
        return;
    CDev* start = m_run.GetOrigin();
    if (!start)
        return;
    const int neutral = m_run.RunNumber(L"Neutral");
    if (neutral != 5) {
        AddRemark(start, kJxRemarkPosition, L"POL", neutral, 0);
        CommitRemark();
    }
    const int ip = m_run.RunNumber(L"IP");
    if (ip != 42) {
        AddRemark(start, kJxRemarkPosition, L"IP", ip, 0);
        CommitRemark();
    }
}

int CSplitEngineJX::ChooseEndLink(Chain& chain, int flag)
{
    if (chain.empty())
        return -1;
    return flag != 0 ? static_cast<int>(chain.size()) - 1 : 0;
}

int CSplitEngineJX::MergeLastParts(Chain& chain, int failed)
{
    if (chain.size() < 2)
        return 0;
    return MergeLinks(chain.front().m_pDev, chain.back().m_pDev, L"", failed);
}

// Cuts the rounded length into 3000 mm pieces, tries to use up the remainder with 1800 and 1200 mm
// ones and returns what is still left. The digit put in front of the text for a shorter piece is
// that length's place in the list, counted from 1. A stock run may leave a rest; other runs take a
// shorter piece only when it uses the remainder up exactly, which also needs a minimum leftover of
// 0 or less.
int CSplitEngineJX::SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                                std::wstring& text)
{
    const int rounded = RoundToStep(length);
    const std::array<std::int32_t, 2> standard{kStandard, 0};
    CLengthSplitter& splitter = GetLengthSplitter();
    long long r = splitter.Split(rounded, standard, minimumLeftover, 1, text);
    const long long minimum = minimumLeftover;
    std::size_t i = 2;
    if (Entry(lengths, 1) == 1800) {
        if (r >= minimum + 1800 && (m_bStock || r == 1800)) {
            text.insert(0, L"2");
            r -= 1800;
        } else if (!text.empty() && r >= minimum + 600 && r < 1200 && (m_bStock || r == 600)) {
            // One 3000 mm piece becomes two of 1800 mm.
            text.pop_back();
            text.insert(0, L"22");
            // For 3600 mm, the 3000 mm piece and its remainder of 600 become 1800 + 1800, so the
            // remainder falls by 600 to 0.
            r -= 600;
        }
        i = 3;
    }
    // The 1200 mm length comes third in the list after 1800 and second without it, so its digit is
    // 3 or 2.
    if (Entry(lengths, i - 1) == 1200) {
        const wchar_t code = static_cast<wchar_t>(L'0' + i);
        if (m_bStock && r >= minimum + 2400) {
            text.insert(0, std::wstring(2, code));
            r -= 2400;
        } else if (r >= minimum + 1200 && (m_bStock || r == 1200)) {
            text.insert(0, 1, code);
            r -= 1200;
        }
    }
    return split::Clamp32(r);
}

void CSplitEngineJX::OnPassEnd()
{
    CountJointKits();
    CheckTapOffUnits();
}

void CSplitEngineJX::CountJointKits()
{
    // Joints beside a plain end piece or an end closure need no kit.
    auto besideEnd = [](const CDev& joint, int port) {
        const CDev* neighbour = Neighbour(&joint, port);
        return neighbour && neighbour->m_nType == CDev::typeStart &&
               (neighbour->GetSubtype() == 0 || neighbour->GetSubtype() == 1);
    };
    // Each joint that needs a kit lowers the balance by one: three such joints give -3 and so one
    // request for three kits.
    int balance = 0;
    for (const auto& element : m_run.GetElements()) {
        if (element->m_nType != CDev::typeJoint || !element->IsPlaced())
            continue;
        const int direction = element->m_nEntryPort;
        // A joint whose entry port is out of range has no sides to look at and still counts for a
        // kit.
        if (direction >= 0 && direction < CDev::kPorts &&
            (besideEnd(*element, direction) || besideEnd(*element, OppositePort(direction))))
            continue;
        --balance;
    }
    if (balance < 0)
        m_run.AddSpecialDevices(kJointKitKind, -balance, L"");
}

void CSplitEngineJX::CheckTapOffUnits()
{
    static constexpr std::wstring_view kStockUnits[] = {L"OZSM000E42EB1E", L"OZSM000E42EB2E", L"OZSM000E42EB3E"};
    CBillOfMaterials& bill = m_run.GetBill();
    for (const auto& element : m_run.GetElements()) {
        if (element->m_nType != CDev::typeTapOff)
            continue;
        CBox* box = element->GetBox(CDev::kBodySlot);
        if (!box)
            continue;
        std::wstring& reference = element->m_strRef;
        bool refused = false;
        if (qlm::ref::IsAt(reference, 0, L"OZSM")) {
            std::wstring trimmed = reference.substr(0, reference.find_last_not_of(L' ') + 1);
            if (trimmed.back() != L'E') {
                // The old reference leaves the bill while the element still holds it; then the
                // completed one takes its place, so "OZSM000E42EB1" becomes "OZSM000E42EB1E".
                bill.RemoveReference(reference, 1);
                trimmed += L'E';
                reference = trimmed;
                m_run.AddGridLine(reference, 1);
            }
            if (m_bStock) {
                refused = std::find(std::begin(kStockUnits), std::end(kStockUnits), trimmed) == std::end(kStockUnits);
                if (refused) {
                    AddRemark(element.get(), kJxRemarkPosition, L"STOCK", 0, 0);
                    CommitRemark();
                }
            }
        }
        // References that do not begin with "OZSM", and all tap-offs of an unrestricted run, are
        // not refused and get the normal colour.
        box->m_nStyle = AppColour(refused ? kUnknownColour : kTapOffColour);
    }
}
