// The JS split engine's set-up: the straight rows of the split table filed
// into the leg lists with the JS rating and variant rewriting, the pass's
// start and end, and the feed-unit test.

#include "ranges/CSplitEngineJS.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRunJS.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"

#include "services/TextUtilities.h"

using qlm::ref::At;
using qlm::ref::IsAt;
using qlm::ref::Overlay;
using qlm::ref::Put;

namespace {

constexpr int kRoundingStep = 5;

bool IsFeedUnit(const CDev& element)
{
    const int subtype = element.GetSubtype();
    return (element.m_nType == CDev::typeSpecial && subtype == 3) ||
           (element.m_nType == CDev::typeStart && (subtype == 2 || subtype == 3 || subtype == 5 || subtype == 7));
}

} // namespace

CSplitEngineJS::CSplitEngineJS(CRunJS& run) : CSplitEngine(run), m_run(run)
{
    // FileSplitRows reads the rating and the neutral, capital and family flags, so they must be
    // set before the call below.
    m_nRating = run.Rating();
    const std::wstring* neutral = run.GetProp(L"Neutral");
    m_bNeutral3 = neutral && *neutral == L"3" && !run.IsJsc();
    m_bCapital = run.m_bCapital;
    m_bFamilyA = run.m_bFamilyA;
    const CDesignApp* app = CDesignApp::Get();
    m_bRiserUK = run.IsJsa() && app && qlm::TextToInt(app->GetSetting(L"Design", L"RiserUK", L"0")) != 0 ? 1 : 0;
    FileSplitRows();
    m_nStep = kRoundingStep;
    const std::wstring* elbows = run.GetProp(L"ELBOWS");
    m_bElbows = elbows && (*elbows == L"ALL" || *elbows == L"JCT") ? 1 : 0;
}

// Pairs each table row with each straight type through a trial reference t and files a rewritten
// copy for each match. One table row can thus be filed several times, once per matching type.
void CSplitEngineJS::FileSplitRows()
{
    const CRangeTables* tables = m_run.GetRangeTables();
    if (!tables)
        return;
    const std::vector<CDevTypeRow>& types = m_run.GetDevTypes();
    // The run's split rows are the table's rows of its family and code, in
    // table order: the records the engine files.
    for (const CSplitRow& record : tables->m_arrSplitRows) {
        const std::wstring& g = record.m_strPartRef;
        if (m_bCapital && IsAt(g, 7, L"4AF"))
            continue;
        for (auto type = types.rbegin(); type != types.rend(); ++type) {
            if (type->Id() != 1)
                continue;
            std::wstring v = type->m_strSubId;
            std::wstring t = qlm::ref::Blank();
            Overlay(t, 0, type->m_strPartRef);
            // Columns 8 and 9 are taken from the row, so the match does not depend on them and the
            // rewriting can read the length from t.
            Overlay(t, 8, qlm::ref::Mid(g, 8, 2));
            if (At(g, 7) == L'4')
                Put(t, 7, L'4');
            // ED408 rows are filed for variant 3 alone. With t set to the row itself, the match
            // below compares the row with itself and the type's own reference no longer counts.
            if (m_bCapital && IsAt(g, 5, L"ED408")) {
                if (v != L"3")
                    continue;
                t = g;
            } else if (!m_bCapital && IsAt(g, 5, L"ES4A")) {
                v = L"0";
                t = g;
            }
            if (!MatchWildcard(g, t))
                continue;
            // Each variant starts from the record as read.
            CSplitRow row;
            row.m_strPartRef = g;
            row.m_strLeg[0] = record.m_strLeg[0];
            row.m_strLeg[1] = record.m_strLeg[1];
            // A refusal drops this variant only; the same table row is still tried with the
            // remaining types.
            if (!RewriteRow(row.m_strPartRef, t, v))
                continue;
            if (m_bCapital && v == L"0" && row.m_strLeg[0] == L"500-1995")
                row.m_strLeg[0] = L"500-1900";
            AddPartLegs(row, v);
        }
    }
}

