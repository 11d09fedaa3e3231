/*
 * Keeps the lines of a reference pricing job, decides which tree nodes and tabs are open for them,
 * and prices them through the tables. Construction reads the settings into the shared parameters;
 * the families and kinds shown then decide which lines FindNodeRow walks, and the tab states and
 * node totals rest on that walk. Saved lines fill the slots from 0 and the slot at m_nLineCount is
 * the summary, so a change of the count moves the summary too. ComputeLines opens the tables, then
 * sets the outlet factors and expands the rules for one line at a time.
 */
#include "pricing/reference/CRefFormModel.h"

#include "document/CSettingsAccess.h"
#include "platform/base/NumberText.h"
#include "platform/core/FrameworkText.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/reference/CRefTables.h"

#include <algorithm>

namespace {

const wchar_t* const kSection = L"Ref";

// The settings key of a kind's coefficient.
std::wstring CoefficientKey(int kind, int specialMode)
{
    // These two kinds have fixed keys; the others go by their product code, which takes the
    // special mode, so that mode must be known before a key is built.
    if (kind == kRefKindJsc)
        return L"JSC-APOD";
    if (kind == kRefKindJsa)
        return L"JSA-APOD";
    return RefProductCode(kind, specialMode);
}

// The fallback is text too and goes through the same parse. A number beyond 32 bits is held to the
// int range instead of wrapping.
int SettingInt(const CSettingsAccess& settings, const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    return ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(settings.GetSetting(section, key, fallback))));
}

// The outlet factors of each kind before the line's own adjustments.
constexpr std::array<std::array<int, 6>, kRefKinds> kOutletFactors = {{
    {120, 135, 150, 240, 270, 300},
    {2, 3, 5, 2, 3, 0},
    {0, 3, 0, 2, 0, 0},
    {3, 6, 1, 4, 0, 0},
    {10, 6, 0, 6, 4, 0},
    {0, 6, 0, 6, 4, 0},
    {0, 0, 0, 0, 0, 0},
    {10, 6, 0, 6, 4, 0},
    {10, 6, 0, 6, 4, 0},
}};

} // namespace

// Both sorts of node carry 10 * family + kind: -1023 and 1023 each give 23, so family 2 and kind
// 3. Nothing is checked here, and a last digit of 9 comes out as kind 9, which a caller must
// reject before it indexes by kind.
void CRefFormModel::SplitNode(int node, int& family, int& kind)
{
    const int code = node >= kNodeNewLine ? node - kNodeNewLine : -1000 - node;
    family = code / 10;
    kind = code % 10;
}

const std::array<int, kRefKinds>& CRefFormModel::KindInsertOrder()
{
    // With each insertion going on top, the tree reads 7, 5, 8, 4, 3, 2, 1, 6, 0 from above.
    static constexpr std::array<int, kRefKinds> kOrder = {0, 6, 1, 2, 3, 4, 8, 5, 7};
    return kOrder;
}

CRefFormModel::CRefFormModel(const CSettingsAccess* settings, const std::wstring& refConfPath)
    : m_text([](unsigned id) { return AfxLoadString(id); })
{
    // -1 marks a choice not made, since 0 is a choice that gets written. The fill stands before
    // the early return so that a model without settings has it as well.
    for (auto& record : m_nConnChoice)
        record.fill(-1);
    if (!settings)
        return;
    // The value from the settings serves as the fallback for the configuration file's own entry.
    // The mode has to be settled before the loop below, which builds its keys from it.
    const std::wstring special = settings->GetSetting(kSection, L"Special", L"0");
    std::wstring value = special;
    if (!refConfPath.empty())
        value = qlm::CProfileFile(refConfPath).GetString(L"Special", L"Special", special, 51);
    m_nSpecialMode = ClampToInt32(static_cast<std::int64_t>(qlm::ParseLongPrefix(std::wstring_view(value))));
    m_params.m_nSpecialMode = m_nSpecialMode;
    for (int kind = 0; kind < kRefKinds; ++kind) {
        const double coef = ParseLinearDecimal(settings->GetSetting(kSection, CoefficientKey(kind, m_nSpecialMode), L"1.0"));
        m_params.m_dKindCoef[static_cast<std::size_t>(kind)].fill(coef);
    }
    m_params.m_nCompMO = SettingInt(*settings, L"Comp", L"MO", L"0");
    const int refs = SettingInt(*settings, kSection, L"Refs", L"0");
    // Values other than 1, 2 and 11 fall back to 0; the results table later tests whether the
    // number is odd to choose its columns.
    m_params.m_nRefs = refs == 1 || refs == 2 || refs == 11 ? refs : 0;
    m_nRefGrp = SettingInt(*settings, kSection, L"RefGrp", L"0");
    m_bPackaging = SettingInt(*settings, L"Database", L"Packaging", L"0") != 0;
    m_nGuideSetting = SettingInt(*settings, kSection, L"GDC", L"1");
    m_nCalcSetting = SettingInt(*settings, kSection, L"GDE", L"1");
}

