#pragma once
// The catalogue-names page of the options sheet: the price lists with their
// names and alternative names, edited one at a time. An emptied name makes
// both names "***". After OK the sheet stores the names when one changed.

#include "app/CTranslatedPage.h"

#include <array>
#include <string>

class CPageHbaseCat : public CTranslatedPage {
public:
    static constexpr UINT IDD = 206;
    static constexpr int IDC_LIST = 1044;
    static constexpr int IDC_NAME = 1063;
    static constexpr int IDC_ALT_NAME = 1017;
    static constexpr int kMaxEntries = 15;

    // Lists the catalogues: with [Database] JustOneCat exactly "yes" only
    // the current one ([Database] CurrentCat); catalogues 1 to 4 always,
    // 5 to 15 when they have a name.
    CPageHbaseCat();

    std::wstring m_strName;
    int m_nSel = -1;
    std::wstring m_strAltName;
    std::array<std::wstring, kMaxEntries> m_astrName;
    std::array<std::wstring, kMaxEntries> m_astrAltName;
    std::array<int, kMaxEntries> m_anCatalogue{};
    int m_nCount = 0;
    int m_bModified = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    void OnSelChange();
    void OnNameKillFocus();
};
