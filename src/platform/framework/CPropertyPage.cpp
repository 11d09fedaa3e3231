/*
 * Turns a dialog template into a child window for one tab of a sheet. Once loaded, the template is
 * cached and serves both the tab text and, through CreatePage, the window. From then on the sheet
 * drives the page through OnSetActive, OnKillActive, OnApply and OnReset, and SetModified reports
 * changes back to it.
 */
#include "platform/framework/CPropertyPage.h"

#include "platform/framework/CPropertySheet.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_nCaptionId(captionId) {}

CPropertyPage::CPropertyPage(const CDialogSpec& spec) : m_pageSpec(spec) {}

const CDialogSpec* CPropertyPage::GetPageSpec()
{
    if (!m_pageSpec) {
        CDialogSpec spec;
        CWinApp* app = AfxGetApp();
        if (app && app->LoadDialogTemplate(GetTemplateId(), spec))
            m_pageSpec = std::move(spec);
    }
    return m_pageSpec ? &*m_pageSpec : nullptr;
}

std::wstring CPropertyPage::GetCaption()
{
    if (m_nCaptionId != 0)
        return AfxLoadString(m_nCaptionId);
    const CDialogSpec* spec = GetPageSpec();
    return spec ? spec->caption : std::wstring();
}

bool CPropertyPage::CreatePage(CWnd* parent, const CRect& area)
{
    const CDialogSpec* found = GetPageSpec();
    if (!found)
        return false;
    // Edits a copy, since GetCaption may still need the cached template's caption.
    CDialogSpec spec = *found;
    // WS_VISIBLE goes too, so the page stays hidden until ShowPage has laid out the sheet.
    spec.style = (spec.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE)) |
                 WS_CHILD;
    spec.caption.clear();
    spec.rect = CRect(0, 0, spec.rect.Width(), spec.rect.Height());
    m_bFirstSetActive = true;
    if (!CreateIndirect(spec, parent))
        return false;
    SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool CPropertyPage::OnSetActive()
{
    // Only a page that is shown again reloads its controls from the members.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CPropertyPage::OnApply()
{
    OnOK();
    m_bModified = false;
    return true;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::SetModified(bool changed)
{
    // Set first, because PageModified reads this flag back.
    m_bModified = changed;
    if (m_pSheet)
        m_pSheet->PageModified();
}