bool CSplitEngineJS::RewriteRow(std::wstring& row, const std::wstring& type, const std::wstring& v) const
{
    if (m_bCapital)
        return RewriteCapital(row, type, v);
    RewriteSmall(row, type);
    return true;
}

// Changes g in place. The row kinds are tested on t, which stays as it was, so text written by one
// step cannot trigger a later one; order matters only where two steps write the same columns.
bool CSplitEngineJS::RewriteCapital(std::wstring& g, const std::wstring& t, const std::wstring& v) const
{
    const int a = m_nRating;
    if (IsAt(t, 5, L"ED420") || IsAt(t, 5, L"ED415") || IsAt(t, 5, L"ET4A") || IsAt(t, 5, L"TR")) {
        // The rating goes into columns 3 and 4: 16 becomes 25 and 50 becomes 63, while 40 is not
        // listed and leaves the row as it is. At 80, outside family A, only TR rows move to 99,
        // because column 5 must hold a T.
        if (a == 10 || a == 16 || a == 25)
            Overlay(g, 3, L"25");
        else if (a == 50 || a == 63)
            Overlay(g, 3, L"63");
        else if ((a == 80 && (m_bFamilyA || At(t, 5) == L'T')) || a == 99)
            Overlay(g, 3, L"99");
    }
    if (a < 40 && (IsAt(t, 5, L"ET430") || IsAt(t, 5, L"ET450")))
        Overlay(g, 3, L"25");

    if (IsAt(t, 5, L"ED")) {
        const wchar_t digit = At(g, 8);
        enum class Rule { None, X1, X2, X3 };
        // Acts only on rows with 5 or 3 in column 8. The two-character texts replace columns 10
        // and 11; the single characters change column 10 and leave column 11 alone.
        auto apply = [&](Rule rule) {
            const bool five = digit == L'5';
            const bool three = digit == L'3';
            if (!five && !three)
                return;
            switch (rule) {
            case Rule::X1:
                if (five)
                    Overlay(g, 10, L"10");
                else
                    Put(g, 10, L'6');
                break;
            case Rule::X2: Overlay(g, 10, five ? L"20" : L"12"); break;
            case Rule::X3:
                if (a < 99)
                    Overlay(g, 10, five ? L"18" : L"10");
                else if (five)
                    Overlay(g, 10, L"11");
                else
                    Put(g, 10, L'7');
                break;
            case Rule::None: break;
            }
        };
        // Without neutral 3 the variant picks the rule. For variant 2 and digit 5, rating 40 takes
        // X2 and writes 20, while rating 63 takes X3 and writes 18.
        if (!m_bNeutral3) {
            if (v == L"1")
                apply(Rule::X1);
            else if (v == L"2")
                apply(a <= 40 ? Rule::X2 : Rule::X3);
        } else if (a <= 40) {
            apply(Rule::X2);
            if (a < 25)
                Overlay(g, 3, L"25");
        } else if (a < 99) {
            apply(Rule::X1);
        } else {
            Put(g, 7, L'4');
            apply(Rule::X1);
            // X3 must follow X1 because it overwrites the same columns: digit 5 first gets 10,
            // then 11.
            if (v == L"2")
                apply(Rule::X3);
        }
        if (v == L"1" || v == L"2") {
            if (digit == L'2')
                Put(g, 10, a <= 40 ? L'8' : L'6');
            else if (digit == L'1')
                Put(g, 10, a <= 40 ? L'6' : L'4');
        } else if (v == L"3" && digit == L'0') {
            // ED408 rows end up here: their column 8 is '0', and FileSplitRows lets them through
            // for variant 3 only.
            Put(g, 10, L'1');
            if (a == 16)
                Overlay(g, 3, L"25");
            else if (a == 50)
                Overlay(g, 3, L"63");
            else if (m_bFamilyA && a == 80)
                Overlay(g, 3, L"99");
        }
    }

    if (IsAt(t, 5, L"EV") && v == L"3") {
        const std::wstring_view length = qlm::ref::Mid(t, 8, 2);
        if (length == L"15") {
            // The only refusal: a variant 3 EV row of length 15 is not filed for ratings below 50.
            if (a < 50)
                return false;
            Put(g, 10, L'3');
        } else if (length == L"20") {
            Put(g, 10, L'3');
        } else if (length == L"25") {
            Put(g, 10, L'4');
        }
        if (a == 16)
            Overlay(g, 3, L"25");
    }
    return true;
}

