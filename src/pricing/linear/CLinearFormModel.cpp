/*
 * Holds the lines, parameters, selection and panel state of the form, and derives from them which
 * rows, tabs and totals apply. The lines in use fill places 0 to m_nLines - 1 without gaps;
 * appending and removing keep it so, and the tree walk relies on it. HasRows, UpdateTabs and
 * ComputeWeights go through FindNodeRow, so they agree on visibility and order. Both computations
 * open the tables with the current parameters, hand them to the lines, and close them if the
 * opening succeeded.
 */
#include "pricing/linear/CLinearFormModel.h"

#include "document/CSettingsAccess.h"
#include "platform/base/NumberText.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearNumbers.h"
#include "pricing/linear/LinearOptionTables.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const wchar_t* kSection = L"Linear";

// Settings keys are numbered from 0, so the first price list reads Coef0 and Taux0, although the
// lists are numbered from 1 when their names are loaded.
std::wstring Key(const wchar_t* name, int n)
{
    return name + qlm::FormatInt(n);
}

// The [Linear] keys of the range coefficients and the ranges each serves.
struct CRangeKey {
    const wchar_t* key;
    std::array<int, 2> ranges; // -1: none
};
constexpr CRangeKey kRangeKeys[] = {
    {L"JT", {kRangeJTA, kRangeJTC}}, {L"JH", {kRangeJHF, -1}},  {L"JV", {kRangeJVA, kRangeJVC}},
    {L"JS", {kRangeJSA, -1}},        {L"JN", {kRangeJNA, -1}},  {L"JB", {kRangeJBA, kRangeJBB}},
    {L"JDP", {kRangeJDP, -1}},       {L"JBX", {kRangeJBX, -1}},
};

} // namespace

CLinearFormModel::CLinearFormModel(const CSettingsAccess* settings)
{
    if (settings)
        ReadParams(*settings);
}

void CLinearFormModel::ReadParams(const CSettingsAccess& settings)
{
    const auto number = [&](const std::wstring& key, const wchar_t* fallback) {
        return ParseLinearDecimal(settings.GetSetting(kSection, key, fallback));
    };
    for (int i = 0; i < kLinearPriceLists; ++i) {
        const std::size_t list = static_cast<std::size_t>(i);
        m_params.m_dCoef[list] = number(Key(L"Coef", i), L"1.0");
        m_params.m_dConv[list] = number(Key(L"Taux", i), L"1.0");
        // These keys carry no list number, so every price list gets the same range coefficient.
        for (const CRangeKey& entry : kRangeKeys) {
            const double value = number(entry.key, L"1.0");
            for (int range : entry.ranges)
                if (range >= 0)
                    m_params.m_dRangeCoef[static_cast<std::size_t>(range)][list] = value;
        }
        // JSC is missing from kRangeKeys because it has a key of its own. Its fallback is the text
        // of JS: with JS at 1.2 and no JS-APOD, both JSA and JSC become 1.2.
        const std::wstring js = settings.GetSetting(kSection, L"JS", L"1.0");
        m_params.m_dRangeCoef[kRangeJSC][list] = number(L"JS-APOD", js.c_str());
    }
    m_params.m_dServices = number(L"Services", L"10.0");
    m_params.m_bRangeCoefs = ClampToInt32(number(L"KCoefs", L"0"));
    // Taux without a number is the switch for conversion; the numbered Taux keys above are the
    // rates.
    m_params.m_bConversion = ClampToInt32(number(L"Taux", L"0"));
    m_params.m_nPriceList = 0;
    // Only the exact text 0 hides a family; any other text shows it.
    for (int k = 0; k < kFamilies; ++k)
        m_bFamilyShown[static_cast<std::size_t>(k)] = settings.GetSetting(kSection, Key(L"Appli", k), L"1") == L"0" ? 0 : 1;
}

// --- lines ---------------------------------------------------------------------

int CLinearFormModel::AppendLine(const CLinearLine& line)
{
    // The array has one place more than kMaxLines. Place 100 is the working copy of the line page
    // and must not be taken by an append.
    if (m_nLines >= kMaxLines)
        return -1;
    m_lines[static_cast<std::size_t>(m_nLines)].Assign(&line);
    return m_nLines++;
}

bool CLinearFormModel::RemoveLine(int index)
{
    if (index < 0 || index >= m_nLines)
        return false;
    // Copying upwards from index reads each line before it is overwritten. The selection and
    // m_nCurLine are not adjusted, so their index may now mean the line that moved up.
    for (int k = index; k + 1 < m_nLines; ++k)
        m_lines[static_cast<std::size_t>(k)].Assign(&m_lines[static_cast<std::size_t>(k + 1)]);
    --m_nLines;
    // The vacated place would otherwise keep a second copy of the last line.
    m_lines[static_cast<std::size_t>(m_nLines)].Assign(nullptr);
    return true;
}

void CLinearFormModel::ClearLines()
{
    // Covers the working copy too, not just the lines counted by m_nLines.
    for (CLinearLine& line : m_lines)
        line.Assign(nullptr);
    m_nLines = 0;
    m_nCurLine = 0;
}

// --- the tree ------------------------------------------------------------------

