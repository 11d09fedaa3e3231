#pragma once
// The supports page: automatic supports, their spacing, additional
// supports, the support kind and, on some ranges, the riser fixing.

#include "properties/CPropPage.h"

#include <string>

class CRunSupportsPage : public CPropPage {
public:
    static constexpr UINT kTemplate = 205;
    static constexpr int kAuto = 1068;
    static constexpr int kSpacing = 1066;
    static constexpr int kExtra = 1067;
    static constexpr int kSpacingMain = 1071;
    static constexpr int kKind = 1020;
    static constexpr int kRiserGroup = 1096;
    static constexpr int kRiserClamps = 1105;
    static constexpr int kRiserSprings = 1106;

    explicit CRunSupportsPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowWindow(bool show, UINT status) override;

private:
    void ShowSpacing(int spacing);

    std::wstring m_strSpacing;
    int m_bAuto = 0;
    int m_nExtra = 0;
    int m_nSpacing = 0;
};
