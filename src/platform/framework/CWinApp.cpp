/*
 * Holds the application's state and joins the framework's services: the host's loop and dialogs,
 * the program's resources, the profile file, the recent files and the document manager.
 * AfxRunApplication drives the life cycle: InitInstance, then Run, which enters the host's loop,
 * then ExitInstance, which saves the recent files. Input enters through AfxDispatchInput, which
 * offers each message for pretranslation before sending it to its window. Document work is passed
 * to the document manager, made on first need, and profile calls do nothing useful until
 * m_strProfileName is set.
 */
#include "platform/framework/CWinApp.h"

#include "platform/base/PathUtil.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDialogSpec.h"
#include "platform/framework/CDocManager.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CPrintServices.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/CWnd.h"
#include "platform/profile/CProfileFile.h"
#include "platform/resources/CResourceRegistry.h"

CWinApp::CWinApp(std::wstring appName) : m_strAppName(std::move(appName))
{
    MapUpdate(ID_FILE_MRU_FILE1, [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
}

CWinApp::~CWinApp()
{
    // Documents go before the application they may ask for.
    m_pDocManager.reset();
}

// True lets AfxRunApplication go on to Run; an override returns false to end the program at once.
bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    // Both ways out pass here, the end of Run and a failed InitInstance, so the recent files are
    // saved in either case.
    SaveStdProfileSettings();
    return m_nExitCode;
}

int CWinApp::Run()
{
    // The code must be stored before ExitInstance, which returns it.
    m_nExitCode = AfxGetHost().Run();
    return ExitInstance();
}

bool CWinApp::OnIdle(long count)
{
    // Only the first idle pass (count 0) updates the command state, and it returns true to ask for
    // another pass; count 1 then returns false and ends the idle work.
    if (count <= 0) {
        if (m_pMainWnd && m_pMainWnd->HasWindow()) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, 1, 0, true);
        }
        return true;
    }
    return false;
}

namespace {

// The windows from the message's window up to its top-level parent.
bool WalkPreTranslateTree(MSG* msg)
{
    // The walk stops after the first window without WS_CHILD, so a popup's parent is not asked.
    for (CWnd* wnd = msg->hwnd; wnd; wnd = (wnd->GetStyle() & WS_CHILD) ? wnd->GetParent() : nullptr) {
        // Taken before the call, since the handler may delete wnd and the loop's step would then
        // read its style and parent.
        const CWndRef ref = wnd->GetRef();
        if (wnd->PreTranslateMessage(msg))
            return true;
        if (!ref.Get())
            return true; // the window went away while it handled the message
    }
    return false;
}

} // namespace

bool CWinApp::PreTranslateMessage(MSG* msg)
{
    if (WalkPreTranslateTree(msg))
        return true;
    // Gives the main window a look at messages for other top-level windows. When it is the
    // message's own top-level parent it is left out, because the walk has already asked it.
    if (m_pMainWnd && msg->hwnd && m_pMainWnd != msg->hwnd->GetTopLevelParent() &&
        m_pMainWnd->PreTranslateMessage(msg))
        return true;
    return false;
}

int CWinApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId)
{
    CMessageBoxRequest request;
    request.text = prompt;
    request.caption = m_strAppName;
    request.type = type;
    request.helpId = helpId;
    request.owner = m_pMainWnd;
    return AfxGetHost().Dialogs().MessageBox(request);
}

std::wstring CWinApp::LoadResourceString(UINT id) const
{
    // Resource ids have 16 bits. Without this test the cast below would turn 0x10001 into 1 and
    // load the wrong string.
    if (id > 0xFFFF)
        return {};
    // A missing string and an empty one look the same to the caller.
    return CResourceRegistry::Program().LoadString(static_cast<std::uint16_t>(id)).value_or(std::wstring());
}

bool CWinApp::LoadDialogTemplate(UINT id, CDialogSpec& spec) const
{
    if (id > 0xFFFF)
        return false;
    const std::optional<CDialogTemplate> found =
        CResourceRegistry::Program().LoadDialog(CNameOrOrdinal(static_cast<std::uint16_t>(id)));
    if (!found)
        return false;
    // The template is converted only once it has been found, so spec keeps its old content on
    // failure.
    spec = MakeDialogSpec(*found);
    return true;
}

