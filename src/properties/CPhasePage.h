#pragma once
// The phase page: the phase order of the run at the shown element, which
// the user may give by hand (the run then stores the order that yields it
// at the element), and whether the drawing marks the phases. Every change
// is applied at once, each in its own undo step.

#include "properties/CElementPage.h"

class CPhasePage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30748;
    static constexpr int kOrderList = 1637;
    static constexpr int kGiven = 1638;
    static constexpr int kShowMarks = 1639;
    // The run's flags: the drawing marks the phases; the order is given by
    // the user.
    static constexpr std::uint32_t kFlagMarks = 0x02;
    static constexpr std::uint32_t kFlagGiven = 0x08;

    explicit CPhasePage(CRun* run);

protected:
    bool OnInitDialog() override;

private:
    void OnGivenClicked();
    void OnOrderChanged();
    void OnMarksClicked();
    // The list shows the order at the element (nothing for orders 2 to 5).
    void SelectCurrentOrder();
    // After a change of the order: the end-piece page in the element's
    // list fills again, the runs are rebuilt and drawn again.
    void AfterOrderChange();
    void SetRunFlag(std::uint32_t flag, bool set);
};
