/*
 * Runs the frame window around a pricing form: it creates the form, keeps the project's
 * properties, path and modified state, and saves, closes and exports the project. What differs
 * between forms comes from m_kind and from calls such as FormDialog, LoadFormConfig and
 * ProjectBytes. Titles are built in SetModified, which is why NewProject and a successful SaveFile
 * end with it. CanClose may call SaveFile, which turns to SaveFileAs while there is no path, and
 * SaveFileAs comes back to SaveFile once it has one.
 */
#include "pricing/shared/CPricingFrame.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CProjectInfoDlg.h"
#include "app/CQuillmarApp.h"
#include "app/CSheetPrinter.h"
#include "bom/CExport.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/base/NumberText.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CSafeSave.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/linear/LinearNumbers.h"
#include "view/OptionsSheet.h"

namespace {

constexpr UINT kDocType = 129;
constexpr UINT kTemplateName = 801;
constexpr UINT kTemplateTitle = 61998;
constexpr UINT kWorkbookTitle = 61454;
constexpr UINT kHelperNotStarted = 31172;
constexpr int kPrintMode = 18;
constexpr int kSaveMode = 12;

// The prompt of a failure to make or open the file a save writes.
UINT CreatePrompt(const CFileException& e)
{
    // The file is being created, so "not found" can only speak of the folders leading to it and
    // gets the same message as a bad path.
    if (e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::badPath)
        return AFX_IDP_FAILED_INVALID_PATH;
    return e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
}

// The prompt of a failure while the bytes are written.
UINT WritePrompt(const CFileException& e)
{
    return e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_IO_ERROR_WRITE;
}

} // namespace

CPricingFrame::CPricingFrame(const CKind& kind) : m_kind(kind)
{
    MapCommand(ID_FILE_CLOSE, [this] { CanClose(); });
    MapCommand(ID_FILE_SAVE, [this] { SaveFile(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { SaveFileAs(); });
    MapCommand(ID_OPTIONS, [this] { ShowOptions(); });
    MapCommand(ID_PROJECT_INFO, [this] { EditProjectInfo(); });
    // Setting the modified state to its present value changes nothing but builds both titles
    // again.
    MapMessage(WM_REFRESH_TITLES, [this](WPARAM, LPARAM) -> LRESULT {
        SetModified(m_bModified);
        return 0;
    });
}

CPricingFrame::~CPricingFrame() = default;

std::wstring CPricingFrame::AppName()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? app->m_strAppName : std::wstring();
}

void CPricingFrame::OnMDIActivate(bool activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CPricingWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    // Posted, not called, so that the titles are set once the activation has run its course. The
    // main window then names the project of the frame just activated.
    if (activate)
        PostMessage(WM_REFRESH_TITLES);
}

// --- creation --------------------------------------------------------------------------

int CPricingFrame::OnCreate()
{
    if (CMDIChildWnd::OnCreate() == -1)
        return -1;
    SetIcon(m_kind.icon);
    ApplyLanguageFont(this);
    // Loaded before the form is created, so a configuration that fails ends the creation with no
    // form made yet.
    if (m_kind.configOnCreate && !LoadConfig())
        return -1;
    CDialog& form = FormDialog();
    if (!form.Create(m_kind.formTemplate, this))
        return -1;
    // SetModified puts this text in front of the project's title, so it has to be read before
    // NewProject runs below.
    m_strCaption = form.GetWindowText();
    // The frame takes the form's size; the form, without its caption, fills
    // the frame from its top-left corner.
    CRect outer;
    // Measured while the form still has its caption: the frame gets the form's full outer size,
    // and the frame's own caption takes the room of the one removed below.
    form.GetWindowRect(&outer);
    SetWindowPos(nullptr, 0, 0, outer.Width(), outer.Height(), SWP_NOZORDER);
    form.ModifyStyle(WS_CAPTION, 0);
    // SWP_FRAMECHANGED makes the removed caption take effect; the zero width and height are
    // ignored because of SWP_NOSIZE.
    form.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOSIZE);
    NewProject();
    return 0;
}

bool CPricingFrame::LoadConfig()
{
    if (LoadFormConfig())
        return true;
    theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_CONFIG_FAILED), AppName(), MB_OK | MB_ICONERROR);
    return false;
}

// --- project and titles ------------------------------------------------------------------