namespace {

// The common part of the loaders below: Load takes a CNameOrOrdinal and returns an optional T. The
// id is checked before the cast to 16 bits, and out is written only on success. Dialogs do not use
// it because their template still has to be converted.
template <class T, class Load>
bool LoadProgramResource(UINT id, T& out, Load load)
{
    if (id > 0xFFFF)
        return false;
    std::optional<T> found = load(CNameOrOrdinal(static_cast<std::uint16_t>(id)));
    if (!found)
        return false;
    out = std::move(*found);
    return true;
}

} // namespace

bool CWinApp::LoadMenuResource(UINT id, CMenuTemplate& menu) const
{
    return LoadProgramResource(id, menu, [](const CNameOrOrdinal& n) { return CResourceRegistry::Program().LoadMenu(n); });
}

bool CWinApp::LoadAcceleratorResource(UINT id, CAcceleratorTable& table) const
{
    return LoadProgramResource(id, table,
                               [](const CNameOrOrdinal& n) { return CResourceRegistry::Program().LoadAccelerators(n); });
}

bool CWinApp::LoadToolBarResource(UINT id, CToolBarTemplate& toolBar) const
{
    return LoadProgramResource(id, toolBar,
                               [](const CNameOrOrdinal& n) { return CResourceRegistry::Program().LoadToolBar(n); });
}

void CWinApp::SetProgramPath(const std::wstring& path)
{
    m_strProgramPath = path;
    std::wstring name = qlm::FileNamePart(path);
    const std::wstring extension = qlm::ExtensionPart(name);
    // The extension is cut off by its length: "plan.exe" with ".exe" keeps 8 - 4 = 4 characters,
    // "plan".
    m_strExeName = name.substr(0, name.size() - extension.size());
    // Folder and name are joined with nothing between them, so this relies on FolderPart keeping
    // the closing separator.
    m_strHelpFilePath = qlm::FolderPart(path) + m_strExeName + L".chm";
}

void CWinApp::SetCommandLine(const std::vector<std::wstring>& arguments)
{
    m_strCmdLine.clear();
    for (const std::wstring& argument : arguments) {
        // The blank goes in only after earlier text, so "/n" and "plan" give "/n plan" with none
        // at the front.
        if (!m_strCmdLine.empty())
            m_strCmdLine += L' ';
        m_strCmdLine += argument;
    }
}

std::wstring CWinApp::GetProfileString(const std::wstring& section, const std::wstring& entry,
                                       const std::wstring& defaultValue) const
{
    // Without a profile name there is no file to read, so the caller's default is the answer;
    // writing in that state returns false.
    if (m_strProfileName.empty())
        return defaultValue;
    return qlm::CProfileFile(m_strProfileName).GetString(section, entry, defaultValue);
}

int CWinApp::GetProfileInt(const std::wstring& section, const std::wstring& entry, int defaultValue) const
{
    if (m_strProfileName.empty())
        return defaultValue;
    return qlm::CProfileFile(m_strProfileName).GetInt(section, entry, defaultValue);
}

bool CWinApp::WriteProfileString(const std::wstring& section, const std::wstring& entry, const std::wstring& value)
{
    if (m_strProfileName.empty())
        return false;
    qlm::CProfileFile profile(m_strProfileName);
    return profile.WriteString(section, entry, value);
}

bool CWinApp::WriteProfileInt(const std::wstring& section, const std::wstring& entry, int value)
{
    // Numbers are stored as decimal text, so this fails in the same cases as WriteProfileString.
    return WriteProfileString(section, entry, std::to_wstring(value));
}

void CWinApp::LoadStdProfileSettings(int maxRecentFiles)
{
    // The old list goes first, so a call with 0 switches the recent files off; the other methods
    // here accept a null list.
    m_pRecentFileList.reset();
    if (maxRecentFiles <= 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(L"Recent File List", L"File%d", maxRecentFiles);
    // Without a profile name the list starts empty and works for this run only, as
    // SaveStdProfileSettings then skips the writing.
    if (!m_strProfileName.empty())
        m_pRecentFileList->ReadList(qlm::CProfileFile(m_strProfileName));
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList && !m_strProfileName.empty()) {
        qlm::CProfileFile profile(m_strProfileName);
        m_pRecentFileList->WriteList(profile);
    }
}

