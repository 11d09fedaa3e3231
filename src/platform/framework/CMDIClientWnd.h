#pragma once
// The client window of a multiple-document frame: it holds the child frames
// and knows which one is active. Activating a child (by the program or, on
// the host, by the user) tells the child that lost and the child that gained
// the activation (WM_MDIACTIVATE) and lets the frame show the menu and title
// of the active child.

#include "platform/framework/CWnd.h"

#include <vector>

class CMDIChildWnd;
class CMDIFrameWnd;

class CMDIClientWnd : public CWnd {
public:
    CMDIClientWnd();
    ~CMDIClientWnd() override;

    bool Create(CMDIFrameWnd* frame);

    CMDIChildWnd* GetActive() const;
    // The child frames, oldest first.
    std::vector<CMDIChildWnd*> GetChildFrames() const;
    // Makes child the active child (null: none).
    void Activate(CMDIChildWnd* child);
    void Maximize(CMDIChildWnd* child);
    void Restore(CMDIChildWnd* child);
    bool IsMaximized(const CMDIChildWnd* child) const;
    // The next (or previous) child after the active one becomes active.
    void Next(bool forward);

    // For child frames: a child is made or goes.
    void ChildCreated(CMDIChildWnd* child);
    void ChildDestroyed(CMDIChildWnd* child);

protected:
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CMDIFrameWnd* m_pFrame = nullptr;
    std::vector<CWndRef> m_children; // in the order they were made
    std::vector<CWndRef> m_recent;   // most recently active last
    CWndRef m_active;
    bool m_bMaximized = false;       // children are shown maximised
};
