#pragma once
// The window of a design document: a child of the main frame whose menu is
// the design document's menu (129). Its client area is split in two rows:
// the design view (the template's view) above, the bill-of-materials view
// below; the document reaches them by position (first, second).
//
// The frame keeps the design view's share of the height when it is resized
// (once the view's first layout has set the split), hands the design view
// its commands while the bill-of-materials view has the focus (and asks the
// design view for the states of the document's commands meanwhile) and keeps the
// prompt of the design view's current edit mode, which the main frame shows
// in place of its idle prompt while this frame is active. The bill's export
// commands and the article commands come to the frame after the views and
// the document.

#include "bom/CArticleCommands.h"
#include "bom/CBomExportCommands.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CSplitterWnd.h"

class CChildFrame : public CMDIChildWnd {
public:
    // The design document's resources (menu, strings).
    static constexpr UINT IDR_DESIGN_DOC = 129;
    // The Options command.
    static constexpr UINT ID_OPTIONS = 32772;

    CChildFrame();
    ~CChildFrame() override;

    // Keeps the prompt (a string id; 0 for none) and shows it in the status
    // bar at once.
    void SetPrompt(UINT promptId);
    UINT m_nPromptId = 0;

    CSplitterWnd m_wndSplitter;
    // Set by the design view's first layout, once the rows have their
    // first heights.
    bool m_bSplitterReady = false;
    // The design view's share of the rows' height, as the first layout or
    // the user's last drag left it; a frame squeezed too small to show both
    // rows does not change it.
    double m_dDesignShare = 0.7;

    // Whether a command of the design view goes to it even while the
    // bill-of-materials view is the active view.
    static bool IsDesignViewCommand(UINT id);

    // Activation: the current run tells the property window about itself,
    // the design view shows its edit mode's cursor and prompt, and the
    // status bar the last prompt.
    void OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd) override;

    // After the route of the active view: the export and article commands
    // of the document, and, while the bill-of-materials view is active, the
    // states of the design document's commands, as from the design view.
    bool OnCmdMsg(UINT id, int code, CCmdUI* pUI, bool probeOnly) override;

protected:
    bool OnCreateClient(CCreateContext* context) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The view of the lower row.
    virtual CViewFactory BomViewClass() const;
    // The Options sheet with the design pages.
    virtual void OnOptions();

private:
    CBomExportCommands m_exports;
    CArticleCommands m_articles;
};
