#pragma once
// The parameters of the facility-management export (template 30756): the
// customer, the building's name, type, address, postcode, city and country,
// kept as document properties ("VX_..."). The building types are listed in
// the user's language; the document keeps the English text of the chosen
// one, so that it is written in English and found again in any language.
// OK is enabled only while every field but the country is filled.

#include "platform/framework/CDialog.h"

#include <string>
#include <vector>

class CPavinDoc;

class CVxParamDlg : public CDialog {
public:
    static constexpr UINT IDD = 30756;
    static constexpr int IDC_TYPE = 1017;
    static constexpr int IDC_BUILDING = 1650;
    static constexpr int IDC_CUSTOMER = 1707;
    static constexpr int IDC_ADDRESS = 1708;
    static constexpr int IDC_ZIP = 1709;
    static constexpr int IDC_CITY = 1710;
    static constexpr int IDC_COUNTRY = 1711;
    // The language messages that list the building types, "/" between them.
    static constexpr int kTypeMessages[3] = {2765, 2766, 2767};
    static constexpr std::size_t kMaxTypes = 50;

    explicit CVxParamDlg(CWnd* parent = nullptr);

    // The document whose properties the dialog reads and writes.
    CPavinDoc* m_pDoc = nullptr;
    // The English language file; by default "QLM_044.TXT" of the catalogue
    // folder. A missing file leaves the English texts empty: the shown
    // texts then stand in for them.
    std::wstring m_strEnglishFile;

    // Reads the fields; 1 when every field but the country is filled (OK
    // is enabled then). With `store` the seven properties are written.
    int Validate(bool store);
    // The English types in list order.
    const std::vector<std::wstring>& EnglishTypes() const { return m_englishTypes; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnFieldChanged() { Validate(false); }
    void FillTypes();
    std::wstring Prop(const wchar_t* name) const;

    std::vector<std::wstring> m_shownTypes;
    std::vector<std::wstring> m_englishTypes;
};
