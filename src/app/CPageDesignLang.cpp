/*
 * Exchanges the designation language and the packaging option with the controls, and converts the
 * language between its stored text and the radio index.
 */
#include "app/CPageDesignLang.h"

#include "platform/framework/DataExchange.h"

CPageDesignLang::CPageDesignLang() : CTranslatedPage(IDD)
{
    MapCommand(IDC_DEFAULT, [this] { OnReset(); });
}

int CPageDesignLang::ChoiceOf(const std::wstring& text)
{
    if (text == L"LOCAL" || text == L"1")
        return 0;
    if (text == L"UK" || text == L"2")
        return 1;
    if (text == L"OPTION" || text == L"3")
        return 2;
    return -1;
}

std::wstring CPageDesignLang::TextOf(int choice)
{
    if (choice == 1)
        return L"UK";
    if (choice == 2)
        return L"OPTION";
    // A choice outside 0 to 2, such as the -1 that ChoiceOf gives for an unknown text, is written
    // as LOCAL.
    return L"LOCAL";
}

void CPageDesignLang::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_LOCAL, m_nDesignLang);
    DDX_Check(pDX, IDC_PACKAGING, m_bPackaging);
}

void CPageDesignLang::OnReset()
{
    m_nDesignLang = 0;
    m_bPackaging = 0;
    if (HasWindow())
        UpdateData(false);
}
