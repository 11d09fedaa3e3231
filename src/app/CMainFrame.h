#pragma once
// The program's main window: a multiple-document frame with the menu bar,
// five tool bars and the status bar, holding the work windows. The program
// does one kind of work at a time, and the frame keeps it as its mode:
//
//   0 start   from its creation until the first switch
//   1 idle    nothing open
//   2 design  design documents (their child frames bring the document menu)
//   3 linear  the pricing-by-linear-metre window
//   4 ref     the pricing-by-reference window
//
// Every switch goes through the frame: it sets the menu of the mode, shows
// or hides the tool bars and buttons of the mode, and makes or closes the
// one pricing window. The frame also opens files by their extension, offers
// the open dialog for the three kinds of file, keeps its placement and its
// bars' layout in the settings file, opens the help at the page of the mode
// and the maker's web site.
//
// Three settings hide whole modes ([Database], on when exactly "1"): NoML
// pricing by linear metre, NoRF pricing by reference, No3D or NoPAVN graphic
// design; design is never hidden together with both pricing modes.

#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CToolBar.h"

#include <array>
#include <memory>
#include <string>

class CDocument;
class CPricingWnd;
class CProgramStarter;
class CQuillmarApp;

class CMainFrame : public CMDIFrameWnd {
public:
    enum Mode : int { kModeStart, kModeIdle, kModeDesign, kModeLinear, kModeRef };

    // Resources: the frame (menu, icon, accelerators, title), its tool bars,
    // the menus of the pricing modes and the status-bar picture.
    static constexpr UINT IDR_MAINFRAME = 128;
    static constexpr UINT IDR_EDITBAR = 133;
    static constexpr UINT IDR_ZOOMBAR = 190;
    static constexpr UINT IDR_LABELBAR = 191;
    static constexpr UINT IDR_VIEWBAR = 192;
    static constexpr UINT IDR_LINEAR_MENU = 249;
    static constexpr UINT IDR_REF_MENU = 251;
    static constexpr UINT IDI_STATUS = 330;
    // Bars (control id and toggle command) and their captions.
    static constexpr UINT ID_EDITBAR = 32872;
    static constexpr UINT ID_ZOOMBAR = 32873;
    static constexpr UINT ID_LABELBAR = 32993;
    static constexpr UINT ID_VIEWBAR = 33015;
    static constexpr UINT IDS_MAINBAR_CAPTION = 349;
    static constexpr UINT IDS_EDITBAR_CAPTION = 352;
    static constexpr UINT IDS_ZOOMBAR_CAPTION = 353;
    static constexpr UINT IDS_LABELBAR_CAPTION = 354;
    static constexpr UINT IDS_VIEWBAR_CAPTION = 355;
    // Status panes: the picture pane and the design view's pane.
    static constexpr UINT ID_PANE_PICTURE = 514;
    static constexpr UINT ID_PANE_DESIGN = 513;
    // Commands of the frame.
    static constexpr UINT ID_SHOW_CALC_ERRORS = 32949;
    static constexpr UINT ID_HELP_INDEX = 32967;
    static constexpr UINT ID_TUTORIAL = 32970;
    static constexpr UINT ID_HELP_SOS = 32889;
    static constexpr UINT ID_WEB_SITE = 32969;
    static constexpr UINT ID_LIGHTING_CALC = 33031;
    static constexpr UINT ID_LIGHTING_GUIDE = 33032;
    // Messages that the pricing windows are not available yet.
    static constexpr UINT IDS_NO_LINEAR_WND = 701;
    static constexpr UINT IDS_NO_REF_WND = 702;
    // The window's rectangle at the first start, with no placement saved: four
    // fifths of the screen, centred (never smaller than the framework's).
    static CRect FirstNormalRect(const CSize& screen);
    // How the start-up shows the frame once it is built: SW_SHOWMAXIMIZED
    // when the placement restored was maximised, else SW_SHOW.
    int InitialShowCommand() const { return m_nShowCommand; }
    // Whether designs open here: the settings can leave them out.
    bool IsDesignAvailable() const { return !m_bNo3D; }

