#pragma once
// The project information dialog (template 232): the project's data and its
// customer's, kept as named properties of a property set. For a design
// document it also chooses the document's unit system. Two bitmap buttons
// read the customer's data from, and write it to, a customer file ("t0p",
// section [Customer]).
//
// Used modally (only OK stores anything), or as a hidden reader: created on a
// property set without a document, its members are filled by OnInitDialog
// and read by the caller, which then destroys it.

#include "platform/framework/CDialog.h"

#include <string>

class CDocProps;
class CPavinDoc;

class CProjectInfoDlg : public CDialog {
public:
    static constexpr UINT IDD = 232;
    static constexpr int IDC_IMPORT = 3;
    static constexpr int IDC_EXPORT = 4;
    static constexpr int IDC_NAME = 1006;
    static constexpr int IDC_NUMAFF = 1007;
    static constexpr int IDC_VILLE = 1008;
    static constexpr int IDC_TELEPHONE = 1009;
    static constexpr int IDC_COMMENT = 1010;
    static constexpr int IDC_CREATOR = 1017;
    static constexpr int IDC_CREATION_DATE = 1018;
    static constexpr int IDC_CLIENT = 1019;
    static constexpr int IDC_SOCIETE = 1020;
    static constexpr int IDC_ADRESSE = 1021;
    static constexpr int IDC_CODE_POSTAL = 1022;
    static constexpr int IDC_DELAI = 1023;
    static constexpr int IDC_FAX = 1024;
    static constexpr int IDC_MODIFICATION_DATE = 1025;
    static constexpr int IDC_DEVIS_DATE = 1026;
    static constexpr int IDC_COMMANDE = 1027;
    static constexpr int IDC_LIVRAISON = 1028;
    static constexpr int IDC_UNIT = 1064;
    static constexpr int IDC_UNIT_LABEL = 1103;
    static constexpr UINT kImportBitmap = 245;
    static constexpr UINT kExportBitmap = 246;
    // A customer file's values are read with at most this many characters.
    static constexpr std::size_t kCustomerValueLimit = 499;

    explicit CProjectInfoDlg(CWnd* parent = nullptr);

    // Runs the dialog modally on the design document.
    static void EditDocument(CPavinDoc& doc);

    // Reads the seven customer fields from a customer file and shows them;
    // a file without the section empties them.
    void ImportCustomer(const std::wstring& path);
    // Writes the seven customer fields and CLI_DISCOUNT "0" into the file's
    // [Customer] section; false when it cannot be written.
    bool ExportCustomer(const std::wstring& path);

    CPavinDoc* m_pDoc = nullptr;
    CDocProps* m_pProps = nullptr;
    std::wstring m_strName;
    std::wstring m_strTelephone;
    std::wstring m_strFax;
    std::wstring m_strCreator;
    std::wstring m_strNumAff;
    std::wstring m_strClient;
    std::wstring m_strSociete;
    std::wstring m_strAdresse;
    std::wstring m_strCodePostal;
    std::wstring m_strVille;
    int m_nUnit = -1;
    std::wstring m_strCreationDate;
    std::wstring m_strModificationDate;
    std::wstring m_strDevisDate;
    std::wstring m_strComment;
    std::wstring m_strDelai;
    std::wstring m_strCommande;
    std::wstring m_strLivraison;
    std::wstring m_strCaption;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct Field {
        const wchar_t* key;
        std::wstring CProjectInfoDlg::*member;
        int control;
    };
    // The stored fields in the order they are stored.
    static const Field kFields[17];
    // The customer file's keys with their fields, in file order.
    static const Field kCustomerFields[7];

    void OnSelChangeUnit();
    void OnImportCustomer();
    void OnExportCustomer();
    void FillUnits();
    // The entry index of the document's unit system in the unit table, -1
    // when the table lacks it.
    int FindDocUnit() const;
};
