#pragma once
// A progress bar.

#include "platform/framework/CRangeCtrl.h"

class CProgressCtrl : public CRangeCtrl {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int OffsetPos(int delta);
    int SetStep(int step); // returns the previous step
    int StepIt();

private:
    int m_nStep = 10;
};