    // Where the frame keeps its layout in the settings file.
    static constexpr const wchar_t* kLayoutSection = L"Application Layout";
    static constexpr const wchar_t* kBarStateName = L"ToolBar";
    // The web site when [Language] Web does not name one.
    static constexpr const wchar_t* kDefaultWebSite = L"https://www.quillmar.example/";

    explicit CMainFrame(CProgramStarter* starter = nullptr);
    ~CMainFrame() override;

    // --- modes ----------------------------------------------------------------
    int GetMode() const { return m_nMode; }
    // To mode 1: the extra tool bars remember whether they were shown and
    // hide, the design pane empties, Undo and Redo hide.
    bool EnterIdleMode();
    // To mode 2, from mode 0 or 1 only: the remembered bars and Undo and
    // Redo show.
    void EnterDesignMode();
    // To mode 3 (from mode 1, or from mode 0 through the idle mode): the
    // linear menu and the linear window, which loads its configuration and
    // opens the file when a path is given. False only when the file could
    // not be read; the frame then leaves the mode again, as after a failed
    // creation or configuration.
    bool CreateLinearWnd(const std::wstring* path);
    // Back to mode 1 when the linear window agrees to close; false when the
    // frame is not in mode 3 or the window refuses.
    bool LeaveLinearMode();
    // As CreateLinearWnd for mode 4, with the reference menu trimmed to what
    // [Ref] GDE and GDC allow and the lighting buttons shown likewise.
    bool CreateRefWnd(const std::wstring* path);
    bool LeaveRefMode();

    // --- files ----------------------------------------------------------------
    // File New of the mode: in modes 0 and 1 the choice of the kind of work;
    // in mode 2 a new design document asking for its model; in modes 3 and 4
    // a fresh pricing window in place of the current one.
    void OnFileNew();
    // With an empty path the open dialog (the chosen file comes back here
    // through the application); else the file is opened by its extension.
    // Returns the design document opened, else null; a pricing file opened,
    // and a switch the user cancelled, empty the path.
    CDocument* OnFileOpen(std::wstring& path);
    // The open dialog's filter for a mode, each kind unless hidden: the
    // design item (filterName "|*.run|"), then the reference and linear
    // items in the order of the mode, then "All files". The linear and
    // reference items are named after their kind of work (linearName
    // " (*.lin)", referenceName " (*.ref)"); an empty name gives the design
    // item's name with its pattern. In mode 1 the design item lists every
    // kind not hidden instead. defaultExt receives the default extension.
    static std::wstring BuildOpenFilter(int mode, const std::wstring& filterName, const std::wstring& linearName,
                                        const std::wstring& referenceName, const std::wstring& allFiles,
                                        bool noDesign, bool noRef, bool noLinear, std::wstring& defaultExt);
    // The extension of a path as the opener compares it: its last four
    // characters upper-cased, empty for a path of four characters or fewer.
    static std::wstring OpenerExtension(const std::wstring& path);

    // --- help and web site ------------------------------------------------------
    // The help page suffix of a command in a mode ("::/INDEX_2.htm"; empty
    // for the start page).
    static std::wstring HelpPage(UINT command, int mode);
    // Opens [Language] Web with the desktop's opener, failing that with a
    // web browser (x-www-browser, firefox), the address as the program's one
    // argument. Only an http or https address is opened. False when it was
    // refused or nothing could be started.
    bool OpenWebSite();
    // Whether an address may be handed to the browser.
    static bool IsWebAddress(const std::wstring& address);

    // --- the pricing windows ------------------------------------------------------
    // The window tells the frame that it is being destroyed.
    void PricingWndDestroyed(CPricingWnd* wnd);

