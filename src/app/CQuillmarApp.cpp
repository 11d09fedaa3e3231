/*
 * Runs the application from start to exit. InitInstance claims the running copy, sets up folders,
 * settings, language and catalogues, then makes the document template and the main frame, and
 * finally opens the command-line file or a new design. Much of this order is fixed, because later
 * steps read paths and texts that earlier ones set. After that the object mostly passes commands
 * on to the main frame and keeps the current catalogue number in step with the settings and the
 * menu. ExitInstance takes the started state down again and commits an open settings batch.
 */
#include "app/CQuillmarApp.h"

#include "services/CCatalogueNames.h"
#include "services/CCatalogueTexts.h"
#include "app/CatalogueMenu.h"
#include "app/CEditModeView.h"
#include "services/CLanguageMapping.h"
#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CMainFrame.h"
#include "app/CModelDlg.h"
#include "app/CPriceCoefDlg.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarDocManager.h"
#include "services/DbfErrorMessage.h"
#include "services/DbfOpen.h"
#include "app/NewFromModel.h"
#include "bom/CGridControl.h"
#include "document/CPavinDoc.h"
#include "document/CPriceCoefWindow.h"
#include "document/CPropWindowLink.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/CStatusBar.h"
#include "platform/framework/CView.h"
#include "platform/core/FrameworkText.h"
#include "platform/profile/CProfileWriteBatch.h"
#include "platform/resources/CResourceRegistry.h"
#include "pricing/shared/CArticleImportStaging.h"
#include "view/CCalcErrorDlg.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"

#include <chrono>
#include <filesystem>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <thread>

namespace {

// The messages of a data folder that cannot be written and of a running
// copy that cannot be checked for; shown before any language is loaded.
constexpr const wchar_t* kDataFolderNotWritable =
    L"Quillmar cannot write in its data folder \"%1\" (%2).\n\nIts settings and temporary files go there: make "
    L"the folder writable, or point XDG_DATA_HOME at a folder that is, and start Quillmar again.";
constexpr const wchar_t* kNoInstanceCheck =
    L"Quillmar cannot check for a running copy of itself in its data folder \"%1\".";

} // namespace

CQuillmarApp::CQuillmarApp() : CDesignWinApp(L"Quillmar"), m_csResources(CResourceRegistry::Program().Mutex())
{
    for (int colour = 0; colour < kElementColourCount; ++colour)
        m_clrElement[static_cast<std::size_t>(colour)] = DefaultElementColor(colour);
    m_fZoom = {0.1, 0.1, 0.9};
    m_fMove = {0.2, 0.2, 0.2, 0.2};
    // The handler only passes reports to m_dbfReports; the first idle pass in OnIdle tells that
    // object when the user's action has ended.
    m_code4.SetHandler([this](const qlm::CDbfErrorReport& report) { m_dbfReports.Report(report); });
    MapCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    MapCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    MapCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    MapCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    for (int index = 0; index < CCatalogueNames::kCount; ++index) {
        const UINT id = GetCatalogueCommand(index);
        // The id is captured by value because the handlers run long after the loop has finished.
        MapCommand(id, [this, id] { SelectCatalogue(id); });
        MapUpdate(id, [this](CCmdUI* pCmdUI) { OnUpdateCatalogue(pCmdUI); });
    }
}

CQuillmarApp::~CQuillmarApp()
{
    // A start-up that never reached ExitInstance leaves no box of this
    // application with the language object.
    theLanguageUi.SetMessageDialogRunner(nullptr);
    theLanguageUi.SetShellMessageBoxes(nullptr);
}

void CQuillmarApp::ShowDbfReport(const qlm::CDbfErrorReport& report)
{
    theLanguageUi.MessageBox(DbfErrorMessage(report), MB_OK | MB_ICONSTOP);
}

// Null before the application object exists or when it is of another class, so callers have to
// test the result.
CQuillmarApp* CQuillmarApp::Get()
{
    return dynamic_cast<CQuillmarApp*>(AfxGetApp());
}

CMainFrame* CQuillmarApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// --- start-up ---------------------------------------------------------------------------

