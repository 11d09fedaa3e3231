#pragma once
// The application object: the one process-wide theApp (made by the
// program's main), reached elsewhere as the framework's current application
// (CQuillmarApp::Get). It starts the program, owns the database engine's
// context and the lists read from the catalogue, and holds the folders and
// the settings that the rest of the program reads through it:
//
//   folders      m_strAppDir, m_strDataDir, m_strDbfDir, m_strPartnumDir,
//                m_strMyDocuments, m_strProjectsDir, GetRangeTablePath
//   settings     GetSetting, GetSettingInt, WriteSetting, WriteSettingInt,
//                m_clrElement, m_fZoom, m_fMove, the label settings ...,
//                GetElementColor
//   catalogue    m_arrDimUnits, m_arrRanges, m_arrLanguages, m_arrDevices,
//                GetNextRange
//   pictures     FindImage
//   price lists  m_nCurrentCat, GetCatalogueName, SetCatalogueNames,
//                SetCurrentCatalogue, RebuildCatalogueMenu, the catalogue
//                commands
//
// Start-up (InitInstance): one running copy, folders and settings, the
// article table probe, the splash window, the language (which patches every
// text), the catalogue lists and pictures, the document template and the
// main frame in its idle mode, then the file of the command line.

#include "services/CAppFolders.h"
#include "services/CAppSettings.h"
#include "services/CCatalogueLists.h"
#include "app/CDesignWinApp.h"
#include "services/CElementPictures.h"
#include "services/CLanguageHost.h"
#include "services/CLanguageMessages.h"
#include "services/CDbfReportOnce.h"
#include "app/CFrameworkMessageBoxes.h"
#include "app/CMessageBoxRunner.h"
#include "app/CSplashDlg.h"
#include "platform/dbf/CDbfContext.h"

#include <array>
#include <memory>

#include <mutex>
#include <string>

class CMainFrame;

namespace qlm {
class CProfileWriteBatch;
}

