/*
 * Creates a child window from a dialog template and exchanges its controls with the view's
 * members. Create joins the document before the window exists, attaches the peer, sends WM_CREATE
 * and only then builds the controls. A failure after joining leaves the document again while the
 * view still exists.
 */
#include "platform/framework/CFormView.h"

#include "platform/framework/CDialogBuilder.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CWinApp.h"

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

CFormView::~CFormView() = default;

bool CFormView::Create(CWnd* parent, UINT id, CCreateContext* context, const CRect& rect, DWORD style)
{
    CWinApp* app = AfxGetApp();
    CDialogSpec spec;
    if (HasWindow() || !parent || !app || !app->LoadDialogTemplate(m_nIDTemplate, spec))
        return false;
    // A form is a plain child: no caption, frame or pop-up of its own.
    spec.style = (spec.style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | WS_BORDER |
                                 WS_DLGFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
                 WS_CHILD;
    // Only the template's size is kept; its position means nothing inside the parent.
    spec.rect = CRect(0, 0, spec.rect.Width(), spec.rect.Height());
    JoinDocument(context);
    std::unique_ptr<CWndPeer> peer = AfxGetHost().CreateDialogPeer(*this, spec, parent);
    if (!peer) {
        LeaveDocumentAfterFailure();
        return false;
    }
    CWindowSpec window;
    window.className = L"#32770";
    window.style = spec.style;
    window.parent = parent;
    window.id = id;
    AttachPeer(std::move(peer), window);
    m_sizeTemplate = AfxGetHost().MapDialogRect(*this, spec.rect).Size();
    // A WM_CREATE handler or control creation can destroy this view, so the reference is checked
    // before any member is touched again.
    const CWndRef self = GetRef();
    if (SendMessage(WM_CREATE) == -1 || !self.Get() || !CDialogBuilder::CreateControls(*this, spec)) {
        if (self.Get()) {
            LeaveDocumentAfterFailure();
            DestroyWindow();
        }
        return false;
    }
    // An empty rect leaves the window at the template's size.
    if (!rect.IsRectEmpty())
        MoveWindow(rect, true);
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return true;
}

bool CFormView::UpdateData(bool saveAndValidate)
{
    return CDataExchange::Run(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CFormView::OnInitialUpdate()
{
    // The controls are filled first, so the base class's initial update already finds them showing
    // the members.
    UpdateData(false);
    CView::OnInitialUpdate();
}

void CFormView::DoDataExchange(CDataExchange*) {}