bool CQuillmarApp::InitInstance()
{
    // Set before the first step that can fail, because a failed table probe may have to show its
    // message long before the main frame exists.
    theLanguageUi.SetMessageDialogRunner(&m_messageBoxes);
    theLanguageUi.SetShellMessageBoxes(&m_frameworkBoxes);
    // A refused start leaves here with m_bStarted still false, so the clean-up block in
    // ExitInstance is skipped.
    if (!ClaimRunningCopy())
        return false;
    m_bStarted = true;
    BeginWaitCursor();

    // Folders and settings.
    InitFromEnvironment();
    if (!GetProgramPath().empty())
        m_strAppDir = qlm::FolderPart(GetProgramPath());
    MakeDataFolder();
    // The path has to be known before CAppSettings::Read and the other setting readers below; the
    // data folder is made just before for the same reason.
    CSettingsFile::SetPath(SettingsPath());
    m_strProfileName = SettingsPath();
    ReadCatalogueFolders(*this);
    if (!ProbeArticleTable()) {
        EndWaitCursor();
        return false; // the engine has told why
    }
    ShowSplash();
    CAppSettings::Read();
    m_bShowCalcErrors = 1;

    // The language patches every text of the program; the catalogue lists
    // take their labels from it.
    ReadLanguageId(m_strDbfDir);
    CLanguageMapping mapping(*this);
    mapping.Load(m_strLanguageId);
    CWinApp::SetAppName(m_strAppName);
    m_strHelpFilePath = m_strAppDir + LoadResourceString(IDS_HELP_FILE);
    CCatalogueLists::Read(m_code4, *this, CLoadedCatalogueTexts(mapping, Resources()), *this, m_strLanguageId,
                          m_strAppName);
    CElementPictures::Load(Resources());
    CGridControl::RegisterGridControlClass();

    // Documents and the main frame.
    LoadStdProfileSettings(5);
    SetDocManager(std::make_unique<CQuillmarDocManager>());
    // This template has index 0 in the new document manager, and ShowIdleFrame looks it up by that
    // index. Another template added before it would break the numbering of new designs.
    AddDocTemplate(std::make_unique<CMultiDocTemplate>(IDR_DESIGN_DOC, CreateObjectOf<CPavinDoc>(),
                                                       CreateObjectOf<CChildFrame>(),
                                                       CreateObjectOf<CPavinView>()));
    if (!MakeMainFrame()) {
        EndWaitCursor();
        return false;
    }
    ShowIdleFrame();
    // The splash goes after kSplashTime without holding up the start: the handler destroys it and
    // then kills its own timer, so it fires once. A splash already closed by a key or click does
    // no harm, since DestroySplash then returns at once.
    if (m_splash.HasWindow() && m_pMainWnd->SetTimer(kSplashTimer, kSplashTime, [this](UINT_PTR id) {
            DestroySplash();
            if (m_pMainWnd)
                m_pMainWnd->KillTimer(id);
        }) == 0) {
        // SetTimer returned 0, so there is no timer: the start waits here instead, and the splash
        // still goes after the same time.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSplashTime));
        DestroySplash();
    }
    EndWaitCursor();

    bool opened = false;
    OpenCommandLineFile(opened);
    m_pMainWnd->DragAcceptFiles();
    // Whatever the start-up left open begins as unmodified, so closing it untouched does not ask
    // to save.
    if (CMDIChildWnd* child = GetMainFrame()->MDIGetActive())
        if (CDocument* doc = child->GetActiveDocument())
            doc->SetModifiedFlag(false);
    if (!opened)
        GetMainFrame()->OnFileNew();
    return true;
}

// True only for the first copy. A claim that failed shows a message; any other result, such as a
// copy already running, ends this start without one.
bool CQuillmarApp::ClaimRunningCopy()
{
    // The mark of the running copy lives in the data folder.
    const std::wstring dataDir = DataFolder();
    CHost& host = AfxGetHost();
    // Talks to the host's dialogs directly, because neither the language nor the main frame is
    // available yet.
    auto stop = [&host](std::wstring text) {
        CMessageBoxRequest request;
        request.text = std::move(text);
        request.caption = L"Quillmar";
        request.type = MB_OK | MB_ICONSTOP;
        host.Dialogs().MessageBox(request);
    };
    std::wstring reason;
    if (!MakeWritableFolder(dataDir, reason)) {
        std::wstring text = kDataFolderNotWritable;
        qlm::ReplaceAll(text, L"%1", dataDir);
        qlm::ReplaceAll(text, L"%2", reason);
        stop(std::move(text));
        return false;
    }
    // The claim comes after the folder check because it needs a folder it can write in.
    // RaiseMainWindow goes along as the callback that brings this copy to the front.
    const CHost::InstanceClaim claim = host.ClaimInstance(kInstanceName, dataDir, [this] { RaiseMainWindow(); });
    if (claim == CHost::InstanceClaim::failed) {
        std::wstring text = kNoInstanceCheck;
        qlm::ReplaceAll(text, L"%1", dataDir);
        stop(std::move(text));
    }
    return claim == CHost::InstanceClaim::first;
}

