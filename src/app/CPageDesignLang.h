#pragma once
// The designation-language page of the options sheet: which designation
// text the article data shows (0 local, 1 English, 2 the option text) and
// whether the packaging is shown.

#include "app/CTranslatedPage.h"

#include <string>

class CPageDesignLang : public CTranslatedPage {
public:
    static constexpr UINT IDD = 199;
    static constexpr int IDC_DEFAULT = 1023;
    static constexpr int IDC_LOCAL = 1105;
    static constexpr int IDC_PACKAGING = 1074;

    CPageDesignLang();

    // The choice of a [Database] LANG_DESIGN text: "LOCAL" and "1" 0, "UK"
    // and "2" 1, "OPTION" and "3" 2 (letter case counts); another text
    // answers -1.
    static int ChoiceOf(const std::wstring& text);
    // The text written for a choice: "UK", "OPTION", else "LOCAL".
    static std::wstring TextOf(int choice);

    int m_nDesignLang = 0;
    int m_bPackaging = 0;

    void OnReset() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override { return TranslatedOnInitDialog(); }
};
