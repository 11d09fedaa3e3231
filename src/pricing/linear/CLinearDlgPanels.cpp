// The configuration of the linear form, and the panels it opens over its
// results area: the label panel of a line and the hint.
#include "pricing/linear/CLinearDlg.h"

#include "app/CQuillmarApp.h"
#include "pricing/linear/CLinearTables.h"
#include "pricing/linear/LinearConfigLoader.h"
#include "pricing/shared/CPricingConfigFiles.h"

#include <algorithm>

// A missing application object or data directory is not treated as a failure: the result is still
// true, but nothing is loaded and the tree is not built.
bool CLinearDlg::LoadConfig()
{
    CQuillmarApp* app = CQuillmarApp::Get();
    if (!app || app->m_strDataDir.empty())
        return true;
    CPricingConfigFiles files(app->m_strDataDir, L"lin_conf", g_bLinConfigFirstLoad);
    CLinearConfigInput input;
    input.copper = app->GetSettingInt(L"Design", L"Copper", 0) != 0;
    input.apod = app->GetSettingInt(L"Design", L"APOD", 0) != 0;
    // The tap-off rules are read once, when the first range asks for them.
    std::unique_ptr<CLinearTables> tables;
    const std::vector<CLinearTapOffRule>* rules = nullptr;
    // The lambda holds references to locals, so it may be called only while LoadLinearConfig runs
    // and must not be kept. rules points into tables, which has to outlive it. If MakeTables
    // yields nothing, rules stays null and the next call tries again.
    input.tapOffFilter = [this, &tables, &rules](int code, int family, int* groups) {
        if (!tables) {
            tables = MakeTables();
            if (tables)
                rules = &tables->TapOffRules();
        }
        LoadTapOffDefaults(rules, code, family, groups);
    };
    LoadLinearConfig(m_model, files, input);
    BuildTree(false);
    return true;
}

std::wstring* CLinearDlg::CurrentLineLabel()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strLabel;
}

// The same bounds as for the label apply, so the working line of an edit gives null here too.
std::wstring* CLinearDlg::CurrentLineRemark()
{
    const int cur = m_model.m_nCurLine;
    if (cur < 0 || cur >= m_model.LineCount())
        return nullptr;
    return &m_model.Line(cur).m_strRemark;
}

bool CLinearDlg::OpenEditPanel(bool root)
{
    if (root)
        return OpenOptionsPanel();
    // A panel still open is destroyed first, so that Create starts on an object without a window.
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
    m_labelPanel.m_pOwner = this;
    m_labelPanel.m_bLinear = true;
    // The panel's fields are set before Create so that they are in place while its window is
    // built. This call also refills and hides the line header.
    m_labelPanel.m_bEditable = IsLineHeaderOffered();
    if (!m_labelPanel.Create(CLineLabelPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        ScreenToClient(&area);
        if (CWnd* next = GetDlgItem(IDC_NEXT)) {
            CRect button;
            next->GetWindowRect(&button);
            ScreenToClient(&button);
            // The panel's bottom follows the Next button whichever way that moves it: an area
            // ending at 300 with the button ending at 280 gives 281.
            area.bottom = button.bottom + 1;
        }
        m_labelPanel.MoveWindow(area);
    }
    m_labelPanel.ShowWindow(SW_SHOW);
    return true;
}

void CLinearDlg::CloseEditPanel()
{
    if (m_labelPanel.HasWindow())
        m_labelPanel.DestroyWindow();
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.DestroyWindow();
}

bool CLinearDlg::OpenOptionsPanel()
{
    if (m_optionsPanel.HasWindow())
        m_optionsPanel.DestroyWindow();
    m_optionsPanel.m_pForm = this;
    if (!m_optionsPanel.Create(CLinearOptionsPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        ScreenToClient(&area);
        if (CWnd* next = GetDlgItem(IDC_NEXT)) {
            CRect button;
            next->GetWindowRect(&button);
            ScreenToClient(&button);
            // Here the area can only grow: with the same 300 and 280 the bottom stays at 300, and
            // a button ending at 320 makes it 321.
            area.bottom = std::max(area.bottom, button.bottom + 1);
        }
        m_optionsPanel.MoveWindow(area);
    }
    m_optionsPanel.ShowWindow(SW_SHOW);
    return true;
}

bool CLinearDlg::OpenHintPanel(int mode)
{
    if (m_hintPanel.HasWindow())
        m_hintPanel.DestroyWindow();
    m_hintPanel.m_nMode = mode;
    m_hintPanel.m_pBrush = nullptr;
    if (!m_hintPanel.Create(CHintPanel::IDD, this))
        return false;
    if (CWnd* results = GetDlgItem(IDC_RESULTS)) {
        CRect area;
        results->GetWindowRect(&area);
        CRect hint;
        m_hintPanel.GetWindowRect(&hint);
        // The hint keeps its own size and is centred on the results area: an area starting at 100
        // and 400 wide puts a hint 200 wide at x = 200. These are screen coordinates, unlike those
        // used for the two panels above.
        const int x = area.left + (area.Width() - hint.Width()) / 2;
        const int y = area.top + (area.Height() - hint.Height()) / 2;
        m_hintPanel.MoveWindow(x, y, hint.Width(), hint.Height());
    }
    m_hintPanel.ShowWindow(SW_SHOW);
    return true;
}
