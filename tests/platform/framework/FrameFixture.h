/*
 * Supplies a complete small program whose resources are built in code, so frame tests need no
 * resource file. The application answers requests for strings, menus, accelerators and tool bars
 * by id, and the main frame asks for them while it is being created. A document template can then
 * put the notes document into the split child frame, whose two views write to a shared log. The
 * application must exist before OpenTestMainFrame is called, and the tests depend on the order in
 * which bars, panes and views are made here.
 */
#pragma once
// A small program of frames for the tests: an application whose resources
// (menus, accelerators, tool bars, strings) are given here, a main frame
// with two tool bars and a status bar, and the notes document in child
// frames split into two rows.

#include "NotesDocument.h"

#include "platform/core/CCmdUI.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CSplitterWnd.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CToolBar.h"
#include "platform/resources/CAcceleratorTable.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CToolBarTemplate.h"
#include "platform/resources/TemplateStyles.h"

#include <map>
#include <string>

namespace frames {

constexpr UINT kMainFrame = 30200;
constexpr UINT kMainToolBar = 30201;
constexpr UINT kEditToolBar = 30202;
constexpr UINT ID_EDIT_BAR = 32872; // the edit bar's id and toggle command
constexpr UINT ID_MODE_SELECT = 32780;
constexpr UINT ID_MODE_DRAW = 32781;
constexpr UINT ID_STATUS_MODE = 513;

inline CMenuItemTemplate Item(std::uint16_t id, std::wstring text, std::uint16_t flags = 0)
{
    CMenuItemTemplate item;
    item.id = id;
    item.text = std::move(text);
    item.flags = flags;
    return item;
}

// A default item, with neither id nor text, stands for the separator line.
inline CMenuItemTemplate Separator()
{
    return CMenuItemTemplate();
}

// A popup carries no command id; it is reached by its position in the parent menu, as the tests do
// with GetSubMenu.
inline CMenuItemTemplate Popup(std::wstring text, std::vector<CMenuItemTemplate> items)
{
    CMenuItemTemplate popup;
    popup.popup = true;
    popup.text = std::move(text);
    popup.items = std::move(items);
    return popup;
}

class CFrameTestApp : public notes::CNotesApp {
public:
    CFrameTestApp()
    {
        // A newline splits a command's string in two: the part before it is the prompt for the
        // message pane, the part after it the tool tip. ID_FILE_NEW thus gives "Create a new
        // document" and "New".
        m_strings = {
            {kMainFrame, L"Notes"},
            {ID_FILE_NEW, L"Create a new document\nNew"},
            {ID_FILE_OPEN, L"Open a document\nOpen"},
            {ID_FILE_SAVE, L"Save the document\nSave"},
            {ID_MODE_SELECT, L"Select elements\nSelect"},
            {ID_MODE_DRAW, L"Draw a run\nDraw"},
            {AFX_IDS_IDLEMESSAGE, L"Ready"},
            {ID_INDICATOR_CAPS, L"CAP"},
            {ID_INDICATOR_NUM, L"NUM"},
            {ID_INDICATOR_SCRL, L"SCRL"},
        };
        // ID_FILE_OPEN is left without a handler here. The tests rely on that to see a disabled
        // button and a greyed menu item.
        MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
        MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    }

    // The strings given here win over the base application's, which still answers for the ids not
    // in the table.
    std::wstring LoadResourceString(UINT id) const override
    {
        auto it = m_strings.find(id);
        return it != m_strings.end() ? it->second : notes::CNotesApp::LoadResourceString(id);
    }

    bool LoadMenuResource(UINT id, CMenuTemplate& menu) const override
    {
        // The recent file item is a greyed placeholder: it stays while the list is empty and gives
        // way to the real entries when the popup opens with files in the list.
        if (id == kMainFrame) {
            menu.items = {Popup(L"&File", {Item(ID_FILE_NEW, L"&New"), Item(ID_FILE_OPEN, L"&Open"), Separator(),
                                           Item(ID_FILE_MRU_FILE1, L"Recent File", MF_GRAYED), Separator(),
                                           Item(ID_APP_EXIT, L"E&xit")}),
                          Popup(L"&View", {Item(ID_VIEW_TOOLBAR, L"&Toolbar"), Item(ID_VIEW_STATUS_BAR, L"&Status Bar"),
                                           Item(ID_EDIT_BAR, L"&Edit Bar")})};
            return true;
        }
        // This menu goes with the document template's id and replaces the main one while a
        // document's frame is active. Save is found here and not in the main menu.
        if (id == notes::kTemplateId) {
            menu.items = {Popup(L"&File", {Item(ID_FILE_NEW, L"&New"), Item(ID_FILE_SAVE, L"&Save"),
                                           Item(ID_FILE_CLOSE, L"&Close")}),
                          Popup(L"&Edit", {Item(ID_EDIT_UNDO, L"&Undo")})};
            return true;
        }
        return false;
    }

