#pragma once
// The window of a design document: a child of the main frame whose menu is
// the design document's menu (129). Its client area is split in two rows:
// the design view (the template's view) above, the bill-of-materials view
// below; the document reaches them by position (first, second).
//
// The frame keeps the prompt of the design view's current edit mode, which
// the main frame shows in place of its idle prompt while this frame is
// active.

#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CSplitterWnd.h"

class CChildFrame : public CMDIChildWnd {
public:
    // The design document's resources (menu, strings).
    static constexpr UINT IDR_DESIGN_DOC = 129;

    CChildFrame();
    ~CChildFrame() override;

    // Keeps the prompt (a string id; 0 for none) and shows it in the status
    // bar at once.
    void SetPrompt(UINT promptId);
    UINT m_nPromptId = 0;

    CSplitterWnd m_wndSplitter;

protected:
    bool OnCreateClient(CCreateContext* context) override;
    // The view of the lower row.
    virtual CViewFactory BomViewClass() const;
};