    // --- members ----------------------------------------------------------------
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndEditBar;
    CToolBar m_wndZoomBar;
    CToolBar m_wndLabelBar;
    CToolBar m_wndViewBar;
    bool m_bHasStatusIcon = false;
    // Whether the edit, zoom, label and view bars (in this order) were shown
    // when the frame last entered the idle mode.
    std::array<bool, 4> m_bBarShown{};
    CMenu m_menu; // the frame's own menu of the idle, linear or reference mode
    int m_nMode = kModeStart;
    bool m_bNoML = false;
    bool m_bNoRF = false;
    bool m_bNo3D = false;
    int m_nShowCommand = SW_SHOW;
    CPricingWnd* m_pLinearWnd = nullptr;
    CPricingWnd* m_pRefWnd = nullptr;

    // The tool tips of Undo and Redo name the action of the active design
    // document's history; every other tool has its command's tip.
    bool OnToolTipText(TOOLTIPTEXT* tip) override;
    // The idle prompt gives way to the prompt the active design window
    // keeps.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam) override;
    // In the pricing modes the pricing window names its project in the
    // title; a change of the active child (a hidden document's frame going
    // late) leaves it.
    void OnUpdateFrameTitle(bool addToTitle) override;

protected:
    int OnCreate() override;
    void OnClose() override;

    // The pricing windows of the two modes: the linear window; none yet for
    // the reference mode, which the frame reports as a window that could
    // not be made.
    virtual std::unique_ptr<CPricingWnd> NewLinearWnd();
    virtual std::unique_ptr<CPricingWnd> NewRefWnd();
    // The choice of the kind of new work (CNewDocKindDlg) among those not
    // hidden and whose window exists: 10 pricing by linear metre, 20 pricing
    // by reference, 30 graphic design, anything else nothing.
    virtual int ChooseNewDocKind();

private:
    CQuillmarApp* App() const;
    void ReadFeatureFlags();
    // The bars and their places, laid out once at the end.
    bool CreateBars();
    bool CreateToolBar(CToolBar& bar, UINT resourceId, UINT controlId, DWORD side);
    bool CreateStatusBar();
    // Whether the bar itself is shown (whether or not the frame is).
    static bool IsBarShown(const CControlBar& bar);
    // The extra bars in the order of m_bBarShown.
    std::array<CToolBar*, 4> ExtraBars();
    CToolBar* ExtraBar(UINT controlId);
    void ShowExtraBars(bool onlyRemembered);
    void HideExtraBars();
    // Replaces the frame's own menu by menu id; false when it cannot be
    // loaded (the idle menu takes its place). ShowFrameMenu shows it and
    // hands it to the language object.
    bool LoadFrameMenu(UINT menuId);
    void ShowFrameMenu();
    // Pricing windows come from the idle mode only; from the start mode the
    // frame first goes there.
    bool ReachIdleMode();
    // The lighting buttons that [Ref] GDE and GDC allow; the reference menu
    // keeps only the CSV export and the lighting items allowed (no lighting
    // popup when neither is).
    void ShowLightingTools(bool calculation, bool guide, bool refMenu);
    // Makes the pricing window of the mode into slot (without one, the
    // message that it is not available), loads its configuration when asked
    // and opens the file given; the frame is then in that mode, or leaves it
    // again when any of it failed. False only when the file could not be read.
    bool OpenPricingMode(int mode, CPricingWnd*& slot, std::unique_ptr<CPricingWnd> wnd, UINT unavailableMessage,
                         bool loadConfig, const std::wstring* path);
    bool LeavePricingMode(int mode, CPricingWnd*& slot);
    int DesignDocumentCount() const;
    // When one design document is open: its menu is handed to the language
    // object, its child frame maximised and the catalogue popup filled.
    void SetUpFirstDocument();
    void ShowOpenDialog();
    void ShowHelp(UINT command);
    void OnToggleBar(UINT id);
    void OnUpdateToggleBar(CCmdUI* ui);
    void OnShowCalcErrors();
    void RestoreWindowPlacement();
    void SaveWindowPlacement();

    CProgramStarter* m_pStarter;
};
