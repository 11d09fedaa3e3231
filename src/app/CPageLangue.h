#pragma once
// The language page of the options sheet: the installed languages in an
// owner-drawn drop-down list, each drawn in its own script's font with its
// country's flag (a cell of bitmap 223). The language chosen applies at the
// next start.

#include "app/CTranslatedPage.h"

#include <string>

class CPageLangue : public CTranslatedPage {
public:
    static constexpr UINT IDD = 168;
    static constexpr int IDC_LANGUAGES = 1029;
    static constexpr UINT IDB_FLAGS = 223;
    static constexpr int kFlagWidth = 19;
    static constexpr int kFlagHeight = 13;
    static constexpr int kFlagsPerRow = 5;

    CPageLangue() : CTranslatedPage(IDD) {}

    // The position of a language number in the flag picture; -1 without a
    // flag.
    static int FlagIndex(int languageNumber);
    // The language number of an entry's key: its text before "--" (all of
    // it without "--").
    static std::wstring LanguageNumberText(const std::wstring& key);
    // The source rectangle of a flag in bitmap 223 (20 x 14 from its cell's
    // corner).
    static CRect FlagSource(int flagIndex);

    // The index of the entry of the application's language list whose
    // number equals that language number (both read as integers); -1 when
    // none does.
    static int FindLanguage(const std::wstring& languageId);

    int m_nLanguage = -1;
    // The language number the page starts on; empty: the running one.
    std::wstring m_strCurrentLanguage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

private:
    void DrawLanguage(DRAWITEMSTRUCT& item);
};
