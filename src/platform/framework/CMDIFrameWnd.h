#pragma once
// The frame of a multiple-document program: its client window holds child
// frames (CMDIChildWnd), one of them active. Commands go to the active child
// (its view and document) first. The frame shows the active child's menu
// when it has one, else its own (SetMenu), and the active document's title
// after its own.

#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMDIClientWnd.h"

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The active child frame; maximized tells whether it is shown maximised.
    CMDIChildWnd* MDIGetActive(bool* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDINext();
    void MDIPrev();
    CMDIClientWnd& GetMDIClient() { return m_wndMDIClient; }

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    // The frame's own menu: shown while the active child brings none.
    bool SetMenu(CMenu* menu) override;
    CMenu* GetOwnMenu() const { return m_pMenuDefault; }
    // Shows the menu of the active child, or the frame's own.
    virtual void OnUpdateFrameMenu();
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;

    // The client tells the frame that another child became active.
    virtual void OnActiveChildChanged();

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnCreateClient(CCreateContext* context) override;
    const wchar_t* GetFrameClassName() const override;

    CMDIClientWnd m_wndMDIClient;
    CMenu* m_pMenuDefault = nullptr;
};