void CRefFormModel::ApplyDefaultConfig()
{
    for (auto& row : m_bKindShown)
        row.fill(false);
    m_bKindShown[2][kRefKindJNA] = true;
    m_bKindShown[2][kRefKindJSA] = true;
    m_bKindShown[kLightingFamily][kRefKindJBA] = true;
    m_bKindShown[kLightingFamily][kRefKindJBB] = true;
    // This pass can hide a family but not show one: a family already hidden stays hidden whatever
    // kinds it has.
    for (int family = 0; family < kFamilies; ++family) {
        const auto& kinds = m_bKindShown[static_cast<std::size_t>(family)];
        if (std::none_of(kinds.begin(), kinds.end(), [](bool shown) { return shown; }))
            m_bFamilyShown[static_cast<std::size_t>(family)] = false;
    }
}

bool CRefFormModel::WriteConnectionChoices(const std::wstring& path) const
{
    qlm::CProfileFile file(path);
    bool ok = true;
    for (int kind = kRefKindJDP; kind <= kRefKindJBB; ++kind) {
        const int choice = m_nConnChoice[static_cast<std::size_t>(kind)][0];
        // A choice never made leaves the file's entry for that kind as it is. For JBA this also
        // passes over the cable choice, which is written only together with the kind's own choice.
        if (choice < 0)
            continue;
        const std::wstring section = RefProductCode(kind, m_nSpecialMode);
        // The &= still makes the call after an earlier failure, so one failed entry doesn't keep
        // the others from being written.
        ok &= file.WriteString(section, L"CHOIXCONN", qlm::FormatInt(choice));
        if (kind == kRefKindJBA)
            ok &= file.WriteString(section, L"CHOIXKBL", qlm::FormatInt(m_nConnChoice[9][0]));
    }
    return ok;
}

// --- lines --------------------------------------------------------------------------------

int CRefFormModel::AppendLine(const CRefLine& line)
{
    if (m_nLineCount >= kMaxLines)
        return -1;
    // The new line takes over the summary's slot, so a compiled bill held there is lost and has to
    // be built again. With 99 lines the copy goes to slot 99 and the summary moves to slot 100,
    // the last one.
    Line(m_nLineCount).Assign(&line);
    ++m_nLineCount;
    SummaryLine().Assign(nullptr);
    return m_nLineCount - 1;
}

bool CRefFormModel::DeleteLine(int index)
{
    if (index < 0 || index >= m_nLineCount)
        return false;
    // Lowering the count first makes the loop stop at the old last line. Deleting 1 of 5 lines
    // leaves a count of 4, copies slots 2 to 4 into 1 to 3, and turns slot 4 into the summary.
    --m_nLineCount;
    for (int i = index; i < m_nLineCount; ++i)
        Line(i).Assign(&Line(i + 1));
    Line(m_nLineCount).Assign(nullptr);
    // The current index may equal the count, which is the slot after the last line.
    if (m_nCurLine > m_nLineCount)
        m_nCurLine = m_nLineCount;
    return true;
}

void CRefFormModel::ClearLines()
{
    // Runs over all 101 slots, the summary included. The selected node and the panel state stay as
    // they were.
    for (CRefLine& line : m_lines)
        line.Assign(nullptr);
    m_nLineCount = 0;
    m_nCurLine = 0;
}

// --- the tree -------------------------------------------------------------------------------

bool CRefFormModel::LineBelongs(int index, int node) const
{
    // The index must lie within the slots. A node for a new line, or -1, matches no line here.
    const CRefLine& line = Line(index);
    return node == kNodeRoot || node == FamilyNode(line.m_nFamily) || node == KindNode(line.m_nFamily, line.m_nKind) ||
           node == index;
}