void CQuillmarApp::RaiseMainWindow()
{
    // The callback is registered before the main frame is made, so it can arrive while there is no
    // window to raise.
    if (!m_pMainWnd || !m_pMainWnd->HasWindow())
        return;
    // Restored first, since bringing an iconic window to the foreground would not open it.
    if (m_pMainWnd->IsIconic())
        m_pMainWnd->ShowWindow(SW_RESTORE);
    m_pMainWnd->SetForegroundWindow();
}

bool CQuillmarApp::ProbeArticleTable()
{
    // An article import killed while it replaced the table and its index
    // is finished first, so that the two belong together.
    CArticleImportStaging::Recover(m_strPartnumDir);
    qlm::CDbfTable* table = OpenTableChecked(m_code4, m_strPartnumDir + L"ARTICLE.DBU");
    if (!table)
        return false;
    // The probe only proves that the table can be opened; it is closed again so that later users
    // open it themselves.
    m_code4.Close(table);
    return true;
}

void CQuillmarApp::ShowSplash()
{
    m_splash.SetPictureFolder(m_strAppDir);
    // The splash is optional: without it the start goes on and the scale factors keep their
    // values.
    if (!m_splash.Create(CSplashDlg::IDD, nullptr))
        return;
    m_fScaleX = m_splash.m_fScaleX;
    m_fScaleY = m_splash.m_fScaleY;
    // Only the stacking order changes; the flags make the zero position and size ignored.
    m_splash.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CQuillmarApp::DestroySplash()
{
    // Makes repeated calls harmless: the timer, a key or click, the waiting fallback and
    // ExitInstance can each get here.
    if (!m_splash.HasWindow())
        return;
    m_splash.DestroyWindow();
    // Repaints at once the part of the main window that the splash covered.
    if (m_pMainWnd && m_pMainWnd->HasWindow())
        m_pMainWnd->UpdateWindow();
}

bool CQuillmarApp::MakeMainFrame()
{
    auto frame = std::make_unique<CMainFrame>();
    CMainFrame* main = frame.get();
    // On failure the local pointer still owns the frame and deletes it on return, and m_pMainWnd
    // stays unset.
    if (!main->LoadFrame(CMainFrame::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return false;
    // From here the frame owns itself; the plain pointer taken above stays valid because only the
    // ownership moves.
    main->OwnSelf(std::move(frame));
    m_pMainWnd = main;
    return true;
}

void CQuillmarApp::ShowIdleFrame()
{
    CMainFrame* main = GetMainFrame();
    // New designs are numbered from 2 on: number 1 has always gone to a
    // design of the start-up itself (once made from the model and closed
    // again unseen).
    if (auto* design = dynamic_cast<CMultiDocTemplate*>(GetDocManager()->GetTemplate(0)))
        design->SkipUntitledNumber();
    // Opening the model at that start took it out of the recent-file list,
    // where it never stays.
    const std::wstring model = DefaultModelPath(m_strAppDir);
    // Walks from the end so that removing an entry shifts only those already looked at: when entry
    // 3 of 5 goes, the old entry 4 moves into its place and has been compared before.
    if (CRecentFileList* recent = GetRecentFileList(); recent && !model.empty() && main->IsDesignAvailable())
        for (int i = recent->GetCount() - 1; i >= 0; --i)
            if ((*recent)[i] == model)
                recent->Remove(i);
    // The catalogue pop-up belongs to the design menu, which is filled with
    // the first design; the current catalogue is settled now.
    SelectCurrentCatalogueMenu();
    // The start mode ends in the idle mode, with the idle menu.
    SetIdleUpdate();
    // Shown only now, after the switch to the idle mode, so the window does not first appear with
    // the start mode's menu.
    main->ShowWindow(main->InitialShowCommand());
    main->UpdateWindow();
}

void CQuillmarApp::OpenCommandLineFile(bool& opened)
{
    if (m_strCmdLine.empty())
        return;
    std::wstring path = m_strCmdLine;
    // OnFileOpen may change the path it is given, which is why a copy is passed and then looked at
    // again.
    CDocument* doc = GetMainFrame()->OnFileOpen(path);
    // A path that comes back empty counts as dealt with even without a document. Only a null
    // document with a path still set leaves opened false, and InitInstance then starts a new
    // design.
    opened = doc != nullptr || path.empty();
}

int CQuillmarApp::ExitInstance()
{
    DestroySplash();
    theLanguageUi.SetMessageDialogRunner(nullptr);
    theLanguageUi.SetShellMessageBoxes(nullptr);
    // Entered only after a start that got past the running-copy check; the flag is cleared at the
    // end so that a second call does not repeat it.
    if (m_bStarted) {
        m_code4.CloseAll();
        m_arrDimUnits.clear();
        m_arrRanges.clear();
        m_arrLanguages.clear();
        m_arrDevices.clear();
        CElementPictures::Clear();
        m_bStarted = false;
    }
    const int code = CWinApp::ExitInstance();
    // Comes after the base class's exit so that an open batch is still there for settings written
    // during that step.
    EndSettingsBatch();
    return code;
}

void CQuillmarApp::BeginSettingsBatch()
{
    // Batches do not nest: a second begin keeps the open one, so after two begins a single end
    // commits everything. Without a profile name none is opened.
    if (!m_pSettingsBatch && !m_strProfileName.empty())
        m_pSettingsBatch = std::make_unique<qlm::CProfileWriteBatch>(m_strProfileName);
}

void CQuillmarApp::EndSettingsBatch()
{
    // Settings writes fail quietly, as each single write does.
    if (m_pSettingsBatch)
        m_pSettingsBatch->Commit();
    // Dropped whether or not the commit succeeded, so the next begin starts a fresh batch. An end
    // without a begin does nothing.
    m_pSettingsBatch.reset();
}

// --- messages ----------------------------------------------------------------------------

bool CQuillmarApp::PreTranslateMessage(MSG* msg)
{
    if (m_splash.HasWindow()) {
        switch (msg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            DestroySplash();
            // False lets the key or click go on to its window. The Escape and F1 handling below is
            // skipped for this one message.
            return false;
        default:
            break;
        }
    }
    // Escape is not used up here: it goes on to the base class after the view's mode has been
    // cancelled.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        CancelDesignViewMode();
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        if (m_pMainWnd && m_pMainWnd->HasWindow())
            m_pMainWnd->PostMessage(WM_COMMAND, CMainFrame::ID_HELP_INDEX);
        return true;
    }
    return CWinApp::PreTranslateMessage(msg);
}

// Acts only when the document's first view is also the active one; a further view of the same
// document keeps its mode. Each step of the chain may be null, and a null ends it quietly.
void CQuillmarApp::CancelDesignViewMode()
{
    CMainFrame* main = GetMainFrame();
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CView* first = doc ? doc->GetView(0) : nullptr;
    if (first && first == child->GetActiveView())
        if (auto* view = dynamic_cast<CEditModeView*>(first))
            view->CancelMode();
}

bool CQuillmarApp::OnIdle(long count)
{
    // A count of 0 marks the first idle pass after messages were handled, which is taken as the
    // end of the user's action.
    if (count == 0)
        m_dbfReports.ActionEnded();
    // SetIdleUpdate asks for this once: the flag is cleared after the idle text is shown, and
    // stays set for a later pass while there is no main window.
    if (count == 0 && m_bIdleUpdate && m_pMainWnd && m_pMainWnd->HasWindow()) {
        m_pMainWnd->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        m_bIdleUpdate = 0;
    }
    return CWinApp::OnIdle(count);
}

// --- settings ------------------------------------------------------------------------------

std::wstring CQuillmarApp::GetSetting(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& defaultValue) const
{
    return CSettingsFile::GetSetting(section, key, defaultValue);
}

void CQuillmarApp::WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value)
{
    CSettingsFile::WriteSetting(section, key, value);
}

// --- catalogues -----------------------------------------------------------------------------

std::wstring CQuillmarApp::GetCatalogueName(int number, bool alternative)
{
    // Any number below 1 stands for the current catalogue: with CurrentCat stored as 3, a call
    // with 0 reads the names of catalogue 3.
    if (number < 1)
        number = GetSettingInt(L"Database", L"CurrentCat", 0);
    std::optional<std::wstring> name = CCatalogueNames(m_code4, m_strPartnumDir).Read(number, alternative);
    if (!name)
        return {}; // no table: no default names either
    // Only the main names of the first four catalogues have a default text: an empty name gives a
    // text with the number 3 filled in for catalogue 3, but stays empty for catalogue 5.
    if (name->empty() && !alternative && number <= 4) {
        std::wstring text = LoadResourceString(IDS_DEFAULT_CATALOGUE);
        CLanguageUi::FormatMessageD(text, number);
        return text;
    }
    return std::move(*name);
}

void CQuillmarApp::SetCatalogueNames(const std::array<std::wstring, 30>& names, const std::array<int, 15>& numbers,
                                     bool withAlternative)
{
    CCatalogueNames(m_code4, m_strPartnumDir).Write(names, numbers, withAlternative);
}

void CQuillmarApp::SetCurrentCatalogue(int number)
{
    // Numbers outside 1 to kCount are ignored, and the current catalogue stays as it was.
    if (number < 1 || number > CCatalogueNames::kCount)
        return;
    m_nCurrentCat = number;
    // Stored at once, because GetCatalogueName with a number below 1 reads the setting and not
    // m_nCurrentCat.
    WriteSettingInt(L"Database", L"CurrentCat", number);
}

UINT CQuillmarApp::GetCatalogueCommand(int index)
{
    return CatalogueCommand(index);
}

void CQuillmarApp::RebuildCatalogueMenu()
{
    // Without the design menu there is nothing to fill, but the current
    // catalogue is still taken from the settings.
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    CMenu* popup = frame ? FindCataloguePopup(frame->GetMenu()) : nullptr;
    const bool justOne = GetSetting(L"Database", L"JustOneCat", L"no") == L"yes";
    const int stored = GetSettingInt(L"Database", L"CurrentCat", 1);
    const int current = RebuildCataloguePopup(
        popup, [this](int number) { return GetCatalogueName(number, false); }, justOne, stored);
    // A result of 0 leaves m_nCurrentCat alone; SelectCurrentCatalogueMenu relies on this to see
    // that no catalogue was settled.
    if (current != 0)
        m_nCurrentCat = current;
    // A popup is found only through a frame, so frame cannot be null here.
    if (popup)
        frame->DrawMenuBar();
}

void CQuillmarApp::SelectCurrentCatalogueMenu()
{
    // Zeroed first so that a rebuild that settles nothing can be told from one that does;
    // catalogue 1 is then made current and stored.
    m_nCurrentCat = 0;
    RebuildCatalogueMenu();
    if (m_nCurrentCat == 0)
        SetCurrentCatalogue(1);
}

void CQuillmarApp::SelectCatalogue(UINT id)
{
    SetCurrentCatalogue(CatalogueOfCommand(id));
}

void CQuillmarApp::OnUpdateCatalogue(CCmdUI* pCmdUI)
{
    // The test against 0 keeps all entries unchecked while no catalogue is current.
    pCmdUI->SetCheck(m_nCurrentCat != 0 && m_nCurrentCat == CatalogueOfCommand(pCmdUI->m_nID) ? 1 : 0);
}

// --- documents -----------------------------------------------------------------------------

void CQuillmarApp::NewFromModel(bool choose)
{
    // Stays empty when choose is false. When set, it gives the model picked in the dialog, or no
    // value if the user cancels.
    ModelChooser chooser;
    if (choose)
        chooser = [this]() -> std::optional<std::wstring> {
            CModelDlg dialog(m_strAppDir);
            if (dialog.DoModal() != IDOK)
                return std::nullopt;
            return dialog.m_strModel;
        };
    NewDocumentFromModel(*this, m_strAppDir, chooser);
}

void CQuillmarApp::OnFileNew()
{
    if (CMainFrame* main = GetMainFrame())
        main->OnFileNew();
}

void CQuillmarApp::OnFileOpen()
{
    CPropWindowLink::CloseIfNotPinned();
    std::wstring path;
    if (CMainFrame* main = GetMainFrame())
        main->OnFileOpen(path);
}

CDocument* CQuillmarApp::OpenDocumentFile(const std::wstring& path)
{
    // The frame's OnFileOpen takes a path it may change, and the caller's is constant.
    std::wstring copy = path;
    CMainFrame* main = GetMainFrame();
    return main ? main->OnFileOpen(copy) : nullptr;
}

bool CQuillmarApp::OnOpenRecentFile(UINT id)
{
    CRecentFileList* list = GetRecentFileList();
    CMainFrame* main = GetMainFrame();
    const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FILE1);
    // Out of range happens when a menu entry has no file behind it; for example ID_FILE_MRU_FILE1
    // + 2 is index 2 and needs at least three entries. The command still counts as handled.
    if (!list || !main || index < 0 || index >= list->GetCount())
        return true;
    // Copied, not referenced, because opening a file can reorder the list. It also keeps the
    // original text for the removal below, as path may be changed by the call.
    const std::wstring entry = (*list)[index];
    std::wstring path = entry;
    // The entry is dropped only when no document came back and the path is still set; a path that
    // came back empty leaves the list alone.
    if (!main->OnFileOpen(path) && !path.empty()) {
        // The list may have changed meanwhile: the entry goes by its path.
        for (int i = 0; i < list->GetCount(); ++i) {
            if ((*list)[i] == entry) {
                list->Remove(i);
                break;
            }
        }
    }
    return true;
}

