/*
 * Edits a property set's project and customer texts, and for a design document its unit system,
 * through one table of fields. OnInitDialog copies the properties into string members, the data
 * exchange moves them between members and controls, and OnOK writes them back. Import and export
 * use a second, smaller table that points at the same members, so imported customer data reaches
 * the properties only through OnOK. m_pProps and m_pDoc have to be set before the dialog is
 * created; without a document the unit controls are hidden.
 */
#include "app/CProjectInfoDlg.h"

#include "services/CDimUnitEntry.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "services/TextUtilities.h"
#include "document/CDesignApp.h"
#include "document/CDocProps.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CFileDialog.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/profile/CProfileFile.h"

namespace {

constexpr const wchar_t* kCustomerSection = L"Customer";
constexpr const wchar_t* kCustomerFilter = L"t0p File (*.t0p) |*.t0p||";

// The starting folder of both customer file dialogs; empty when the running application is not a
// CQuillmarApp.
std::wstring ProjectsFolder()
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    return app ? app->m_strMyDocuments : std::wstring();
}

} // namespace

// Each row ties a property key to a member and its control. Loading, exchange and saving all walk
// this table, so a new property needs one row, a member, a control and the array size in the
// class.
const CProjectInfoDlg::Field CProjectInfoDlg::kFields[17] = {
    {L"NumAff", &CProjectInfoDlg::m_strNumAff, IDC_NUMAFF},
    {L"Creator", &CProjectInfoDlg::m_strCreator, IDC_CREATOR},
    {L"Name", &CProjectInfoDlg::m_strName, IDC_NAME},
    {L"CreationDate", &CProjectInfoDlg::m_strCreationDate, IDC_CREATION_DATE},
    {L"ModificationDate", &CProjectInfoDlg::m_strModificationDate, IDC_MODIFICATION_DATE},
    {L"Comment", &CProjectInfoDlg::m_strComment, IDC_COMMENT},
    {L"DevisDate", &CProjectInfoDlg::m_strDevisDate, IDC_DEVIS_DATE},
    {L"Delai", &CProjectInfoDlg::m_strDelai, IDC_DELAI},
    {L"Commande", &CProjectInfoDlg::m_strCommande, IDC_COMMANDE},
    {L"Livraison", &CProjectInfoDlg::m_strLivraison, IDC_LIVRAISON},
    {L"Client", &CProjectInfoDlg::m_strClient, IDC_CLIENT},
    {L"Societe", &CProjectInfoDlg::m_strSociete, IDC_SOCIETE},
    {L"Adresse", &CProjectInfoDlg::m_strAdresse, IDC_ADRESSE},
    {L"CodePostal", &CProjectInfoDlg::m_strCodePostal, IDC_CODE_POSTAL},
    {L"Ville", &CProjectInfoDlg::m_strVille, IDC_VILLE},
    {L"Telephone", &CProjectInfoDlg::m_strTelephone, IDC_TELEPHONE},
    {L"Fax", &CProjectInfoDlg::m_strFax, IDC_FAX},
};

// The rows reuse members and controls of kFields under the customer file's own keys. A member
// listed here but not there would be imported and then lost, since OnOK stores kFields only.
const CProjectInfoDlg::Field CProjectInfoDlg::kCustomerFields[7] = {
    {L"CLI_NAME", &CProjectInfoDlg::m_strClient, IDC_CLIENT},
    {L"CLI_COMPANY", &CProjectInfoDlg::m_strSociete, IDC_SOCIETE},
    {L"CLI_ADDRESS", &CProjectInfoDlg::m_strAdresse, IDC_ADRESSE},
    {L"CLI_ZIP", &CProjectInfoDlg::m_strCodePostal, IDC_CODE_POSTAL},
    {L"CLI_CITY", &CProjectInfoDlg::m_strVille, IDC_VILLE},
    {L"CLI_PH", &CProjectInfoDlg::m_strTelephone, IDC_TELEPHONE},
    {L"CLI_FAX", &CProjectInfoDlg::m_strFax, IDC_FAX},
};

CProjectInfoDlg::CProjectInfoDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(CBN_SELCHANGE, IDC_UNIT, [this] { OnSelChangeUnit(); });
    MapControl(BN_CLICKED, IDC_IMPORT, [this] { OnImportCustomer(); });
    MapControl(BN_CLICKED, IDC_EXPORT, [this] { OnExportCustomer(); });
}

void CProjectInfoDlg::EditDocument(CPavinDoc& doc)
{
    CProjectInfoDlg dialog;
    dialog.m_pDoc = &doc;
    // The properties belong to the document; the dialog only borrows them, so the document has to
    // outlive the modal run.
    dialog.m_pProps = &doc.GetDocProps();
    dialog.DoModal();
}

void CProjectInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (const Field& field : kFields)
        DDX_Text(pDX, field.control, this->*field.member);
    // Without a document the list is never filled and has no index to exchange.
    if (m_pDoc)
        DDX_CBIndex(pDX, IDC_UNIT, m_nUnit);
}

// The result is a position in the table, not a unit identifier: with identifiers 1, 4 and 7 and a
// document on 4 it is 1. The first match wins if an identifier occurs twice.
int CProjectInfoDlg::FindDocUnit() const
{
    const CDesignApp* app = CDesignApp::Get();
    if (!m_pDoc || !app)
        return -1;
    const auto entries = app->GetUnitEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (qlm::ParseIntOrZero(entries[i].m_strIdd) == m_pDoc->GetUnitSystemId())
            return static_cast<int>(i);
    return -1;
}