    bool LoadAcceleratorResource(UINT id, CAcceleratorTable& table) const override
    {
        if (id != kMainFrame)
            return false;
        // Commands are narrowed to the 16 bits that an entry holds. The Ctrl+C entry is there
        // without a handler, so a test can show that such a key is left to the focused window.
        table.entries = {{FVIRTKEY | FCONTROL, 'N', static_cast<std::uint16_t>(ID_FILE_NEW)},
                         {FVIRTKEY | FCONTROL, 'S', static_cast<std::uint16_t>(ID_FILE_SAVE)},
                         {FVIRTKEY | FCONTROL, 'C', 57634},
                         {FVIRTKEY, VK_F6, static_cast<std::uint16_t>(ID_NEXT_PANE)}};
        return true;
    }

    bool LoadToolBarResource(UINT id, CToolBarTemplate& toolBar) const override
    {
        if (id == kMainToolBar) {
            // A zero is a separator. It takes a place in the button list but no image in the
            // bitmap.
            toolBar.buttons = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_UNDO, ID_EDIT_REDO, 0, 32967};
            return true;
        }
        if (id == kEditToolBar) {
            toolBar.buttons = {ID_MODE_SELECT, ID_MODE_DRAW};
            return true;
        }
        return false;
    }

private:
    std::map<UINT, std::wstring> m_strings;
};

// The main frame: a tool bar at the top, an edit bar at the left and a
// status bar with the message pane, a mode pane and the key indicators.
class CTestMainFrame : public CMDIFrameWnd {
public:
    CToolBar m_wndToolBar;
    CToolBar m_wndEditBar;
    CStatusBar m_wndStatusBar;

    // Handlers a test adds.
    void Handle(UINT id, std::function<void()> handler) { MapCommand(id, std::move(handler)); }
    void HandleUpdate(UINT id, std::function<void(CCmdUI*)> handler) { MapUpdate(id, std::move(handler)); }

protected:
    // The base class goes first, and any step that fails returns -1, which makes the creation of
    // the frame fail. The edit bar is made after the status bar, and the saved bar state lists it
    // as Bar2, counting from zero.
    int OnCreate() override
    {
        if (CMDIFrameWnd::OnCreate() == -1)
            return -1;
        if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_wndToolBar.LoadToolBar(kMainToolBar))
            return -1;
        // The order sets the pane numbers that the tests use: 0 for messages, 1 for the mode, 2 to
        // 4 for the key indicators.
        if (!m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators({ID_SEPARATOR, ID_STATUS_MODE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                           ID_INDICATOR_SCRL}))
            return -1;
        if (!m_wndEditBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY, ID_EDIT_BAR) ||
            !m_wndEditBar.LoadToolBar(kEditToolBar))
            return -1;
        // Both bars and the frame first agree to docking on any side, and only then are the bars
        // docked. A test later moves the edit bar to the right on the strength of this.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndEditBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);
        DockControlBar(&m_wndEditBar, AFX_IDW_DOCKBAR_LEFT);
        // ID_EDIT_BAR is the bar's window id as well as the command, so the general handlers can
        // find the bar from the id alone.
        MapCommandEx(ID_EDIT_BAR, [this](UINT id) { return OnBarCheck(id); });
        MapUpdate(ID_EDIT_BAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
        return 0;
    }
};

// Makes the main frame and hands it to the application as its main window;
// null when it could not be made.
inline CTestMainFrame* OpenTestMainFrame(CWinApp& app)
{
    auto frame = std::make_unique<CTestMainFrame>();
    CTestMainFrame* main = frame.get();
    // On failure the unique pointer still owns the frame and deletes it on return. After success
    // the frame is given ownership of itself, and callers hold a plain pointer that ends with it.
    if (!main->LoadFrame(kMainFrame))
        return nullptr;
    main->OwnSelf(std::move(frame));
    app.m_pMainWnd = main;
    return main;
}

// The child frame of a notes document: the first view above the second.
class CSplitChildFrame : public CMDIChildWnd {
public:
    explicit CSplitChildFrame(notes::Log* log = nullptr) : m_log(log) {}
    CSplitterWnd m_wndSplitter;
    std::vector<UINT> m_commandsSeen; // every WM_COMMAND that reached the child

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The id is recorded before the base class acts, so a command is listed even when nothing
        // handles it.
        m_commandsSeen.push_back(LOWORD(wParam));
        return CMDIChildWnd::OnCommand(wParam, lParam);
    }

    bool OnCreateClient(CCreateContext* context) override
    {
        // The panes must exist before views are put into them, and the upper view is made first so
        // that it becomes the document's view 0. The 100 is the first row's starting height; the
        // second row takes what is left.
        return m_wndSplitter.CreateStatic(this, 2, 1) &&
               m_wndSplitter.CreateView(0, 0, [this] { return std::make_unique<notes::CNotesView>(m_log, L"top"); },
                                        CSize(640, 100), context) &&
               m_wndSplitter.CreateView(1, 0,
                                        [this] { return std::make_unique<notes::CNotesView>(m_log, L"bottom"); },
                                        CSize(0, 0), context);
    }

private:
    notes::Log* m_log;
};

} // namespace frames