std::optional<std::wstring> CPricingFrame::NextProjectNumber(const std::wstring& setting)
{
    // The leading number is counted on from: "41" gives "42" and "0" gives "1". Text that reads as
    // 0 without being exactly "0", such as an empty setting or "A7", gives no number, and
    // NewProject then leaves the property alone.
    const long n = qlm::ParseLongPrefix(std::wstring_view(setting));
    if (n == 0 && setting != L"0")
        return std::nullopt;
    // Project numbers are whole numbers of the 32-bit range.
    return qlm::FormatInt(static_cast<long long>(ClampToInt32(static_cast<std::int64_t>(n))) + 1);
}

void CPricingFrame::NewProject()
{
    m_strFileTitle = AfxLoadString(IDS_NEW_PROJECT);
    m_strPathName.clear();
    if (CQuillmarApp* app = CQuillmarApp::Get()) {
        m_props.SetProp(L"Creator", app->GetUserName());
        m_props.SetProp(L"CreationDate", app->GetShortDate());
        // The setting is only read here. SaveFile is what raises it, so a project that is never
        // saved uses up no number.
        if (const auto number = NextProjectNumber(app->GetSetting(L"User", L"NumAff", L"0")))
            m_props.SetProp(L"NumAff", *number);
    }
    // Comes last because the titles need the file title set above. The properties just filled in
    // do not count as a change.
    SetModified(false);
}

std::wstring CPricingFrame::MainTitle(const std::wstring& current, const std::wstring& title)
{
    // The old suffix is cut before the new one is added, so suffixes do not pile up: "App - (A *)"
    // with the title "B" becomes "App - (B)". An empty title only removes the suffix. A match at
    // position 0 is not cut, since that would leave no name at all.
    std::wstring text = current;
    const std::size_t suffix = text.find(L" - (");
    if (suffix != std::wstring::npos && suffix > 0)
        text.erase(suffix);
    if (!title.empty())
        text += L" - (" + title + L")";
    return text;
}

void CPricingFrame::SetModified(bool modified)
{
    m_bModified = modified;
    const std::wstring title = m_strFileTitle + (modified ? L" *" : L"");
    SetWindowText(m_strCaption + L"  " + title);
    // The window's present text is the input here, which works because MainTitle first takes off
    // the project part set by an earlier call.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
        app->m_pMainWnd->SetWindowText(MainTitle(app->m_pMainWnd->GetWindowText(), title));
}

bool CPricingFrame::CanClose()
{
    // Up to two questions come in turn, first for a line still being edited, then for unsaved
    // changes. Cancelling either one keeps the window open, and so does a save that fails or is
    // cancelled; answering no to the second closes without saving.
    if (LinePageOpen() &&
        theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_LINE_OPEN), AppName(), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    if (m_bModified) {
        std::wstring question = AfxLoadString(IDS_SAVE_CHANGES);
        CLanguageUi::FormatMessageS(question, m_strFileTitle);
        const int answer = theLanguageUi.WndMessageBox(this, question, AppName(), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDYES && !SaveFile())
            return false;
    }
    // A true result means that the window has been destroyed, so a caller must not go on using it.
    DestroyWindow();
    return true;
}

void CPricingFrame::OnClose()
{
    // The result can be dropped because CanClose destroys the window itself when closing is
    // allowed.
    CanClose();
}

// --- options and project information --------------------------------------------------------

void CPricingFrame::ShowOptions()
{
    // Only bit 0 of the sheet's result counts here: 1 and 3 reload the price lists, 2 does not.
    if (ShowOptionsSheet(nullptr, m_kind.optionsMode) & 1)
        ReloadPriceLists();
}

bool CPricingFrame::EditProjectInfo()
{
    CProjectInfoDlg dialog;
    dialog.m_pProps = &m_props;
    if (dialog.DoModal() != IDOK)
        return false;
    // Leaving the dialog with OK marks the project as modified even when no field was altered.
    SetModified(true);
    return true;
}

CLinearExportProject CPricingFrame::ExportProject()
{
    CLinearExportProject project;
    CProjectInfoDlg info;
    info.m_pProps = &m_props;
    // The dialog is created but not run, just to have its members filled from m_props, and they
    // are copied before its window goes. When it cannot be created these fields keep their
    // defaults and the export still goes on.
    if (info.Create(CProjectInfoDlg::IDD, nullptr)) {
        project.numAff = info.m_strNumAff;
        project.creator = info.m_strCreator;
        project.creationDate = info.m_strCreationDate;
        project.name = info.m_strName;
        project.comment = info.m_strComment;
        project.modificationDate = info.m_strModificationDate;
        project.client = info.m_strClient;
        project.societe = info.m_strSociete;
        project.adresse = info.m_strAdresse;
        project.codePostal = info.m_strCodePostal;
        project.ville = info.m_strVille;
        project.telephone = info.m_strTelephone;
        project.fax = info.m_strFax;
        project.devisDate = info.m_strDevisDate;
        project.commande = info.m_strCommande;
        project.delai = info.m_strDelai;
        project.livraison = info.m_strLivraison;
        info.DestroyWindow();
    }
    // These come from the application's settings, not from the project: an export names the
    // present user here, while the creator above is the one stored with the project.
    if (const CQuillmarApp* app = CQuillmarApp::Get()) {
        project.userName = app->GetSetting(L"User", L"Name", L"");
        project.userDept = app->GetSetting(L"User", L"Dept", L"");
        project.userPhone = app->GetSetting(L"User", L"Phone", L"");
        project.userFax = app->GetSetting(L"User", L"Fax", L"");
        project.userMail = app->GetSetting(L"User", L"Email", L"");
    }
    return project;
}