int CRefFormModel::FindNodeRow(int n, int node) const
{
    // If no node is selected either, node stays -1, no line matches, and the result is a count of
    // 0 or -1.
    if (node == kNodeNone)
        node = m_nSelectedNode;
    int found = 0;
    for (int family = 0; family < kFamilies; ++family) {
        if (!m_bFamilyShown[static_cast<std::size_t>(family)])
            continue;
        // Kinds run downwards to give the order of the results and exports. Lines of a hidden
        // family or kind are passed over even under the root, so they are missing from totals too.
        for (int kind = kRefKinds - 1; kind >= 0; --kind) {
            if (!m_bKindShown[static_cast<std::size_t>(family)][static_cast<std::size_t>(kind)])
                continue;
            for (int i = 0; i < m_nLineCount; ++i) {
                const CRefLine& line = Line(i);
                if (line.m_nFamily != family || line.m_nKind != kind || !LineBelongs(i, node))
                    continue;
                // found is at least 1 here, so an n of 0 or less never matches and the walk runs
                // to its end as a count.
                if (++found == n)
                    return i;
            }
        }
    }
    return n <= 0 ? found : -1;
}

bool CRefFormModel::HasRows() const
{
    return (m_nPanelState == kPanelNone || m_nPanelState == kPanelResults) && FindNodeRow(0) > 0;
}

bool CRefFormModel::CanStartLine(int kindNode) const
{
    if (!IsKindNode(kindNode))
        return false;
    int family = 0;
    int kind = 0;
    SplitNode(kindNode, family, kind);
    // A node such as -1009 passes IsKindNode but splits into kind 9, so the range tests must come
    // before the arrays are indexed.
    return family >= 0 && family < kFamilies && kind < kRefKinds && m_bFamilyShown[static_cast<std::size_t>(family)] &&
           m_bKindShown[static_cast<std::size_t>(family)][static_cast<std::size_t>(kind)];
}

// --- tabs -----------------------------------------------------------------------------------

bool CRefFormModel::UpdateTabs()
{
    const int node = m_nSelectedNode;
    if (node == kNodeNone) {
        m_bTabEnabled.fill(false);
        return false;
    }
    switch (m_nPanelState) {
    case kPanelNone:
        // At 100 lines a new-line node can't open the line page, while a saved line still can.
        m_bTabEnabled[0] = node >= 0 && !(node >= kNodeNewLine && m_nLineCount >= kMaxLines);
        m_bTabEnabled[1] = node == kNodeRoot || (node >= 0 && node < m_nLineCount);
        m_bTabEnabled[2] = FindNodeRow(0, node) > 0;
        return IsKindNode(node) || (node >= 0 && node < m_nLineCount);
    case kPanelLinePage:
    case kPanelEdit:
    case kPanelResults:
        // An open panel leaves just its own tab enabled: state 1 is tab 0, state 3 is tab 2. The
        // variant panel falls to the default and keeps the tabs as they were.
        for (int tab = 0; tab < 3; ++tab)
            m_bTabEnabled[static_cast<std::size_t>(tab)] = tab == m_nPanelState - 1;
        return false;
    default:
        return false;
    }
}

// --- computation ---------------------------------------------------------------------------

void CRefFormModel::PrepareLine(int index)
{
    // Index 100 is allowed, as the slot after the last line can be priced before it is appended.
    if (index < 0 || index > kMaxLines)
        return;
    const CRefLine& line = Line(index);
    if (!IsRefKind(line.m_nKind)) {
        m_params.m_aOutlets.fill(0);
        return;
    }
    // Works on a copy of the kind's row; the steps below overwrite single entries, so their order
    // matters, and the result replaces the previous line's factors as a whole.
    std::array<int, 6> t = kOutletFactors[static_cast<std::size_t>(line.m_nKind)];
    const bool special2 = m_nSpecialMode == 2;
    if (special2 && line.m_nKind == kRefKindJBA)
        t = {5, 3, 0, 3, 3, 0};
    if (special2 && line.m_nKind == kRefKindJBB)
        t = {5, 3, 0, 3, 0, 0};
    const int kind = line.m_nKind;
    if (kind == kRefKindJSA || kind == kRefKindJSC || kind == kRefKindJsc || kind == kRefKindJsa) {
        const int limit = kind == kRefKindJSA || kind == kRefKindJSC ? 400 : 250;
        const bool flag = (line.Counter(8) & 1) != 0;
        // A rating equal to the limit still counts as small. A JSA line at 400 gets 8 and 6 in the
        // last two entries; with bit 0 of counter 8 set, the last becomes 12 and the first two 20
        // and 12.
        if (line.m_nRating <= limit) {
            t[4] = 8;
            t[5] = 6;
            if (flag)
                t[0] = 20, t[1] = 12, t[5] = 12;
        } else if (flag) {
            t[0] = 18, t[1] = 10, t[5] = 10;
        }
    }
    // Applies to the first five entries, after the special mode has chosen the row. In mode 2 a 5
    // becomes 10; otherwise a 3 becomes 5.
    if (kind == kRefKindJBB && line.m_nConductors > 1)
        for (int i = 0; i < 5; ++i)
            t[static_cast<std::size_t>(i)] = special2 ? 2 * t[static_cast<std::size_t>(i)] : 2 * t[static_cast<std::size_t>(i)] - 1;
    if (kind == kRefKindJBA && m_nSpecialMode == 1 && line.m_nRating == 40)
        t[1] = 6;
    m_params.m_aOutlets = t;
}