void CProjectInfoDlg::FillUnits()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UNIT));
    if (!list)
        return;
    // Entries are added in table order so that a list index is also an index into GetUnitEntries,
    // which OnOK relies on. A list box that sorted its entries would break this.
    list->ResetContent();
    if (const CDesignApp* app = CDesignApp::Get())
        for (const CDimUnitEntry& entry : app->GetUnitEntries())
            list->AddString(entry.m_strLabel);
    m_nUnit = FindDocUnit();
}

bool CProjectInfoDlg::OnInitDialog()
{
    if (auto* import = dynamic_cast<CButton*>(GetDlgItem(IDC_IMPORT)))
        import->SetBitmap(kImportBitmap);
    if (auto* exportButton = dynamic_cast<CButton*>(GetDlgItem(IDC_EXPORT)))
        exportButton->SetBitmap(kExportBitmap);
    // A missing property reads as empty; the document reads the same set.
    for (const Field& field : kFields) {
        // Without a property set the lookup is skipped and the fields come up empty.
        const std::wstring* value = m_pProps ? m_pProps->GetProp(field.key) : nullptr;
        this->*field.member = value ? *value : std::wstring();
    }
    if (m_pDoc) {
        FillUnits();
    } else {
        for (int id : {IDC_UNIT_LABEL, IDC_UNIT})
            if (CWnd* item = GetDlgItem(id))
                item->ShowWindow(SW_HIDE);
    }
    // The base class runs the first data exchange, which puts the members into the controls. The
    // fields, the unit list and m_nUnit therefore have to be ready before this call.
    CDialog::OnInitDialog();
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

void CProjectInfoDlg::OnOK()
{
    // A failed exchange leaves the dialog open and stores nothing.
    if (!UpdateData(true))
        return;
    // The dialog object outlives this call, so the members can still be read below.
    EndDialog(IDOK);
    if (!m_pProps)
        return;
    // Every stored property that changes marks the document modified (a
    // customer or date edit is as much a change as a new name).
    bool changed = false;
    for (const Field& field : kFields) {
        const std::wstring* before = m_pProps->GetProp(field.key);
        const std::wstring& after = this->*field.member;
        // A missing property compares as an empty text: left empty it is no change, though SetProp
        // then stores it as an empty property. Comparing has to come before SetProp, which
        // replaces the old value.
        if ((before ? *before : std::wstring()) != after)
            changed = true;
        m_pProps->SetProp(field.key, after);
    }
    if (!m_pDoc)
        return;
    // With no entry chosen (the table lacks the document's unit) the
    // document keeps its unit system.
    const CDesignApp* app = CDesignApp::Get();
    // The index is checked against the table as it is now, which also covers the -1 of a document
    // whose unit is not listed.
    if (app && m_nUnit >= 0 && m_nUnit < static_cast<int>(app->GetUnitEntries().size())) {
        const int id = qlm::ParseIntOrZero(app->GetUnitEntries()[static_cast<std::size_t>(m_nUnit)].m_strIdd);
        if (id != m_pDoc->GetUnitSystemId())
            changed = true;
        m_pDoc->SetUnitSystem(id);
    }
    if (changed)
        m_pDoc->SetModifiedFlag(true);
    // Runs even when nothing changed; the null sender means that no view is left out.
    m_pDoc->UpdateAllViews(nullptr);
}

void CProjectInfoDlg::OnSelChangeUnit()
{
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UNIT)))
        m_nUnit = list->GetCurSel();
}

void CProjectInfoDlg::ImportCustomer(const std::wstring& path)
{
    const qlm::CProfileFile file(path);
    for (const Field& field : kCustomerFields) {
        // The limit counts one more than the 499 characters kept, for the terminating null. The
        // member and the control are set together, so a later exchange in either direction finds
        // the same text.
        this->*field.member = file.GetString(kCustomerSection, field.key, L"", kCustomerValueLimit + 1);
        SetDlgItemText(field.control, this->*field.member);
    }
}

bool CProjectInfoDlg::ExportCustomer(const std::wstring& path)
{
    qlm::CProfileFile file(path);
    // Stops at the first write that fails; the remaining keys and CLI_DISCOUNT are then not
    // written.
    for (const Field& field : kCustomerFields)
        if (!file.WriteString(kCustomerSection, field.key, this->*field.member))
            return false;
    return file.WriteString(kCustomerSection, L"CLI_DISCOUNT", L"0");
}

void CProjectInfoDlg::OnImportCustomer()
{
    CFileDialog dialog(true, L"t0p", L"", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCustomerFilter, this);
    dialog.m_ofn.initialDir = ProjectsFolder();
    if (dialog.DoModal() != IDOK)
        return;
    ImportCustomer(dialog.GetPathName());
}

void CProjectInfoDlg::OnExportCustomer()
{
    CFileDialog dialog(false, L"t0p", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN,
                       kCustomerFilter, this);
    dialog.m_ofn.initialDir = ProjectsFolder();
    if (dialog.DoModal() != IDOK)
        return;
    // Brings what the user has typed into the members, since ExportCustomer reads those and not
    // the controls. It changes no property: cancelling the dialog afterwards still leaves the
    // document as it was.
    if (!UpdateData(true))
        return;
    if (!ExportCustomer(dialog.GetPathName()))
        AfxMessageBox(AfxFormatStrings(AfxLoadString(AFX_IDP_FAILED_TO_SAVE_DOC), {dialog.GetPathName()}),
                      MB_OK | MB_ICONEXCLAMATION);
}