class CQuillmarApp : public CDesignWinApp,
                     public CAppFolders,
                     public CAppSettings,
                     public CCatalogueLists,
                     public CElementPictures,
                     public CLanguageHost {
public:
    // The name that marks the running copy.
    static constexpr const wchar_t* kInstanceName = L"QLM77Class";
    // The design document's template (strings, menu).
    static constexpr UINT IDR_DESIGN_DOC = 129;
    // The help book's name in the program folder (a string of the language).
    static constexpr UINT IDS_HELP_FILE = 800;
    // The splash window goes after this time at the latest (timer 100).
    static constexpr UINT_PTR kSplashTimer = 100;
    static constexpr UINT kSplashTime = 2000;
    // Commands the application sends or handles.
    static constexpr UINT ID_CANCEL_MODE = 32768;
    // The default name of catalogues 1 to 4 ("%1" the number).
    static constexpr UINT IDS_DEFAULT_CATALOGUE = 61457;

    CQuillmarApp();
    ~CQuillmarApp() override;

    // The current application as the program's; null when it is another.
    static CQuillmarApp* Get();

    // --- the framework ------------------------------------------------------
    bool InitInstance() override;
    // Ends the start-up's work, writes the recent-file list and then, once,
    // every setting written since the main frame began to close.
    int ExitInstance() override;
    // The settings written from here on (the bars, the placement, the
    // recent-file list) are gathered and written to the settings file at
    // once by EndSettingsBatch, at the latest by ExitInstance. The main frame
    // begins one when it begins to close.
    void BeginSettingsBatch();
    // Writes the gathered settings (when they changed); nothing when no
    // batch is open.
    void EndSettingsBatch();
    // The splash goes at the first key or click (the message then goes on
    // without the frame's accelerators); Esc also cancels the design view's
    // tool; F1 always asks for the help index.
    bool PreTranslateMessage(MSG* msg) override;
    // After a document opened or closed, the status bar shows the idle
    // prompt again.
    bool OnIdle(long count) override;
    // Opens a file by its kind through the main frame.
    CDocument* OpenDocumentFile(const std::wstring& path) override;

    CMainFrame* GetMainFrame() const;

    // --- settings (the settings file "QLM.INI" in the data folder) --------------
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override;
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override;

    // --- documents ------------------------------------------------------------
    // A new design document from the model file ("model.run" beside the
    // program, or with choose the one the model dialog gives): it takes the
    // model's unit system, name, comment and grid layouts and starts
    // unmodified; the model's own window and recent-file entry do not stay.
    // Cancelling the model dialog still gives a new, empty document.
    void NewFromModel(bool choose);
    void OnFileNew();
    void OnFileOpen();
    // Opens recent file id - 57616 through the main frame; the entry leaves
    // the list only when nothing opened and the path was kept.
    bool OnOpenRecentFile(UINT id);

    // --- the language system --------------------------------------------------
    std::wstring DbfDir() const override { return m_strDbfDir; }
    std::wstring LanguageId() const override { return m_strLanguageId; }
    void SetAppName(const std::wstring& name) override { m_strAppName = name; }

    // --- catalogues (price lists 1 to 15) ----------------------------------------
    // The name of a catalogue from the article table; a number below 1
    // means the current one as stored ([Database] CurrentCat). Catalogues
    // 1 to 4 without a name get the default name (not the alternative), but
    // only when the table could be opened.
    std::wstring GetCatalogueName(int number, bool alternative);
    // names: 15 names then the 15 alternative names; numbers: the catalogue
    // of each entry. An empty name keeps the stored one; alternative names
    // are written only withAlternative, empty ones too.
    void SetCatalogueNames(const std::array<std::wstring, 30>& names, const std::array<int, 15>& numbers,
                           bool withAlternative);
    // Catalogue 1 to 15 becomes current and is stored; other numbers are
    // ignored.
    void SetCurrentCatalogue(int number);
    // The command of catalogue index 0 to 14; 0 for other indexes.
    static UINT GetCatalogueCommand(int index);
    // Refills the catalogue pop-up of the main window's design menu and
    // takes the stored current catalogue when it is listed (also when the
    // design menu is not installed, which leaves the menu alone).
    void RebuildCatalogueMenu();
    // Rebuilds with no current catalogue; catalogue 1 becomes current when
    // the stored one is not listed.
    void SelectCurrentCatalogueMenu();
    // The handler of every catalogue command: its catalogue becomes current.
    void SelectCatalogue(UINT id);
    // Checks a catalogue command's item when its catalogue is current.
    void OnUpdateCatalogue(CCmdUI* pCmdUI);

    // --- the design document --------------------------------------------------
    std::span<const CDimUnitEntry> GetUnitEntries() const override { return m_arrDimUnits; }
    std::span<const CDeviceEntry> GetDeviceEntries() const override { return m_arrDevices; }
    bool IsRangeInstalled(std::wstring_view catalog) const override;
    std::span<const CRangeEntry> GetRangeEntries() const override { return m_arrRanges; }
    float GetScreenScaleX() const override { return m_fScaleX; }
    float GetScreenScaleY() const override { return m_fScaleY; }
    std::uint32_t GetElementColor(int kind) const override { return CAppSettings::GetElementColor(kind); }
    int GetRealJoint() const override { return m_nRealJoint; }
    int GetJointDebord() const override { return m_nJointDebord; }
    int GetBoxDebord() const override { return m_nBoxDebord; }
    std::wstring GetUserName() const override { return m_strUserName; }
    bool GetPackaging() const override { return m_bPackaging != 0; }
    std::wstring GetShortDate() const override;
    // A design document opened or closed: the idle prompt comes back, and
    // when the last one has gone the frame returns to its idle mode.
    void SetIdleUpdate() override;
    std::wstring GetDataDir() const override { return DataFolder(); }
    qlm::CDbfContext* GetDbfContext() override { return &m_code4; }
    std::wstring GetRangeTablePath(std::wstring_view name) const override
    {
        return CAppFolders::GetRangeTablePath(name);
    }
    // From the language file's texts, read once for the language and the
    // folder in use (read again when either changes).
    std::wstring GetLanguageText(std::wstring_view number) override;
    bool ShowsCalcErrors() const override { return m_bShowCalcErrors != 0; }
    std::wstring GetArticleDir() const override { return m_strPartnumDir; }
    // In the language object's message box.
    void ShowMessage(const std::wstring& text) override;
    bool IsHelperRunning() const override { return m_bChildRunning != 0; }
    // Catalogue 0's name and its alternative name.
    bool GetPriceListBase(std::wstring& date, std::wstring& money) override;
    std::wstring GetDocumentsDir() const override { return m_strMyDocuments; }
    bool ExportsInBlackAndWhite() const override { return m_bAffBW != 0; }
    // On the main frame's status bar, when there is one.
    void ShowStatusString(unsigned id) override;
    // The program's dialogs of the design document.
    int ShowCalcErrorsDialog(const CCalcRemarkList& remarks, int index, CDesignViewLink* view) override;
    void EditProjectInfo(CPavinDoc& doc) override;
    std::unique_ptr<CPriceCoefWindow> MakePriceCoefWindow(CPavinDoc& doc) override;
    void ShowWarning(const std::wstring& text) override;

    // --- data ------------------------------------------------------------------
    qlm::CDbfContext m_code4;
    // The engine's reports of m_code4, each shown once in one action.
    static void ShowDbfReport(const qlm::CDbfErrorReport& report);
    CDbfReportOnce m_dbfReports{&CQuillmarApp::ShowDbfReport};
    int m_nCurrentCat = 0;
    int m_bShowCalcErrors = 0;
    int m_bIdleUpdate = 0;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    std::wstring m_strAppName;
    int m_bChildRunning = 0;
    // Held while the program's resource images are patched or read.
    std::recursive_mutex& m_csResources;
    CSplashDlg m_splash;

private:
    // Start-up steps.
    bool ClaimRunningCopy();
    bool ProbeArticleTable();
    void ShowSplash();
    void LoadLanguage();
    bool MakeMainFrame();
    // The main frame comes up in the idle mode.
    void ShowIdleFrame();
    void OpenCommandLineFile(bool& opened);
    void DestroySplash();
    // The running copy is asked to come to the front.
    void RaiseMainWindow();
    // Esc in the active design view.
    void CancelDesignViewMode();

    bool m_bStarted = false; // start-up got past the claim of the running copy
    std::unique_ptr<qlm::CProfileWriteBatch> m_pSettingsBatch;
    CMessageBoxRunner m_messageBoxes; // the language object's own message box
    CFrameworkMessageBoxes m_frameworkBoxes; // its name and framework boxes
    // The texts GetLanguageText hands out, with the folder and language
    // they were read for.
    std::unique_ptr<CLanguageMessages> m_pMessages;
    std::wstring m_strMessagesDir;
    std::wstring m_strMessagesLanguage;
};
