#pragma once
// The thermal page of JT runs: a mode and, in mode 2, three numbers.

#include "properties/CPropPage.h"

class CRunThermalPage : public CPropPage {
public:
    static constexpr UINT kTemplate = 164;
    static constexpr int kMode = 1059;
    static constexpr int kFirst = 1704;
    static constexpr int kSecond = 1705;
    static constexpr int kThird = 1706;
    static constexpr int kLabelA = 1069;
    static constexpr int kLabelB = 1071;
    static constexpr int kNote = 1095;

    explicit CRunThermalPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnModeChange();

    int m_nMode = -1;
    int m_nShownMode = -1;
};