void CSplitEngineJS::RewriteSmall(std::wstring& g, const std::wstring& t) const
{
    const int a = m_nRating;
    if (IsAt(t, 5, L"ED420") || IsAt(t, 5, L"ED415") || IsAt(t, 5, L"ES4A")) {
        // Rating 63 writes 80 except for ED rows outside family A, which have a D in column 6 and
        // keep their rating; ES4A rows still move.
        if (a == 10 || a == 16 || a == 25)
            Overlay(g, 3, L"25");
        else if (a == 40 || a == 50)
            Overlay(g, 3, L"50");
        else if ((a == 63 && !(!m_bFamilyA && At(t, 6) == L'D')) || a == 80)
            Overlay(g, 3, L"80");
    }
    const std::wstring_view length = qlm::ref::Mid(t, 8, 2);
    if (a < 40 && (length == L"30" || length == L"50")) {
        if (IsAt(t, 5, L"ED"))
            Put(g, 6, L'A');
        else if (IsAt(t, 5, L"EL"))
            Put(g, 6, L'D');
    }
    if (a < 25 && (IsAt(t, 5, L"EV") || IsAt(t, 5, L"ET450")))
        Overlay(g, 3, L"25");
}

void CSplitEngineJS::OnPassStart()
{
    m_pPending = nullptr;
    const auto& elements = m_run.GetElements();
    m_bAnyUnit = std::any_of(elements.begin(), elements.end(),
                             [](const std::unique_ptr<CDev>& e) { return e->IsPlaced() && IsFeedUnit(*e); });
    // Ends and feeds are held as negative counts that OnPassEnd turns round. Starting at -1 means
    // that a pass which leaves this value untouched still asks for one accessory of kind 10.
    m_nEnds = -1;
    m_nFeeds = 0;
    m_nSpk = 0;
    m_rewrites.clear();
    m_mergeRows.clear();
}

void CSplitEngineJS::OnPassEnd()
{
    if (m_nEnds < 0)
        AddAccessories(10, -m_nEnds, L"");
    if (m_nFeeds < 0)
        AddAccessories(11, -m_nFeeds, L"");
    if (m_nSpk > 0)
        AddAccessories(12, m_nSpk, L"");
    m_pPending = nullptr;
}

int CSplitEngineJS::AddAccessories(int kind, int count, const std::wstring& text)
{
    // The request is recorded before the run answers, so GetAccessories lists it whatever the run
    // returns.
    m_arrAccessories.push_back({kind, count, text});
    return m_run.AddSpecialDevices(kind, count, text);
}

int CSplitEngineJS::ChooseEndLink(Chain& chain, int flag)
{
    if (chain.empty())
        return -1;
    return flag != 0 ? static_cast<int>(chain.size()) - 1 : 0;
}

int CSplitEngineJS::HasUnitOffPath(const CDev& element) const
{
    // Feed units are drawn, never made by the calculation: the pass's start
    // knows whether the run holds one.
    if (!m_bAnyUnit)
        return 0;
    const auto& elements = m_run.GetElements();
    const CDev* current = &element;
    // The walk begins with the element itself. The step limit, one more than the number of
    // elements, ends it even if the parent links formed a ring.
    for (std::size_t steps = elements.size() + 1; current && steps > 0; --steps) {
        if (IsFeedUnit(*current))
            return 0;
        current = current->GetParent();
    }
    return 1;
}
