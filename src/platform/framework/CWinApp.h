#pragma once
// The application object: one per process (the program's theApp), current
// from its construction to its destruction. The host runs it:
// InitInstance, then the message loop (Run), then ExitInstance.
//
// Documents: the application's document manager holds the document
// templates; File New, File Open and the recent-file commands reach it
// through the handlers below, which the program maps to its command ids.

#include "platform/core/CApplicationCore.h"
#include "platform/core/CCmdTarget.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CPrintSettings.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;
struct CAcceleratorTable;
struct CDialogSpec;
struct CMenuTemplate;
struct CToolBarTemplate;
struct MSG;


class CWinApp : public CApplicationCore {
public:
    explicit CWinApp(std::wstring appName = {});
    ~CWinApp() override;

    // Start-up; false ends the program (ExitInstance still runs).
    virtual bool InitInstance();
    // Clean-up after the message loop; returns the exit code (by default
    // the code of the quit message).
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's result.
    virtual int Run();
    // Idle time, count 0 first after each burst of messages; returns
    // whether more idle calls are wanted. Count 0 refreshes the command
    // states of the main window's bars (WM_IDLEUPDATECMDUI).
    virtual bool OnIdle(long count);
    // Keyboard and mouse messages before dispatch: by default the windows
    // from the message's window up to its top-level parent, then the main
    // window. True consumes the message.
    virtual bool PreTranslateMessage(MSG* msg);

    // Shows a framework message box (AfxMessageBox): caption the
    // application's name, owner the main window.
    int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId) override;
    // The text of string-table entry id; empty when there is none. By
    // default the program's string table (CResourceRegistry::Program).
    std::wstring LoadResourceString(UINT id) const override;
    // Dialog template id, by default from the program's resources; false
    // when there is none.
    virtual bool LoadDialogTemplate(UINT id, CDialogSpec& spec) const;
    // Menus, accelerator tables and tool bars by id, likewise.
    virtual bool LoadMenuResource(UINT id, CMenuTemplate& menu) const;
    virtual bool LoadAcceleratorResource(UINT id, CAcceleratorTable& table) const;
    virtual bool LoadToolBarResource(UINT id, CToolBarTemplate& toolBar) const;

    // The application's name: the caption of the framework's message boxes.
    const std::wstring& GetAppName() const { return m_strAppName; }
    void SetAppName(std::wstring name) { m_strAppName = std::move(name); }

    // The program file: sets the executable name (no folder, no extension)
    // and the help-file path (the program's path with ".chm").
    void SetProgramPath(const std::wstring& path);
    const std::wstring& GetProgramPath() const { return m_strProgramPath; }
    // The command line after the program name, as one text.
    void SetCommandLine(const std::vector<std::wstring>& arguments);

    // Settings in the profile file m_strProfileName.
    std::wstring GetProfileString(const std::wstring& section, const std::wstring& entry,
                                  const std::wstring& defaultValue = {}) const;
    int GetProfileInt(const std::wstring& section, const std::wstring& entry, int defaultValue) const;
    bool WriteProfileString(const std::wstring& section, const std::wstring& entry, const std::wstring& value);
    bool WriteProfileInt(const std::wstring& section, const std::wstring& entry, int value);

    // The recent-file list ("Recent File List", "File1".."FileN"); N 0
    // means none.
    void LoadStdProfileSettings(int maxRecentFiles = 4);
    void SaveStdProfileSettings();
    void AddToRecentFileList(const std::wstring& path) override;
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // --- documents ---------------------------------------------------------
    // The document manager (made on first use); an application may put its
    // own in place before the first template is added.
    CDocManager* GetDocManager();
    void SetDocManager(std::unique_ptr<CDocManager> manager);
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    // The manager's file dialog (see CDocManager::DoPromptFileName).
    bool DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                          CDocTemplate* docTemplate) override;
    // Opens a file through the document manager; null when it failed.
    virtual CDocument* OpenDocumentFile(const std::wstring& path);
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);

    // Command handlers for the program to map: File New (57600), File Open
    // (57601), the recent files (57616..57631: an entry that no longer opens
    // leaves the list), Print Setup (57606).
    void OnFileNew();
    void OnFileOpen();
    bool OnOpenRecentFile(UINT id);
    // The recent files in a menu, in place of the item 57616 (mapped here).
    void OnUpdateRecentFileMenu(CCmdUI* ui);
    void OnFilePrintSetup();

    // The printer and paper chosen with Print Setup; print jobs start from
    // them.
    CPrintSettings m_printSettings;

    // The wait cursor; calls nest.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();
    int GetWaitCursorCount() const { return m_nWaitCursorCount; }

    CWnd* m_pMainWnd = nullptr;
    std::wstring m_strProfileName;
    std::wstring m_strHelpFilePath;
    std::wstring m_strExeName;
    std::wstring m_strCmdLine;

private:
    std::wstring m_strAppName;
    std::wstring m_strProgramPath;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<CDocManager> m_pDocManager;
    int m_nWaitCursorCount = 0;
    int m_nExitCode = 0;
};

// The current application object; null when there is none.
CWinApp* AfxGetApp();

// Runs the application through the current host: InitInstance, the message
// loop, ExitInstance. Returns the exit code.
int AfxRunApplication(CWinApp& app);

// The pre-translation of a keyboard or mouse message: the application's
// PreTranslateMessage, or the windows' own without an application.
bool AfxPreTranslateMessage(MSG* msg);
// What the hosts do with an input message: pre-translation, then the
// window's WindowProc unless that consumed it. False when the window is gone.
bool AfxDispatchInput(MSG* msg);

// Asks the message loop to end with this code.
void AfxPostQuitMessage(int exitCode);