bool CRefFormModel::ComputeLines(int line, int count, CRefTables& tables)
{
    // The count is stored before the tables are opened, so it stays even when opening fails.
    if (count > 0 && line >= 0 && line <= kMaxLines)
        Line(line).m_nCount = count;
    if (!tables.Open(m_params))
        return false;
    // The parameters hold the factors of a single line, so each line must be prepared immediately
    // before it is expanded.
    const auto compute = [&](int index) {
        PrepareLine(index);
        Line(index).ExpandRules(tables);
    };
    if (line >= 0 && line <= kMaxLines)
        compute(line);
    else
        for (int i = 0; i < m_nLineCount; ++i)
            compute(i);
    tables.Close();
    return true;
}

// --- line page values ----------------------------------------------------------------------

int CRefFormModel::SetGroupCount(int option, int value)
{
    value = std::clamp(value, 0, 9999);
    const int kind = m_nCurLine >= 0 && m_nCurLine <= kMaxLines ? Line(m_nCurLine).m_nKind : -1;
    int edit = 0;
    // Starting from the option itself lets groups without a selection, such as options 2 and 8,
    // pass the test below. The others are recorded only for the selected option: option 10 while
    // 11 is selected returns 0 and stores nothing.
    int selection = option;
    if (option == 0 || option == 1 || (option >= 28 && option <= 31))
        edit = 1164, selection = m_nFeedSel;
    else if (option == 2)
        edit = 1165;
    else if ((option >= 3 && option <= 5) || (kind == kRefKindJDP && option >= 6 && option <= 8))
        edit = 1169, selection = m_nStraightSel;
    else if (option == 6 || option == 7)
        edit = 1170, selection = m_nFillerSel;
    else if (option == 8 && (kind == kRefKindJBA || kind == kRefKindJBB))
        edit = 1172;
    else if ((option >= 9 && option <= 12) || option == 44)
        edit = 1171, selection = m_nFixingSel;
    else if (option >= 13 && option <= 15)
        edit = 1173, selection = m_nLumFixSel;
    if (edit == 0 || selection != option)
        return 0;
    m_groupCounts[edit] = value;
    return edit;
}

int CRefFormModel::GroupCount(int edit) const
{
    // Looks the edit up without inserting, so an edit never set reads as 0 and leaves no entry.
    const auto found = m_groupCounts.find(edit);
    return found == m_groupCounts.end() ? 0 : found->second;
}

std::wstring CRefFormModel::Kind6LengthText(int length, int decimalCode, wchar_t separator)
{
    std::wstring text = qlm::FormatInt(length);
    if (decimalCode == 0)
        return text;
    // The code's first digit only keeps leading zeros alive: length 12 with code 105 gives 12, the
    // separator and 05. Widening before the negation keeps the lowest int from overflowing.
    const std::wstring digits = qlm::FormatInt(decimalCode < 0 ? -static_cast<long long>(decimalCode) : decimalCode);
    return text + separator + digits.substr(1);
}

// --- price lists -------------------------------------------------------------------------

void CRefFormModel::LoadPriceLists(bool takeCurrent, const std::function<std::wstring(int)>& name,
                                   const CSettingsAccess* settings)
{
    // CurrentCat counts from 1 and m_nPriceList from 0, so 3 selects index 2. A 0 or a number
    // above the last list matches nothing and leaves the earlier choice in place.
    const int current = settings ? SettingInt(*settings, L"Database", L"CurrentCat", L"0") : 0;
    for (int n = 1; n <= kRefPriceLists; ++n) {
        m_strPriceLists[static_cast<std::size_t>(n - 1)] = name ? name(n) : std::wstring();
        if (takeCurrent && current == n)
            m_params.m_nPriceList = n - 1;
    }
}

std::wstring CRefFormModel::PriceListName(int index) const
{
    return index >= 0 && index < kRefPriceLists ? m_strPriceLists[static_cast<std::size_t>(index)] : std::wstring();
}
