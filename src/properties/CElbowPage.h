#pragma once
// The elbow page: a special angle for an elbow ("ELBOW_ANGL", 90 to 179
// degrees) and, where the range offers it, an elbow with a length
// ("ELBOW_LENG"). Mode bit 0: the elbow has the standard angle only; bit 1:
// the length option is offered. Nothing can be changed on a calculated run.

#include "properties/CElementPage.h"

class CElbowPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 194;
    static constexpr int kSpecial = 1019;
    static constexpr int kLengthOption = 1020;
    static constexpr int kAngleLabel = 1114;
    static constexpr int kAngle = 1006;
    static constexpr int kNote = 1115;
    static constexpr int kStandardOnly = 1;
    static constexpr int kOffersLength = 2;

    explicit CElbowPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSpecialClicked();
    bool Editable() const { return !Calculated(); }

    int m_bSpecial = 0;
    int m_bLength = 0;
    int m_nAngle = 90;
};
