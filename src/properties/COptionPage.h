#pragma once
// The option page of JS elements: whether the element's calculated part is
// the made-to-measure form of a standard part. The run converts the part
// (in its own undo step); the page shows the element again afterwards.

#include "properties/CElementPage.h"

class COptionPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30755;
    static constexpr int kOption = 1019;

    explicit COptionPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnOptionClicked();
};
