/*
 * Ties a child window to a document. The view joins the document before its window is made and
 * leaves it in the destructor, so the link outlasts the window. Painting and, by default, printing
 * end in OnDraw; commands the window does not take go on to the document. Gaining focus and being
 * destroyed keep the frame's active view in step.
 */
#include "platform/framework/CView.h"

#include "platform/framework/CCreateContext.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CPaintDC.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CPrintJob.h"
#include "platform/framework/FramePartKind.h"

CView::CView()
{
    // The lambda calls the virtual method when the message arrives, so a derived view's
    // OnInitialUpdate runs although the mapping is made in the base constructor.
    MapMessage(WM_INITIALUPDATE, [this](WPARAM, LPARAM) -> LRESULT {
        OnInitialUpdate();
        return 0;
    });
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this); // may close the document
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(wnd))
            return frame;
    return nullptr;
}

void CView::UpdateViewFrameTitle()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnUpdateFrameTitle(true);
}

void CView::DestroyViewFrame()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->DestroyWindow();
}

void CView::JoinDocument(CCreateContext* context)
{
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
}

void CView::LeaveDocumentAfterFailure()
{
    if (!m_pDocument)
        return;
    // Leaving must not close the document the frame is still making.
    CDocument* doc = m_pDocument;
    const bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false;
    doc->RemoveView(this);
    // Puts back the setting found before, which may have been false, rather than forcing it to
    // true.
    doc->m_bAutoDelete = autoDelete;
}

bool CView::Create(CWnd* parent, UINT id, CCreateContext* context, const CRect& rect, DWORD style)
{
    JoinDocument(context);
    if (CWnd::Create(AFX_WNDVIEW, std::wstring(), style | WS_CHILD, rect, parent, id))
        return true;
    LeaveDocumentAfterFailure();
    return false;
}

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // With a maximum page of 0xFFFF only page 1 gets true and page 2 already gets false. A view
    // that finds its end while printing must override this and set the flag itself. With any other
    // maximum the flag stays true for every page.
    if (info)
        info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(true);
}

void CView::OnActivateView(bool activate, CView* activateView, CView*)
{
    // The focus test and the active-view test in OnSetFocus keep the two from calling each other
    // endlessly: SetFocus leads to OnSetFocus, which may lead to SetActiveView and back here.
    if (activate && activateView == this && HasWindow() && GetFocus() != this)
        SetFocus();
}

bool CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

bool CView::DoPreparePrinting(CPrintInfo* info)
{
    return CPrintJob::PrepareSettings(*info);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnFilePrint()
{
    CPrintJob::Print(*this, false);
}

void CView::OnFilePrintPreview()
{
    CPrintJob::Print(*this, true);
}

bool CView::OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly)
{
    if (CWnd::OnCmdMsg(id, code, pUI, probeOnly))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, pUI, probeOnly);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

// Clears the frame's active view when it is this one, so that the frame does not go on using a
// view without a window.
void CView::OnDestroy()
{
    // The view stays with its document until the view object goes (see the
    // destructor): a derived view's members, which may point into the
    // document, are gone by then.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, false);
}

void CView::OnSetFocus(CWnd*)
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this, true);
}
