#pragma once
// The mounting page of ranges JN, JS and JX: the side an element is mounted
// on ("MOUNT", stored only where it differs from the element's default
// side), the short-circuit rating of an OZ element ("INT") and the
// conductor arrangement of a coded element ("POL"). Every change is applied
// at once in its own undo step.

#include "properties/CElementPage.h"

class CMountingPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30749;
    static constexpr int kSideA = 1640;
    static constexpr int kSideB = 1641;
    static constexpr int kThirdSide = 1642;
    static constexpr int kSwitch = 1643;
    static constexpr UINT kSwitchBitmap = 31062;
    static constexpr int kShortCircuit = 1167;
    static constexpr int kShortCircuitLabel = 1070;
    static constexpr int kCaptionText = 1071;
    static constexpr int kPolarity = 1166;
    static constexpr int kPolarityLabel = 1069;

    explicit CMountingPage(CRun* run);

protected:
    bool OnInitDialog() override;

private:
    void OnSide();
    void OnSwitch();
    void OnShortCircuit();
    void OnPolarity();
    void FillShortCircuits();
    void FillPolarities();
};
