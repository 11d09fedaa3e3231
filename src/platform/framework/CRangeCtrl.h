#pragma once
// What spin buttons and progress bars share: a range and a position kept
// inside it.

#include "platform/framework/CWnd.h"

class CRangeCtrl : public CWnd {
public:
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // Puts pos inside the range; returns the previous position.
    virtual int SetPos(int pos);
    int GetPos() const;
};
