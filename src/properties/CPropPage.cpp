/*
 * Gives property pages their common behaviour: making the child dialog from its template, sending
 * Enter to the current page, resizing around the expand box, and helpers for controls, run
 * properties and undo steps. The property window is looked up again on each use and may be absent.
 * The run may be null too; the helpers here then read an empty text or do nothing.
 */
#include "properties/CPropPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/SystemSettings.h"
#include "properties/CPropDialog.h"
#include "runs/CRun.h"

CPropPage::CPropPage(UINT templateId, CRun* run) : CDialog(templateId, nullptr), m_pRun(run) {}

CPropPage::~CPropPage() = default;

int CPropPage::CreatePage(CWnd* parent)
{
    if (!LoadSpec(GetTemplateId()))
        return 0;
    // Set before the window is made, so handlers that run during creation already find the flag
    // up.
    m_bReady = 1;
    return CreateDialogWindow(parent) ? 1 : 0;
}

bool CPropPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyLanguageFont(this);
    return true;
}

std::wstring CPropPage::GetCaption() const
{
    const CDialogSpec* spec = GetSpec();
    std::wstring caption = spec ? spec->caption : GetWindowText();
    // What a placeholder left over after its text.
    while (!caption.empty() && caption.back() == L' ')
        caption.pop_back();
    return caption;
}

CPropDialog* CPropPage::Window() { return CPropDialog::Get(); }

bool CPropPage::Deactivating()
{
    const CPropDialog* window = Window();
    return window && window->IsDeactivating();
}

void CPropPage::OnOK()
{
    CPropDialog* window = Window();
    CPropPage* current = window ? window->GetCurrentPage() : nullptr;
    // Without a window or a current page this page commits itself. A call passed on ends at the
    // current page, because there current == this.
    if (!current || current == this) {
        UpdateData(true);
        return;
    }
    current->OnOK();
}

void CPropPage::OnCancel() { UpdateData(false); }

bool CPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kExpandButton && HIWORD(wParam) == BN_CLICKED) {
        ToggleExpand();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPropPage::ToggleExpand()
{
    CPropDialog* window = Window();
    if (!GetDlgItem(kExpandButton) || !window)
        return;
    const bool checked = IsDlgButtonChecked(kExpandButton) != 0;
    CRect bar;
    window->GetToolBar().GetWindowRect(&bar);
    // A reference to the window's own rectangle, so the new height outlasts this page. Call this
    // once per change of the box: with a bar 30 high, checking takes a height of 200 to 230 and
    // unchecking takes it back, but a repeated call would add 30 again.
    CRect& area = window->PageArea();
    area.bottom += checked ? bar.Height() : -bar.Height();
    SetWindowPos(nullptr, 0, 0, area.Width(), area.Height(), SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    window->GetToolBar().ShowWindow(checked ? SW_HIDE : SW_SHOW);
    window->Invalidate();
}

void CPropPage::GrowControl(int id, int n)
{
    CWnd* control = GetDlgItem(id);
    if (!control)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    const int height = rect.Height();
    // A height of 20 with n = 3 gives 20 + 48 = 68. The growth starts from the present height, so
    // a second call enlarges the control further.
    const int grown = height + static_cast<int>(height * 0.8 * n);
    control->SetWindowPos(nullptr, 0, 0, rect.Width(), grown,
                          SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
}

void CPropPage::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen dark(PS_SOLID, 1, AfxGetHost().GetSysColor(COLOR_3DDKSHADOW));
    CPen shadow(PS_SOLID, 1, AfxGetHost().GetSysColor(COLOR_BTNSHADOW));
    CPen* old = dc.SelectObject(&dark);
    dc.MoveTo(client.right - 1, client.top);
    dc.LineTo(client.right - 1, client.bottom - 1);
    dc.SelectObject(&shadow);
    dc.MoveTo(client.right - 2, client.top);
    dc.LineTo(client.right - 2, client.bottom - 1);
    // The old pen goes back before the two local pens are destroyed, which happens before dc goes;
    // a pen still selected must not be deleted.
    dc.SelectObject(old);
}

void CPropPage::TakeUndoStep(std::uint32_t code) const
{
    if (CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr)
        doc->GetUndoManager().Snapshot(code, false, true);
}

void CPropPage::RefuseInput(int id)
{
    // Taking the focus here would pull the user back into the window being left.
    if (Deactivating())
        return;
    AfxGetHost().Beep();
    if (CWnd* control = GetDlgItem(id)) {
        if (auto* edit = dynamic_cast<CEdit*>(control))
            edit->SetSel(0, -1);
        control->SetFocus();
    }
}

void CPropPage::ShowItem(int id, bool show)
{
    if (CWnd* control = GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPropPage::EnableItem(int id, bool enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

bool CPropPage::IsItemVisible(int id) const
{
    const CWnd* control = GetDlgItem(id);
    return control && control->IsWindowVisible();
}

void CPropPage::RefreshViews() const
{
    if (CPavinDoc* doc = m_pRun ? m_pRun->GetDocument() : nullptr)
        doc->UpdateAllViews(nullptr);
}

std::wstring CPropPage::RunProp(std::wstring_view name) const
{
    const std::wstring* value = m_pRun ? m_pRun->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

// Takes no undo step itself, so the caller takes it first. A missing property reads as "", so
// writing "" to it changes nothing.
void CPropPage::WriteRunProp(const std::wstring& name, const std::wstring& value)
{
    if (m_pRun && RunProp(name) != value)
        m_pRun->SetProp(name, value);
}