// --- files ---------------------------------------------------------------------------------

std::unique_ptr<CFile> CPricingFrame::MakeFile()
{
    return std::make_unique<CFile>();
}

void CPricingFrame::ReportFileError(UINT prompt)
{
    ReportFileError(prompt, m_strFileTitle);
}

void CPricingFrame::ReportFileError(UINT prompt, const std::wstring& title)
{
    std::wstring text = AfxLoadString(prompt);
    CLanguageUi::FormatMessageS(text, title);
    theLanguageUi.WndMessageBox(this, text, AppName(), MB_OK | MB_ICONEXCLAMATION);
}

// Returns 0 when the file was written, otherwise the id of the message to show. The bytes go to a
// temporary path, and Commit is reached only when they were written, synced and closed without an
// exception.
UINT CPricingFrame::WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    // Declared before the file so that it is destroyed after it: the file object is gone before
    // the CSafeSave whose temporary path it used.
    std::unique_ptr<CSafeSave> target;
    std::unique_ptr<CFile> file = MakeFile();
    // Making and opening the file has a try block of its own because its failures get other
    // messages than those of writing. Open reports through its result and openError, the CSafeSave
    // by throwing; both end in CreatePrompt.
    try {
        target = std::make_unique<CSafeSave>(path);
        CFileException openError;
        if (!file->Open(target->GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &openError))
            return CreatePrompt(openError);
    } catch (const CFileException& e) {
        return CreatePrompt(e);
    }
    try {
        file->Write(bytes.data(), bytes.size());
        // The order matters: Commit has to find a file that is flushed and closed.
        file->Sync();
        file->Close();
        target->Commit();
    } catch (const CFileException& e) {
        file->Abort();
        // CFileException must be caught before the more general CException below, or the cause
        // that tells a full disk from other failures would be lost.
        return WritePrompt(e);
    } catch (const CException&) {
        file->Abort();
        return AFX_IDP_FAILED_IO_ERROR_WRITE;
    }
    return 0;
}

bool CPricingFrame::SaveFile()
{
    if (m_strPathName.empty())
        return SaveFileAs();
    const std::wstring* date = m_props.GetProp(L"ModificationDate");
    // A copy is needed, because SetProp below changes the property that the pointer leads to. It
    // is put back when the write fails; a date that was absent comes back as an empty one.
    const std::wstring previousDate = date ? *date : std::wstring();
    CQuillmarApp* app = CQuillmarApp::Get();
    // Set before ProjectBytes is called, so that the bytes written can carry the new date.
    if (app)
        m_props.SetProp(L"ModificationDate", app->GetShortDate());
    if (const UINT failure = WriteWholeFile(m_strPathName, ProjectBytes())) {
        m_props.SetProp(L"ModificationDate", previousDate);
        ReportFileError(failure);
        return false;
    }
    OnSaved();
    if (app) {
        // The settings keep the highest project number saved.
        const std::wstring* number = m_props.GetProp(L"NumAff");
        // The numbers are compared as integers, not as text: "10" replaces "9", while saving an
        // older project 7 leaves the setting alone.
        if (number && !number->empty() &&
            qlm::ParseIntOrZero(app->GetSetting(L"User", L"NumAff", L"0")) < qlm::ParseIntOrZero(*number))
            app->WriteSetting(L"User", L"NumAff", *number);
    }
    if (CWinApp* winApp = AfxGetApp())
        winApp->AddToRecentFileList(m_strPathName);
    // Reached only after a successful write, so a save that failed keeps the modified mark.
    SetModified(false);
    return true;
}