int CLinearFormModel::FindNodeRow(int n, int node) const
{
    if (node == kNodeNone)
        node = m_nSelectedNode;
    // A negative n can never equal the running count, so the walk reaches its end and returns the
    // total.
    if (n == 0)
        n = -1;
    int count = 0;
    for (int k = 0; k < kFamilies; ++k) {
        // Lines of a hidden family are skipped even when the node is the index of one of them.
        if (!m_bFamilyShown[static_cast<std::size_t>(k)])
            continue;
        for (int i = 0; i < m_nLines; ++i) {
            if (m_lines[static_cast<std::size_t>(i)].m_nFamily != k)
                continue;
            // Example for the root with three lines of families 1, 0 and 1: rows 1, 2 and 3 are
            // indexes 1, 0 and 2, because family 0 is walked first; n = 0 gives 3.
            if (node != kNodeRoot && node != FamilyNode(k) && node != i)
                continue;
            if (++count == n)
                return i;
        }
    }
    return n < 0 ? count : -1;
}

bool CLinearFormModel::HasRows() const
{
    return (m_nPanelState == kPanelNone || m_nPanelState == kPanelResults) && FindNodeRow(0, kNodeNone) > 0;
}

// --- tabs --------------------------------------------------------------------------

bool CLinearFormModel::UpdateTabs()
{
    const int a = m_nSelectedNode;
    m_bTabEnabled.fill(0);
    if (a == kNodeNone)
        return false;
    // An open panel leaves only its own tab enabled: states 1 to 3 map to tabs 0 to 2.
    if (m_nPanelState != kPanelNone) {
        if (m_nPanelState >= 1 && m_nPanelState <= 3)
            m_bTabEnabled[static_cast<std::size_t>(m_nPanelState - 1)] = 1;
        return false;
    }
    // Codes from 1000 on stand for a line still to be added, so they need a free place; an
    // existing line can be opened even when the form is full.
    m_bTabEnabled[0] = a >= 0 && (a < kNodeNewLine || m_nLines < kMaxLines);
    m_bTabEnabled[1] = a == kNodeRoot || (a >= 0 && a < m_nLines);
    m_bTabEnabled[2] = FindNodeRow(0, a) > 0;
    // The root and the new-line codes give false here, although they may have tabs enabled.
    return IsFamilyNode(a) || (a >= 0 && a <= 999);
}

bool CLinearFormModel::CanOpenTab(int index) const
{
    return m_nPanelState == kPanelNone && IsTabEnabled(index);
}

// --- price lists ----------------------------------------------------------------------

void CLinearFormModel::LoadPriceLists(bool takeCurrent, const std::function<std::wstring(int)>& name,
                                      const CSettingsAccess* settings)
{
    const std::wstring current = settings ? settings->GetSetting(L"Database", L"CurrentCat", L"0") : L"0";
    for (int n = 1; n <= kLinearPriceLists; ++n) {
        m_strPriceLists[static_cast<std::size_t>(n - 1)] = name ? name(n) : std::wstring();
        // The setting is compared as text and numbered from 1: CurrentCat 3 sets m_nPriceList to
        // 2. The default 0 matches no list and leaves the current one in place.
        if (takeCurrent && current == qlm::FormatInt(n))
            m_params.m_nPriceList = n - 1;
    }
}

// --- computation -------------------------------------------------------------------------

bool CLinearFormModel::ComputeLines(int index, CLinearTables& tables)
{
    if (!tables.Open(m_params))
        return false;
    // The bound includes kMaxLines so that the working copy can be computed alone.
    if (index >= 0 && index <= kMaxLines)
        m_lines[static_cast<std::size_t>(index)].Compute(0, m_strFormula, tables);
    else
        for (int i = 0; i < m_nLines; ++i)
            m_lines[static_cast<std::size_t>(i)].Compute(0, m_strFormula, tables);
    tables.Close();
    return true;
}

double CLinearFormModel::ComputeWeights(CLinearTables* tables)
{
    const bool open = tables && tables->Open(m_params);
    double sum = 0.0;
    const int count = FindNodeRow(0, kNodeNone);
    for (int n = 1; n <= count; ++n) {
        const int index = FindNodeRow(n, kNodeNone);
        if (index < 0 || index >= m_nLines)
            continue;
        CLinearLine& line = m_lines[static_cast<std::size_t>(index)];
        line.m_dWeight = 0.0;
        if (open) {
            // Only column 5 is evaluated. A formula using Q reads the stored column 1, so the
            // quantities must have been computed before this call.
            line.Compute(5, m_strFormula, *tables);
            // The column total is in grams: 12500 with a multiplier of 3 gives 37.5 kg. An unset
            // multiplier is -1 and counts as one line.
            line.m_dWeight = static_cast<double>(line.Total(5)) * 0.001 *
                             std::max(1, line.Slot(CLinearLine::kSlotMultiplier));
        }
        sum += line.m_dWeight;
    }
    if (open)
        tables->Close();
    return sum;
}

// --- the hint --------------------------------------------------------------------------------

std::optional<std::wstring> CLinearFormModel::HintDocument(const std::wstring& appDir, const std::wstring& name)
{
    // Refusing separators, colons and the dot names keeps the result directly inside appDir. The
    // two strings are simply joined, so appDir must end with a separator.
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"/\\:") != std::wstring::npos ||
        name.find(L'\0') != std::wstring::npos)
        return std::nullopt;
    const std::wstring path = appDir + name;
    std::error_code error;
    // The overload with an error code reports a failed query as false instead of throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return std::nullopt;
    return path;
}
