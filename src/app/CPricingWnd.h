#pragma once
// What the main frame asks of its pricing window, the one work window of the
// modes of pricing by linear metre and by reference: a child window of the
// frame that loads its configuration, opens a pricing file and, before it
// goes, asks the user about unsaved work. The frame makes at most one at a
// time; when the window is destroyed it tells the frame, which then returns
// to its idle mode.
//
// A form's hint panel is the form's own window and goes with it, so a new
// window never finds a hint of an earlier window to close: the frame keeps
// no first-hint flag for the window it makes.

#include "platform/framework/CMDIChildWnd.h"

#include <string>

class CMainFrame;

class CPricingWnd : public CMDIChildWnd {
public:
    // Makes the window: a visible child of the frame with a caption and a
    // system menu, an empty title and the default rectangle. When it is
    // made, the window takes this object over from self.
    bool CreateIn(CMainFrame& frame, std::unique_ptr<CPricingWnd>& self);

    // The configuration of the pricing form; false (after the window's own
    // message) when it cannot be loaded.
    virtual bool LoadConfig() { return true; }
    // Reads a pricing file into the window; false (after the window's own
    // message) when it cannot be read.
    virtual bool OpenFile(const std::wstring& path) = 0;
    // Asks about unsaved work; when the user agrees the window is destroyed
    // and the result is true.
    virtual bool CanClose() = 0;

protected:
    void OnDestroy() override;

private:
    CMainFrame* m_pFrame = nullptr;
};