std::wstring CPricingFrame::SaveFilter(const std::wstring& type, const std::wstring& allFiles,
                                       const std::wstring& extension)
{
    // Finds the fourth line of the type text by stepping over three line breaks: "a\nb\nc\nPrices
    // (*.run)\nd" gives "Prices (*.run)". With fewer than three breaks the name stays empty; a
    // fourth line without a break behind it is taken to the end.
    std::size_t at = 0;
    for (int n = 0; n < 3 && at != std::wstring::npos; ++n) {
        at = type.find(L'\n', at);
        if (at != std::wstring::npos)
            ++at;
    }
    const std::wstring pattern = L"*." + extension;
    std::wstring name = at != std::wstring::npos ? type.substr(at, type.find(L'\n', at) - at) : std::wstring();
    // Without a name of its own the pattern names the pricing files.
    if (name.empty())
        name = pattern;
    // The search goes on behind the inserted pattern. Starting again from the front would never
    // end for an extension that itself begins with "run".
    for (std::size_t pos = name.find(L"*.run"); pos != std::wstring::npos; pos = name.find(L"*.run", pos + pattern.size()))
        name.replace(pos, 5, pattern);
    // Names and patterns alternate between bars, and a double bar ends the list. With the
    // extension "abc" the name above gives "Prices (*.abc)|*.abc|", followed by the entry for all
    // files.
    return name + L"|" + pattern + L"|" + allFiles + L"|*.*||";
}

bool CPricingFrame::SaveFileAs()
{
    // OFN_NOCHANGEDIR keeps browsing in the dialog from moving the current folder of the process.
    CFileDialog dialog(false, m_kind.extension, m_strFileTitle,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST,
                       SaveFilter(AfxLoadString(kDocType), AfxLoadString(AFX_IDS_ALLFILTER), m_kind.extension), this);
    dialog.m_ofn.title = AfxLoadString(AFX_IDS_SAVEFILE);
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        dialog.m_ofn.initialDir = app->m_strMyDocuments;
    if (dialog.DoModal() != IDOK)
        return false;
    const std::wstring path = dialog.GetPathName();
    if (path.empty())
        return false;
    // The path must be set before SaveFile is called, which would otherwise come straight back
    // here.
    m_strPathName = path;
    m_strFileTitle = dialog.GetFileName();
    return SaveFile();
}

// --- spreadsheet export ----------------------------------------------------------------------

bool CPricingFrame::HelperCanStart(bool printing)
{
    return CExport::HelperCanStart(printing);
}

int CPricingFrame::StartSheetHelper(const std::wstring& workbook, const std::wstring& values, int mode,
                                    const std::wstring& output)
{
    return RunSheetPrinter(this, workbook, values, CExport::kMacroName, L"", mode, output);
}

void CPricingFrame::StartSheetExport(bool save, const std::wstring& workbookName,
                                     const std::function<bool(const std::wstring&)>& writeValues)
{
    // While a helper still works on the values file nothing is written; a
    // printout also needs the printing tools.
    if (!HelperCanStart(!save))
        return;
    CQuillmarApp* app = CQuillmarApp::Get();
    const std::wstring dataDir = app ? app->m_strDataDir : std::wstring();
    // The names are appended directly, here and for the models folder below, so the data folder
    // has to end with a separator.
    const std::wstring values = dataDir + CExport::kValuesFileName;
    // The values are written before the first dialog opens. Cancelling a dialog after this starts
    // no helper but leaves the values file written.
    if (!writeValues(values))
        return;
    CFileDialog choice(true, L"xlsx", AfxLoadString(kTemplateName), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       CExport::kWorkbookFilter, this);
    choice.m_ofn.title = AfxLoadString(kTemplateTitle);
    choice.m_ofn.initialDir = dataDir + L"MODELS/";
    if (choice.DoModal() != IDOK)
        return;
    const std::wstring workbook = choice.GetPathName();
    // Printing is the default, with an empty output path; saving switches the mode and names a
    // target workbook.
    int mode = kPrintMode;
    std::wstring output;
    if (save) {
        CFileDialog target(false, L"xlsx", workbookName, OFN_NOREADONLYRETURN | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           CExport::kWorkbookFilter, this);
        target.m_ofn.title = AfxLoadString(kWorkbookTitle);
        target.m_ofn.initialDir = app ? app->m_strMyDocuments : std::wstring();
        if (target.DoModal() != IDOK)
            return;
        // The helper replaces the workbook when it has made the new one:
        // nothing is deleted before it runs.
        output = target.GetPathName();
        mode = kSaveMode;
    }
    // A result of 0 is reported as a helper that did not start; any other result is passed over in
    // silence.
    if (StartSheetHelper(workbook, values, mode, output) == 0)
        AfxMessageBox(AfxLoadString(kHelperNotStarted), MB_OK | MB_ICONEXCLAMATION);
}
