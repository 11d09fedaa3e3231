#pragma once
// A view: a child window that shows its document. It draws in OnDraw (for
// the screen and for printing), updates itself in OnUpdate when the document
// says so, and passes the commands it does not handle to its document.
//
// A view belongs to the window it is made in (its frame or a splitter): it is
// deleted after that window is destroyed. It leaves its document only when
// the view object itself goes, after the members of a derived view: a view's
// own objects that point into the document (a pseudo-run, a grid) never
// outlive the document, even when the view's leaving closes it.

#include "platform/core/CCmdUI.h"
#include "platform/core/CDocumentView.h"
#include "platform/framework/CWnd.h"

struct CCreateContext;
class CDC;
class CDocument;
class CFrameWnd;
class CObject;
class CPrintInfo;

class CView : public CWnd, public CDocumentView {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The nearest frame among the view's parents.
    CFrameWnd* GetParentFrame() const;

    // Makes the view's window as a child of parent with this id; the view
    // joins the context's document first, so that OnCreate finds it.
    virtual bool Create(CWnd* parent, UINT id, CCreateContext* context, const CRect& rect = CRect(),
                        DWORD style = WS_CHILD | WS_VISIBLE);
    using CWnd::Create;

    // --- drawing and updates --------------------------------------------------
    // Draws the view for the screen, a print or a preview.
    virtual void OnDraw(CDC* dc);
    // Sets up the context before OnDraw (mapping mode, origin); info is null
    // on the screen.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // Once, when the frame is first shown with its document: by default
    // OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed: by default the whole view is painted again.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The view became (activate) or stopped being the frame's active view.
    virtual void OnActivateView(bool activate, CView* activateView, CView* deactiveView);

    // --- printing -----------------------------------------------------------
    // Before a print or preview: set the page range in info and return
    // DoPreparePrinting(info). False cancels.
    virtual bool OnPreparePrinting(CPrintInfo* info);
    // The print dialog (not for a preview or a direct print); false when the
    // user cancelled.
    bool DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // One page: by default OnDraw.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    // The framework's print and preview commands (57607, 57609); views map
    // the command ids they use to them.
    void OnFilePrint();
    void OnFilePrintPreview();

    // The view's own handlers, then its document's.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;

protected:
    // Creation helpers of the view classes: joining the context's document
    // before the window is made, and leaving it again when that failed
    // (without closing the document).
    void JoinDocument(CCreateContext* context);
    void LeaveDocumentAfterFailure();

    void OnPaint() override;
    void OnDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;

private:
    // What the document asks of the view.
    CView* GetViewWindow() override { return this; }
    CCmdTarget* GetViewTarget() override { return this; }
    CDocument* GetViewDocument() const override { return m_pDocument; }
    void SetViewDocument(CDocument* doc) override { m_pDocument = doc; }
    CFrameWnd* GetViewFrame() const override { return GetParentFrame(); }
    void UpdateViewFrameTitle() override;
    void DestroyViewFrame() override;

    CDocument* m_pDocument = nullptr;
};
