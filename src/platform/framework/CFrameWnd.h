#pragma once
// A frame window: the window around one or more views, with its title,
// menu, accelerators, control bars (tool bars, status bar) and the active
// view. Commands reach the active view (and through it the document) first,
// then the frame, then the application.
//
// Frames made by document templates and the program's main frame belong to
// their window: they are handed over with OwnSelf and deleted once the window
// is destroyed.

#include "platform/framework/CWnd.h"
#include "platform/framework/FrameworkIds.h"

#include <memory>
#include <string>

struct CCreateContext;
class CDocument;
class CView;

// The frame's title shows the active document's title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The default rectangle: the host places the window.
    static const CRect rectDefault;

    // Makes the frame from resource id: the first field of its string-table
    // entry is the title; the menu and the accelerators of that id are the
    // frame's when they exist. The context's views are made in the frame.
    virtual bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    // Makes the frame with a title, no resources.
    virtual bool CreateFrame(const std::wstring& title, DWORD style, const CRect& rect, CWnd* parent,
                             CCreateContext* context = nullptr);

    // The window owns this object from now on (self is this frame).
    void OwnSelf(std::unique_ptr<CFrameWnd> self);

    // --- views and documents --------------------------------------------------
    CView* GetActiveView() const;
    // Makes view the active view (null: none); with notify the views hear of
    // it (OnActivateView) and the view gets the focus.
    virtual void SetActiveView(CView* view, bool notify = true);
    // The active view's document.
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this one, or the active child of a
    // multiple-document frame.
    virtual CFrameWnd* GetActiveFrame();
    // Makes the context's view in this frame with this id.
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // The first update of the frame's views (OnInitialUpdate), then the frame
    // is shown and activated when makeVisible.
    void InitialUpdateFrame(CDocument* doc, bool makeVisible);
    // Shows the frame (SW_SHOW unless cmdShow says otherwise).
    virtual void ActivateFrame(int cmdShow = -1);

    // --- title ----------------------------------------------------------------
    const std::wstring& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::wstring& title) { m_strTitle = title; }
    // Renews the window's text from the title and the active document.
    virtual void OnUpdateFrameTitle(bool addToTitle);

    // The active view's route, then the frame's own handlers, then the
    // application's.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;

protected:
    // Makes the client area's windows: by default the context's view.
    virtual bool OnCreateClient(CCreateContext* context);
    int OnCreate() override;
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnSize(UINT type, int cx, int cy) override;

    // Places the view of a frame without bars over the client area.
    virtual void RecalcLayout(bool notify = true);

    std::wstring m_strTitle;
    UINT m_nIDResource = 0;

private:
    CWndRef m_activeView;
    CCreateContext* m_pCreateContext = nullptr; // during creation only
    std::unique_ptr<CFrameWnd> m_pSelf;
};
