#pragma once
// What the two pricing windows (by linear metre and by reference) share: a
// child frame whose client area is the window's pricing form, made from its
// dialog template, holding the project of the open pricing file (path,
// shown name, modified flag) and its project properties, and the window
// commands that do not depend on the kind of pricing: close, save, save as,
// options, project information, and the start of a spreadsheet export.
//
// Titles: the frame shows the form's caption, two blanks and the file title
// ("  New project"), and the main window adds " - (title)" once; both put
// " *" after the title while the project has unsaved changes.
//
// A window of one kind supplies its form, how its configuration is loaded,
// the bytes of its file, and how its form reads the price-list names again.

#include "app/CPricingWnd.h"
#include "document/CDocProps.h"
#include "pricing/linear/CLinearExportWriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDialog;
class CFile;

class CPricingFrame : public CPricingWnd {
public:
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
    // Posted to itself: show the titles again.
    static constexpr UINT WM_REFRESH_TITLES = WM_APP + 0x44;

    ~CPricingFrame() override;

    // Loads the form's configuration; false after message 31090.
    bool LoadConfig() override;
    // Asks about a line left open on the line page (message 31106) and
    // about unsaved changes (save, discard or keep the window); when
    // allowed, destroys the window and answers true.
    bool CanClose() override;

    // A new, unsaved project: "Creator", "CreationDate" and the next
    // "NumAff"; the lines and parameters stay as they are.
    void NewProject();
    void SetModified(bool modified);
    bool IsModified() const { return m_bModified; }
    // Saves under the window's path (asking for one when it has none);
    // false when cancelled or failed, the old file then being unchanged,
    // the window still modified and "ModificationDate" as it was.
    virtual bool SaveFile();
    virtual bool SaveFileAs();

    // The Options sheet with the pages of the window's kind of pricing;
    // the form reads its price-list names again when the catalogue names
    // changed.
    void ShowOptions();
    // The project information dialog on the project's properties; OK marks
    // the project modified. Answers whether the user pressed OK.
    bool EditProjectInfo();
    // The project block of a spreadsheet export: the fields as the project
    // information dialog shows them, and the user's data from the settings.
    CLinearExportProject ExportProject();

    CDocProps& Props() { return m_props; }
    const std::wstring& FileTitle() const { return m_strFileTitle; }
    const std::wstring& PathName() const { return m_strPathName; }

    // The project number after the one [User] NumAff holds: its text read
    // as a number n other than 0, or exactly "0", gives n + 1; anything
    // else none.
    static std::optional<std::wstring> NextProjectNumber(const std::wstring& setting);
    // The main window's title with the suffix of a file title (none when
    // the title is empty), an earlier suffix cut off.
    static std::wstring MainTitle(const std::wstring& current, const std::wstring& title);
    // The save dialog's filter from the document type string (its fourth
    // part names design files, "*.run" becoming the pricing file's
    // extension; without it the pattern is the name) and the name of "all
    // files".
    static std::wstring SaveFilter(const std::wstring& docType, const std::wstring& allFiles,
                                   const std::wstring& extension);

    // The frame's title follows the active child when the activation
    // changes; the window puts its own titles back after that.
    void OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd) override;

protected:
    // What differs between the kinds of pricing window.
    struct CKind {
        UINT formTemplate;    // the form's dialog template
        UINT icon;            // the window's big icon
        int optionsMode;      // the Options sheet's choice of pages
        const wchar_t* extension; // of the pricing file, without the dot
        bool configOnCreate;  // the configuration is loaded before the form is made
    };
    explicit CPricingFrame(const CKind& kind);

    int OnCreate() override;
    void OnClose() override;

    virtual CDialog& FormDialog() = 0;
    // The form's configuration; false when it cannot be loaded.
    virtual bool LoadFormConfig() = 0;
    // Whether a line is open on the form's line page.
    virtual bool LinePageOpen() const = 0;
    // The form reads the price-list names again, its current list kept.
    virtual void ReloadPriceLists() = 0;
    // The whole pricing file of the project as it is now.
    virtual std::string ProjectBytes() = 0;
    // After a save: the file now holds wide strings.
    virtual void OnSaved() {}

    // The file that saves and exports go through.
    virtual std::unique_ptr<CFile> MakeFile();
    // Writes bytes through a temporary file beside the target; 0 when
    // written, else the framework prompt of the failure.
    UINT WriteWholeFile(const std::wstring& path, const std::string& bytes);
    // A file message of a framework prompt with the file title put in.
    void ReportFileError(UINT prompt);
    void ReportFileError(UINT prompt, const std::wstring& title);
    // The application's name, the caption of the window's message boxes.
    static std::wstring AppName();

    // Starts a spreadsheet export: nothing while an earlier helper still
    // works; the values file written into the data folder by writeValues,
    // a template chosen, for save a workbook named (proposed: workbookName),
    // and the helper started (print mode 18, save mode 12); a helper that
    // does not start is reported.
    void StartSheetExport(bool save, const std::wstring& workbookName,
                          const std::function<bool(const std::wstring&)>& writeValues);
    // Seams of the spreadsheet helper: whether a new export may start (a
    // helper still at work says so), and the start itself (0: not started).
    virtual bool HelperCanStart(bool printing);
    virtual int StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                                 const std::wstring& output);

    std::wstring m_strCaption;
    std::wstring m_strFileTitle;
    std::wstring m_strPathName;
    bool m_bModified = false;
    CDocProps m_props;

private:
    CKind m_kind;
};
