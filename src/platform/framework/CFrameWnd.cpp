#include "platform/framework/CFrameWnd.h"

#include "platform/framework/CCreateContext.h"
#include "platform/framework/CDocument.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/FrameworkText.h"

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDResource = resourceId;
    const std::wstring strings = AfxLoadString(resourceId);
    m_strTitle = strings.substr(0, strings.find(L'\n'));
    return CreateFrame(m_strTitle, style, rectDefault, parent, context);
}

bool CFrameWnd::CreateFrame(const std::wstring& title, DWORD style, const CRect& rect, CWnd* parent,
                            CCreateContext* context)
{
    if (m_strTitle.empty())
        m_strTitle = title;
    m_pCreateContext = context;
    const bool created = CreateEx(0, L"AfxFrameOrView", title, style, rect, parent, 0);
    m_pCreateContext = nullptr;
    return created;
}

void CFrameWnd::OwnSelf(std::unique_ptr<CFrameWnd> self)
{
    if (self.get() == this)
        m_pSelf = std::move(self);
}

CView* CFrameWnd::GetActiveView() const
{
    auto* view = dynamic_cast<CView*>(m_activeView.Get());
    return view && view->HasWindow() ? view : nullptr;
}

void CFrameWnd::SetActiveView(CView* view, bool notify)
{
    CView* old = GetActiveView();
    if (view == old)
        return;
    m_activeView = view ? view->GetRef() : CWndRef();
    if (!notify)
        return;
    if (old)
        old->OnActivateView(false, view, old);
    if (view)
        view->OnActivateView(true, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    if (!context || !context->m_newViewClass)
        return nullptr;
    std::unique_ptr<CView> view = context->m_newViewClass();
    if (!view)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    CView* created = view.get();
    if (!created->Create(this, id, context, client))
        return nullptr;
    AdoptChild(std::move(view));
    return created;
}

bool CFrameWnd::OnCreateClient(CCreateContext* context)
{
    if (context && context->m_newViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return true;
}

int CFrameWnd::OnCreate()
{
    if (!OnCreateClient(m_pCreateContext))
        return -1;
    RecalcLayout();
    return 0;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, bool makeVisible)
{
    CView* view = GetActiveView();
    if (!view) {
        for (CWnd* child : GetChildren()) {
            if (auto* first = dynamic_cast<CView*>(child); first && (!doc || first->GetDocument() == doc)) {
                view = first;
                break;
            }
        }
        if (view)
            SetActiveView(view, false);
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
        ActivateFrame();
        if (CView* active = GetActiveView())
            active->OnActivateView(true, active, active);
    }
    OnUpdateFrameTitle(true);
}

void CFrameWnd::ActivateFrame(int cmdShow)
{
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(bool addToTitle)
{
    std::wstring text = m_strTitle;
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE)) {
        if (CDocument* doc = GetActiveDocument(); doc && !doc->GetTitle().empty())
            text = text.empty() ? doc->GetTitle() : text + L" - " + doc->GetTitle();
    }
    if (GetWindowText() != text)
        SetWindowText(text);
}

bool CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    if (CWnd::OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    // A frame inside another frame leaves the application to the outer one.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (dynamic_cast<CFrameWnd*>(parent))
            return false;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, pUI, probeOnly);
}

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(false);
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        for (CView* view : doc->GetViews())
            if (view->GetParentFrame() != this)
                otherFrame = true;
        if (!otherFrame) {
            doc->OnCloseDocument(); // destroys this frame with the document
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    if (CDocument* doc = GetActiveDocument())
        doc->PreCloseFrame(this);
}

void CFrameWnd::PostNcDestroy()
{
    std::unique_ptr<CFrameWnd> self = std::move(m_pSelf); // deletes this frame when set
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    if (CView* view = GetActiveView())
        view->SetFocus();
}

void CFrameWnd::OnSize(UINT type, int, int)
{
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::RecalcLayout(bool)
{
    CRect client;
    GetClientRect(&client);
    for (CWnd* child : GetChildren())
        if (child->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST))
            child->MoveWindow(client, true);
}