// --- the design document ----------------------------------------------------------------

bool CQuillmarApp::IsRangeInstalled(std::wstring_view catalog) const
{
    for (const CRangeEntry& range : m_arrRanges)
        if (range.m_strId == catalog)
            return true;
    return false;
}

std::wstring CQuillmarApp::GetLanguageText(std::wstring_view number)
{
    // The texts are read once for a language and a folder.
    if (!m_pMessages || m_strMessagesDir != m_strDbfDir || m_strMessagesLanguage != m_strLanguageId) {
        // Read again when either the folder or the language differs from the last call, so a
        // language switch needs no explicit reset.
        m_pMessages = std::make_unique<CLanguageMessages>(CLanguageMapping::MessageFile(*this));
        m_strMessagesDir = m_strDbfDir;
        m_strMessagesLanguage = m_strLanguageId;
    }
    return CLanguageMapping::MessageText(*m_pMessages, number);
}

void CQuillmarApp::ShowMessage(const std::wstring& text) { theLanguageUi.MessageBox(text, MB_OK); }

bool CQuillmarApp::GetPriceListBase(std::wstring& date, std::wstring& money)
{
    // Number 0 selects the current catalogue: its main name serves as the date and its alternative
    // name as the money. Both are empty when there is no names table, and the result is true even
    // then.
    date = GetCatalogueName(0, false);
    money = GetCatalogueName(0, true);
    return true;
}

