#pragma once
// A child frame of a multiple-document frame: it lives in the frame's client
// window, shows a document's views (or, for the program's own child
// windows, whatever it makes in OnCreate) and brings its menu to the frame
// while it is active. Its commands are routed by the main frame while it is
// the active child.

#include "platform/framework/CFrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // parent: the multiple-document frame (the main window when null). The
    // menu of resource id, or the shared menu of the context's template,
    // becomes the child's menu.
    bool LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    // A child frame without resources (the program's own child windows).
    bool Create(const std::wstring& title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                const CRect& rect = rectDefault, CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);

    CMDIFrameWnd* GetMDIFrame() const;
    // The menu shown while this child is active; null: the frame's own.
    CMenu* GetSharedMenu() const { return m_pMenuShared; }
    void SetSharedMenu(CMenu* menu);

    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void MDIDestroy();

    // The activation passes from deactivateWnd to activateWnd; activate
    // tells whether this child gains it.
    virtual void OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd);

    // The frame passes its WM_COMMAND to the active child first, so that a
    // child's OnCommand sees every command; true when the child took it.
    bool ForwardCommand(WPARAM wParam, LPARAM lParam) { return OnCommand(wParam, lParam); }

    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(bool addToTitle) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    const wchar_t* GetFrameClassName() const override;

    CMenu* m_pMenuShared = nullptr;
};
