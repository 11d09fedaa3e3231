#pragma once
// The labels page of the options sheet: visibility, opacity, font, font
// colour and background of seven label kinds (page kinds 0 to 5 are the
// application's label kinds 0 to 5, page kind 6 its kind 8). The controls
// show one kind at a time; choosing another kind first keeps the values of
// the one shown. Font sizes are kept in points in the height field.

#include "app/CTranslatedPage.h"
#include "platform/core/LogFont.h"

#include <array>

class CPageEtiq : public CTranslatedPage {
public:
    static constexpr UINT IDD = 171;
    static constexpr int IDC_OPAQUE = 1035;
    static constexpr int IDC_KINDS = 1044;
    static constexpr int IDC_VISIBLE = 1049;
    static constexpr int IDC_FONT = 1032;
    static constexpr int IDC_BACKGROUND = 1045;
    static constexpr int IDC_DEFAULT = 1023;
    static constexpr UINT IDS_FIRST_KIND = 31484;
    static constexpr int kKindCount = 7;

    CPageEtiq();

    // The application's label kind of a page kind (6 is kind 8).
    static int AppKind(int pageKind) { return pageKind < 6 ? pageKind : 8; }

    int m_bOpaque = 0;
    int m_nKind = 0;
    int m_bVisible = 0;
    int m_nShownKind = 0;
    LOGFONT m_lf;
    COLORREF m_clrFont = 0;
    COLORREF m_clrBack = 0;
    std::array<int, kKindCount> m_abVisible{};
    std::array<int, kKindCount> m_abOpaque{};
    std::array<LOGFONT, kKindCount> m_alf{};
    std::array<COLORREF, kKindCount> m_aclrFont{};
    std::array<COLORREF, kKindCount> m_aclrBack{};
    std::array<int, kKindCount> m_anFlags{};

    // The defaults of all seven kinds, shown in the controls.
    void OnReset() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    void SetDefaults();
    void OnSelChange();
    void OnFont();
    void OnBackground();
};