void CQuillmarApp::ShowStatusString(unsigned id)
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->HasWindow())
        return;
    frame->SetMessageText(id);
    // Painted at once, so the text shows even if the caller goes on working without returning to
    // the message loop.
    if (CStatusBar* bar = frame->GetMessageBar())
        bar->UpdateWindow();
}

int CQuillmarApp::ShowCalcErrorsDialog(const CCalcRemarkList& remarks, int index, CDesignViewLink* view)
{
    return CCalcErrorDlg::ShowModal(remarks, index, view);
}

void CQuillmarApp::EditProjectInfo(CPavinDoc& doc) { CProjectInfoDlg::EditDocument(doc); }

std::unique_ptr<CPriceCoefWindow> CQuillmarApp::MakePriceCoefWindow(CPavinDoc& doc)
{
    return CPriceCoefDlg::MakeFor(doc);
}
void CQuillmarApp::ShowWarning(const std::wstring& text) { theLanguageUi.MessageBox(text, MB_OK | MB_ICONWARNING); }

std::wstring CQuillmarApp::GetShortDate() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::wostringstream text;
    try {
        // Takes the user's locale so that %x gives the local date order. The constructor throws
        // when the environment names a locale that is not installed, and the date is then written
        // with the stream's own locale.
        text.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // the C locale's form
    }
    text << std::put_time(&local, L"%x");
    return text.str();
}

void CQuillmarApp::SetIdleUpdate()
{
    // The idle message is asked for in any mode; the switch to the idle mode below also needs a
    // design or start mode and no open document.
    m_bIdleUpdate = 1;
    CMainFrame* main = GetMainFrame();
    // The start mode too: the start-up leaves it for the idle mode here. A
    // frame on its way out changes mode no more.
    if (main && main->HasWindow() && !main->IsDestroying() &&
        (main->GetMode() == CMainFrame::kModeDesign || main->GetMode() == CMainFrame::kModeStart) &&
        GetDocManager()->GetOpenDocumentCount() == 0) {
        MakeMenuOwnerDrawn(main->GetMenu());
        main->EnterIdleMode();
    }
}
