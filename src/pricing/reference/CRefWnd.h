#pragma once
// The window of pricing by reference: the main frame's one pricing window
// in mode 4, a child frame whose client area is the reference pricing form
// (CRefDlg). It holds the project of the open ".ref" file (path, shown
// name, modified flag), its project properties and the window's commands:
// close, save, save as, options, project information, the spreadsheet,
// CSV and XML exports and the two lighting wizards.
//
// The configuration is loaded as the window is made: a configuration that
// cannot be loaded makes the creation fail (after message 31090), and the
// main frame then leaves the mode again.
//
// Titles: the frame shows the form's caption, two blanks and the file title,
// and the main window adds " - (title)" once; both put " *" after the title
// while the project has unsaved changes.

#include "app/CPricingWnd.h"
#include "document/CDocProps.h"
#include "pricing/reference/CRefDlg.h"
#include "pricing/reference/CRefProject.h"

#include <memory>

#include <string>

class CFile;
class CRefTables;

class CRefWnd : public CPricingWnd {
public:
    static constexpr UINT IDI_PRICING = 129;
    // Messages.
    static constexpr UINT IDS_CONFIG_FAILED = 31090;
    static constexpr UINT IDS_LINE_OPEN = 31106;
    static constexpr UINT IDS_NOT_AVAILABLE = 704;
    static constexpr UINT IDS_SAVE_CHANGES = 61699;
    static constexpr UINT IDS_NEW_PROJECT = 61443;
    // Commands.
    static constexpr UINT ID_FILE_CLOSE = 57602;
    static constexpr UINT ID_FILE_SAVE = 57603;
    static constexpr UINT ID_FILE_SAVE_AS = 57604;
    static constexpr UINT ID_OPTIONS = 32772;
    static constexpr UINT ID_PROJECT_INFO = 32863;
    static constexpr UINT ID_PRINT_LINES = 32977;
    static constexpr UINT ID_PRINT_COMPILED = 32973;
    static constexpr UINT ID_PRINT_BUTTON = 32974;
    static constexpr UINT ID_SAVE_LINES = 32976;
    static constexpr UINT ID_SAVE_COMPILED = 32975;
    static constexpr UINT ID_CSV_LINES = 32882;
    static constexpr UINT ID_CSV_COMPILED = 32881;
    static constexpr UINT ID_XML_LINES = 32986;
    static constexpr UINT ID_XML_COMPILED = 32987;
    static constexpr UINT ID_LIGHTING_CALC = 33031;
    static constexpr UINT ID_LIGHTING_GUIDE = 33032;
    static constexpr UINT WM_REFRESH_TITLES = WM_APP + 0x45;

    CRefWnd();
    ~CRefWnd() override;

    bool LoadConfig() override;
    // Reads a ".ref" file into this fresh window (false when the window
    // already has a file, or after any error, which is reported and leaves
    // the window as a new project).
    bool OpenFile(const std::wstring& path) override;
    bool CanClose() override;

    void NewProject();
    void SetModified(bool modified);
    bool IsModified() const { return m_bModified; }
    // Saves under the window's path (asking for one when it has none);
    // false when cancelled or failed, the old file then being unchanged and
    // the window still modified.
    virtual bool SaveFile();
    virtual bool SaveFileAs();
    // The project as it would be saved.
    CRefProject MakeProject();
    // The spreadsheet export: the values file, the template chosen, and the
    // helper started to print it (save false) or to save it as a workbook.
    // Nothing is written while an earlier helper still works or when none
    // can start; a helper that fails to start is reported.
    virtual void ExportSheet(bool save, bool compiled);
    // Writes the values file of the lines under the selected node (compiled:
    // of their summary line, built first); false, reported, when it could
    // not be written (an old file then stays as it was).
    bool WriteExportData(const std::wstring& path, bool compiled);
    // The weight in kilograms of the exported lines (or the summary line),
    // each line's weight set.
    double GetTotalWeight(bool compiled);
    virtual void ExportCsv(bool compiled);
    virtual void ExportXml(bool compiled);

    CRefDlg& Form() { return m_wndForm; }
    CDocProps& Props() { return m_props; }
    const std::wstring& FileTitle() const { return m_strTitle; }
    const std::wstring& PathName() const { return m_strPath; }

    void OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd) override;

protected:
    int OnCreate() override;
    // The file that opening and saving go through.
    virtual std::unique_ptr<CFile> MakeFile();
    // The spreadsheet helper: whether it can start now (false after telling
    // the user why), and its start (0 when it did not start).
    virtual bool HelperCanStart(bool printing);
    virtual int StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                                 const std::wstring& output);
    void OnClose() override;

private:
    void OnUpdateExport(CCmdUI* ui);
    void OnUpdateLighting(CCmdUI* ui);
    void Refuse();
    void ReportFileError(UINT prompt);
    void TakeOver(CRefProject& project);
    static std::wstring SaveFilter();
    // The exports: the proposed name (the title with the extension for
    // ".ref"), the destination asked for (empty: cancelled), the compiled
    // bill of the selected node, and the text written as UTF-16LE with a
    // byte-order mark (false, reported, when it could not be written; the
    // file then stays as it was).
    std::wstring ExportName(const wchar_t* extension) const;
    std::wstring AskExportPath(const wchar_t* extension, const wchar_t* filter);
    void PrepareCompiled();
    // The catalogue tables over the application's folders (none without an
    // application).
    std::unique_ptr<CRefTables> MakeTables() const;
    bool WriteExportText(const std::wstring& path, const std::wstring& text);

    CRefDlg m_wndForm;
    std::wstring m_strFormCaption;
    std::wstring m_strTitle;
    std::wstring m_strPath;
    bool m_bModified = false;
    bool m_bWideStrings = true;
    CDocProps m_props;
};
