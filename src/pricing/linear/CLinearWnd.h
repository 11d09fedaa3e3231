#pragma once
// The window of pricing by linear metre: the main frame's one pricing
// window in mode 3, a child frame whose client area is the linear pricing
// form (CLinearDlg). It holds the project of the open ".lin" file (path,
// shown name, modified flag), its project properties and the window's
// commands: close, save, save as, options, project information and the
// four spreadsheet exports.
//
// Titles: the frame shows the form's caption, two blanks and the file
// title ("  New project"), and the main window adds " - (title)" once;
// both put " *" after the title while the project has unsaved changes.

#include "app/CPricingWnd.h"
#include "document/CDocProps.h"
#include "pricing/linear/CLinearDlg.h"

#include <optional>
#include <string>

class CLinearWnd : public CPricingWnd {
public:
    static constexpr UINT IDI_LINEAR = 129;
    // Messages.
    static constexpr UINT IDS_CONFIG_FAILED = 31090;
    static constexpr UINT IDS_LINE_OPEN = 31106;
    static constexpr UINT IDS_SAVE_CHANGES = 61699;
    static constexpr UINT IDS_NEW_PROJECT = 61443;
    // Commands.
    static constexpr UINT ID_FILE_CLOSE = 57602;
    static constexpr UINT ID_FILE_SAVE = 57603;
    static constexpr UINT ID_FILE_SAVE_AS = 57604;
    static constexpr UINT ID_OPTIONS = 32772;
    static constexpr UINT ID_PROJECT_INFO = 32863;
    static constexpr UINT ID_EXPORT_PRINT = 32974;
    static constexpr UINT ID_EXPORT_PRINT_SHORT = 32963;
    static constexpr UINT ID_EXPORT_SAVE = 32976;
    static constexpr UINT ID_EXPORT_SAVE_SHORT = 32964;
    // Posted to itself: show the titles again.
    static constexpr UINT WM_REFRESH_TITLES = WM_APP + 0x44;

    CLinearWnd();
    ~CLinearWnd() override;

    bool LoadConfig() override;
    bool OpenFile(const std::wstring& path) override;
    bool CanClose() override;

    // A new, unsaved project: "Creator", "CreationDate" and the next
    // "NumAff"; the lines and parameters stay as they are.
    void NewProject();
    void SetModified(bool modified);
    bool IsModified() const { return m_bModified; }
    virtual bool SaveFile();
    virtual bool SaveFileAs();
    // The spreadsheet export of the lines under the selected node: the
    // values file written into the data folder, a template chosen, for
    // saveAs a workbook named, and the helper started (print mode 18, save
    // mode 12); the short variant exports columns 0 and 1 only.
    virtual void ExportSheet(bool saveAs, bool shortVariant);
    // Writes the values file; false (after telling the user) when it
    // cannot be written.
    bool WriteExportData(const std::wstring& path, bool shortVariant);
    // The weight in kilograms of the lines under the selected node.
    double GetTotalWeight();
    // The workbook name proposed for a file title: the part before its
    // first '.', then ".xlsx".
    static std::wstring ProposedWorkbookName(const std::wstring& fileTitle);

    // The project number after the one [User] NumAff holds: its text read
    // as a number n other than 0, or exactly "0", gives n + 1; anything
    // else none.
    static std::optional<std::wstring> NextProjectNumber(const std::wstring& setting);
    // The main window's title with the suffix of a file title (none when
    // the title is empty), an earlier suffix cut off.
    static std::wstring MainTitle(const std::wstring& current, const std::wstring& title);

    // The save dialog's filter from the document type string (its fourth
    // part names design files) and the name of "all files".
    static std::wstring SaveFilter(const std::wstring& docType, const std::wstring& allFiles);
    // Whether the strings of the file read were UTF-16 (files are always
    // written so).
    bool IsUnicode() const { return m_bUnicode; }
    // The error message of a file error, with the file title.
    void ShowFileError(int code);

    CLinearDlg& Form() { return m_dlgLinear; }
    CDocProps& Props() { return m_props; }
    const std::wstring& FileTitle() const { return m_strFileTitle; }
    const std::wstring& PathName() const { return m_strPathName; }

    // The frame's title follows the active child when the activation
    // changes; the window puts its own titles back after that.
    void OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd) override;

protected:
    int OnCreate() override;
    void OnClose() override;

    // Seams of the spreadsheet helper: whether a new export may start (a
    // helper still at work says so), and the start itself (1 started).
    virtual bool HelperCanStart();
    virtual int StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                                 const std::wstring& output);
    // Whether the export under way prints (no workbook is saved).
    bool m_bExportPrints = false;

    // Writes the bytes of a save into the temporary file beside the
    // target; throws CFileException.
    virtual void WriteProjectBytes(const std::wstring& tempPath, const std::string& bytes);

private:
    void OnUpdateExport(CCmdUI* ui);


    std::wstring m_strCaption;
    std::wstring m_strFileTitle;
    std::wstring m_strPathName;
    bool m_bModified = false;
    bool m_bUnicode = true;
    CLinearDlg m_dlgLinear;
    CDocProps m_props;
};
