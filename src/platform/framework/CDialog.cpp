/*
 * Runs dialogs from a template, modal or modeless. Both ways load a spec, let the host make the
 * window and the builder its controls, then send WM_INITDIALOG so that the fields are filled
 * before the dialog shows. DoModal stays in the host's loop until EndDialog, whereas a modeless
 * dialog is just hidden by it. Return, Escape and closing the window become WM_COMMAND messages,
 * so they take the same path as a button click.
 */
#include "platform/framework/CDialog.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CDialogBuilder.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlKind.h"
#include "platform/framework/ControlPeers.h"

#include <algorithm>

namespace {

bool IsPushButton(const CWnd& wnd)
{
    // The button type is a number within the masked bits, not a set of flags, so it is compared
    // whole.
    const DWORD kind = wnd.GetStyle() & BS_TYPEMASK;
    return ControlKindOf(wnd.GetClassName()) == ControlKind::Button &&
           (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

bool WantsReturn(const CWnd& wnd)
{
    return ControlKindOf(wnd.GetClassName()) == ControlKind::Edit && (wnd.GetStyle() & ES_MULTILINE) &&
           (wnd.GetStyle() & ES_WANTRETURN);
}

} // namespace

CDialog::CDialog()
{
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::CDialog(UINT templateId, CWnd* parent) : CDialog()
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
}

bool CDialog::LoadSpec(UINT templateId)
{
    // A spec given directly wins over the id. It is copied, so the style change in
    // CreateDialogWindow does not reach the kept one.
    if (m_indirectSpec) {
        m_spec = m_indirectSpec;
        return true;
    }
    CDialogSpec spec;
    CWinApp* app = AfxGetApp();
    if (!app || !app->LoadDialogTemplate(templateId, spec))
        return false;
    m_spec = std::move(spec);
    return true;
}

void CDialog::InitModalIndirect(const CDialogSpec& spec, CWnd* parent)
{
    m_indirectSpec = spec;
    m_pParentWnd = parent;
}

int CDialog::DoModal()
{
    if (HasWindow() || !LoadSpec(m_nIDTemplate))
        return -1;
    CWnd* owner = m_pParentWnd;
    if (!owner)
        if (CWinApp* app = AfxGetApp())
            owner = app->m_pMainWnd;
    // A control or child window may be given as parent; its top-level window becomes the owner.
    if (owner)
        owner = owner->GetTopLevelParent();
    if (owner && !owner->HasWindow())
        owner = nullptr;
    m_bModal = true;
    // Reset before the window is made, because OnInitDialog may already call EndDialog.
    m_bEnded = false;
    m_nResult = -1;
    if (!CreateDialogWindow(owner)) {
        m_bModal = false;
        return -1;
    }
    // When EndDialog was called during WM_INITDIALOG the loop is not entered, and its result is
    // answered at once.
    const int result = m_bEnded ? m_nResult : AfxGetHost().RunModalLoop(*this);
    m_bModal = false;
    DestroyWindow();
    return result;
}

bool CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    if (HasWindow() || !LoadSpec(templateId))
        return false;
    m_bModal = false;
    m_bEnded = false;
    return CreateDialogWindow(parent);
}

bool CDialog::CreateIndirect(const CDialogSpec& spec, CWnd* parent)
{
    m_indirectSpec = spec;
    return Create(0, parent);
}

void CDialog::AskControlColours()
{
    // The dialog may give its edits a text colour of its own: a handled
    // WM_CTLCOLOREDIT answers a brush, and the context's text colour counts.
    for (CWnd* child : GetChildren()) {
        IEditPeer* edit = child->GetPeer() ? child->GetPeer()->Edit() : nullptr;
        if (!edit)
            continue;
        // A fresh context for each edit, so that a colour set for one does not carry over to the
        // next.
        CDC colours;
        if (SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&colours), reinterpret_cast<LPARAM>(child)) != 0)
            edit->SetTextColour(colours.GetTextColor());
    }
}

