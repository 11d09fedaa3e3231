/*
 * Holds the user's contact texts as plain public members, which the data exchange fills from the
 * edit boxes or writes to them.
 */
#pragma once
// The user page of the options sheet: name, department, telephone, fax and
// e-mail.

#include "app/CTranslatedPage.h"

#include <string>

class CPageUser : public CTranslatedPage {
public:
    static constexpr UINT IDD = 166;
    static constexpr int IDC_NAME = 1027;
    static constexpr int IDC_DEPT = 1028;
    static constexpr int IDC_PHONE = 1029;
    static constexpr int IDC_EMAIL = 1030;
    static constexpr int IDC_FAX = 1031;

    CPageUser() : CTranslatedPage(IDD) {}

    // These texts can be set before the page is shown and are up to date after a saving exchange.
    std::wstring m_strName;
    std::wstring m_strPhone;
    std::wstring m_strDept;
    std::wstring m_strFax;
    std::wstring m_strEmail;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override { return TranslatedOnInitDialog(); }
};
