#pragma once
// A progress bar.

#include "platform/framework/CWnd.h"

class CProgressCtrl : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void SetRange(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int pos); // returns the previous position
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step); // returns the previous step
    int StepIt();

private:
    int m_nStep = 10;
};