bool CDialog::CreateDialogWindow(CWnd* parent)
{
    // A pop-up is never a child, whatever else its template says.
    if (m_spec->style & WS_POPUP)
        m_spec->style &= ~WS_CHILD;
    CWindowSpec window;
    window.className = L"#32770";
    window.text = m_spec->caption;
    // Kept hidden while the controls are made and filled. The spec keeps the flag, which decides
    // below whether a modeless dialog is shown.
    window.style = m_spec->style & ~WS_VISIBLE;
    window.exStyle = m_spec->exStyle;
    window.parent = parent;
    std::unique_ptr<CWndPeer> peer = AfxGetHost().CreateDialogPeer(*this, *m_spec, parent);
    if (!peer)
        return false;
    AttachPeer(std::move(peer), window);
    if (!CDialogBuilder::CreateControls(*this, *m_spec)) {
        DestroyWindow();
        return false;
    }
    AskControlColours();
    // The WM_INITDIALOG handler may destroy the window or even this object. The reference must be
    // tested first, since HasWindow reads the object.
    const CWndRef self = GetRef();
    const bool setFocus = SendMessage(WM_INITDIALOG) != 0;
    if (!self.Get() || !HasWindow())
        return false;
    // A zero answer means that the handler has placed the focus itself.
    if (setFocus)
        FocusFirstControl();
    if (!m_bModal && (m_spec->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return true;
}

bool CDialog::CreateIndirect(std::span<const std::uint8_t> templateImage, CWnd* parent)
{
    std::optional<CDialogSpec> spec = ParseDialogSpec(templateImage);
    return spec && CreateIndirect(*spec, parent);
}

// Ends a modal loop once; a second call just replaces the stored result. The window outlives this
// call: DoModal destroys it after the loop, and a modeless dialog stays hidden until it is
// destroyed elsewhere.
void CDialog::EndDialog(int result)
{
    m_nResult = result;
    if (m_bModal) {
        if (!m_bEnded) {
            m_bEnded = true;
            if (HasWindow())
                AfxGetHost().EndModalLoop(*this, result);
        }
    } else {
        m_bEnded = true;
        ShowWindow(SW_HIDE);
    }
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    return CDataExchange::Run(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A refused field keeps the dialog open, with the focus where Fail put it.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog() ? 1 : 0;
        return true;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing goes through the Cancel command instead of the default handling, so OnCancel decides
    // what happens. The command is sent even without a Cancel button.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(IDCANCEL)));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::MapDialogRect(CRect* rect) const
{
    if (HasWindow())
        *rect = AfxGetHost().MapDialogRect(*this, *rect);
}

// The controls that Tab can reach now, in child order. The list is built anew on each call, so
// controls since hidden or disabled drop out.
std::vector<CWnd*> CDialog::TabStops() const
{
    std::vector<CWnd*> stops;
    for (CWnd* child : GetChildren())
        if ((child->GetStyle() & WS_CHILD) && (child->GetStyle() & WS_TABSTOP) && (child->GetStyle() & WS_VISIBLE) &&
            child->IsWindowEnabled())
            stops.push_back(child);
    return stops;
}

void CDialog::FocusFirstControl()
{
    const std::vector<CWnd*> stops = TabStops();
    if (!stops.empty())
        GotoDlgCtrl(stops.front());
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control || !control->HasWindow())
        return;
    control->SetFocus();
    if (ControlKindOf(control->GetClassName()) == ControlKind::Edit)
        if (IEditPeer* edit = control->GetPeer()->Edit())
            edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl()
{
    const std::vector<CWnd*> stops = TabStops();
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    // Wraps round: with stops A, B, C, the focus goes from C to A. When the focus is on none of
    // them, the first is taken.
    GotoDlgCtrl(it == stops.end() || std::next(it) == stops.end() ? stops.front() : *std::next(it));
}

void CDialog::PrevDlgCtrl()
{
    const std::vector<CWnd*> stops = TabStops();
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    // The mirror case: from A, or from outside the stops, the focus goes to C.
    GotoDlgCtrl(it == stops.end() || it == stops.begin() ? stops.back() : *std::prev(it));
}

void CDialog::SetDefID(UINT id)
{
    // The old default is looked up before m_nDefID changes, as GetDefID reads it. Controls other
    // than push buttons keep their style, whose same bits mean something else.
    if (CWnd* old = GetDlgItem(static_cast<int>(GetDefID())); old && IsPushButton(*old))
        old->ModifyStyle(BS_TYPEMASK, BS_PUSHBUTTON);
    m_nDefID = id;
    if (CWnd* button = GetDlgItem(static_cast<int>(id)); button && IsPushButton(*button))
        button->ModifyStyle(BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

// An id set by SetDefID comes first, then the first child styled as default button, then IDOK,
// even if no such control exists.
UINT CDialog::GetDefID() const
{
    if (m_nDefID != 0)
        return m_nDefID;
    for (CWnd* child : GetChildren())
        if (IsPushButton(*child) && (child->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return static_cast<UINT>(child->GetDlgCtrlID());
    return IDOK;
}

// True means that the key is used up and must not reach the control.
bool CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || !msg->hwnd || (msg->hwnd != this && !IsChild(msg->hwnd)))
        return false;
    if (msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (focus && WantsReturn(*focus))
            return false;
        CWnd* button = nullptr;
        UINT id = 0;
        // A focused push button takes Return ahead of the default one, but only as a direct child
        // of this dialog.
        if (focus && focus->GetParent() == this && IsPushButton(*focus)) {
            button = focus;
            id = static_cast<UINT>(focus->GetDlgCtrlID());
        } else {
            id = GetDefID();
            button = GetDlgItem(static_cast<int>(id));
        }
        // A disabled button blocks the key with a beep. A missing one does not: without an OK
        // button, IDOK is still sent, with a null control.
        if (button && !button->IsWindowEnabled()) {
            AfxGetHost().Beep();
            return true;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return true;
    }
    if (msg->wParam == VK_ESCAPE) {
        // Escape follows the same rule as Return, but stays silent when Cancel is disabled.
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (cancel && !cancel->IsWindowEnabled())
            return true;
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return true;
    }
    return false;
}
