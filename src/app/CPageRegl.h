#pragma once
// The steps page of the options sheet: the zoom and move steps as whole
// percentages from 1 to 200.

#include "app/CTranslatedPage.h"

class CPageRegl : public CTranslatedPage {
public:
    static constexpr UINT IDD = 165;
    static constexpr int IDC_DEFAULT = 1023;
    static constexpr int IDC_ZOOM_IN = 1007;
    static constexpr int IDC_ZOOM_OUT = 1008;
    static constexpr int IDC_MOVE_LEFT = 1009;
    static constexpr int IDC_MOVE_RIGHT = 1010;
    static constexpr int IDC_MOVE_UP = 1014;
    static constexpr int IDC_MOVE_DOWN = 1015;
    static constexpr int IDC_ZOOM_ALL = 1026;

    CPageRegl();

    int m_nMoveDown = 1;
    int m_nMoveRight = 1;
    int m_nMoveLeft = 1;
    int m_nMoveUp = 1;
    int m_nZoomOut = 1;
    int m_nZoomIn = 1;
    int m_nZoomAll = 1;

    // The page's default values, shown in the controls when it has them.
    void OnReset() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override { return TranslatedOnInitDialog(); }
};