void CWinApp::AddToRecentFileList(const std::wstring& path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

CDocManager* CWinApp::GetDocManager()
{
    // Made on first need. Code that must not create a manager, such as SaveAllModified and
    // CloseAllDocuments, tests m_pDocManager itself instead.
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CDocManager>();
    return m_pDocManager.get();
}

void CWinApp::SetDocManager(std::unique_ptr<CDocManager> manager)
{
    // The previous manager is destroyed here, so pointers obtained from GetDocManager before this
    // call are no longer valid.
    m_pDocManager = std::move(manager);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    GetDocManager()->AddDocTemplate(std::move(docTemplate));
}

bool CWinApp::DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                               CDocTemplate* docTemplate)
{
    return GetDocManager()->DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const std::wstring& path)
{
    return GetDocManager()->OpenDocumentFile(path);
}

bool CWinApp::SaveAllModified()
{
    // Without a manager there are no documents to save, so the caller may go on.
    return !m_pDocManager || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(bool endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew()
{
    GetDocManager()->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    GetDocManager()->OnFileOpen();
}

bool CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_LAST)
        return false;
    // The ids are consecutive: ID_FILE_MRU_FILE1 + 2 means index 2, which exists only when the
    // list has at least three entries.
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetCount())
        return false;
    // A copy, because opening the document may reorder or replace the list that the entry lives
    // in.
    const std::wstring path = (*m_pRecentFileList)[index];
    // The list pointer is tested again, since LoadStdProfileSettings may have reset it while the
    // document was being opened.
    if (!OpenDocumentFile(path) && m_pRecentFileList) {
        // The list may have changed meanwhile: drop the entry by its path.
        for (int i = 0; i < m_pRecentFileList->GetCount(); ++i) {
            if ((*m_pRecentFileList)[i] == path) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
    // True means that the command was handled, even when the document could not be opened.
    return true;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(ui);
    else
        ui->Enable(false);
}

void CWinApp::OnFilePrintSetup()
{
    // An empty result leaves the settings as they were.
    if (std::optional<CPrintSettings> chosen = AfxGetHost().Printing().PrintSetupDialog(m_printSettings, m_pMainWnd))
        m_printSettings = *chosen;
}

void CWinApp::BeginWaitCursor()
{
    // Calls nest: for Begin, Begin, End, End the cursor goes on at the first Begin and off at the
    // last End.
    if (m_nWaitCursorCount++ == 0)
        AfxGetHost().SetWaitCursor(true);
}

void CWinApp::EndWaitCursor()
{
    // An End without a Begin is ignored, so the count never falls below zero and the next Begin
    // still works.
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
        AfxGetHost().SetWaitCursor(false);
}

void CWinApp::RestoreWaitCursor()
{
    // Sets the cursor again without counting, for use after something else has changed it during a
    // wait.
    if (m_nWaitCursorCount > 0)
        AfxGetHost().SetWaitCursor(true);
}

CWinApp* AfxGetApp()
{
    // CWinApp is the one application class there is.
    return static_cast<CWinApp*>(CApplicationCore::Current());
}

int AfxRunApplication(CWinApp& app)
{
    // When InitInstance fails the loop is never entered. A main window it may already have made is
    // destroyed first, and the result is m_nExitCode as InitInstance left it.
    if (!app.InitInstance()) {
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        return app.ExitInstance();
    }
    return app.Run();
}

bool AfxPreTranslateMessage(MSG* msg)
{
    if (CWinApp* app = AfxGetApp())
        return app->PreTranslateMessage(msg);
    // Without an application object there is no main window to ask, but the message's own windows
    // still get their turn.
    return WalkPreTranslateTree(msg);
}

bool AfxDispatchInput(MSG* msg)
{
    if (!msg->hwnd || !msg->hwnd->HasWindow())
        return false;
    // Pretranslation can delete the target, so msg->hwnd must not be used after it; the reference
    // tells whether the window is still there.
    const CWndRef target = msg->hwnd->GetRef();
    if (AfxPreTranslateMessage(msg))
        return true;
    if (CWnd* wnd = target.Get(); wnd && wnd->HasWindow())
        wnd->SendMessage(msg->message, msg->wParam, msg->lParam);
    // False is kept for a message without a living window at the start. A target that vanished
    // during pretranslation gets nothing, yet the message counts as dealt with.
    return true;
}

void AfxPostQuitMessage(int exitCode)
{
    AfxGetHost().PostQuitMessage(exitCode);
}
