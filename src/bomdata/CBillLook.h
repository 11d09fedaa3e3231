#pragma once
// The view that gives a bill of materials its look (the grid control):
// what the run's record files of it, and what it takes back from a record
// read.

#include "bomdata/CBillLayout.h"

class CBillLook {
public:
    // Every row and column as shown now.
    virtual CBillLayout GetLayout() const = 0;
    // Takes what a record held (the rows and columns of the bill already
    // as read); places the layout leaves out keep their look.
    virtual void ApplyLayout(const CBillLayout& layout) = 0;

protected:
    ~CBillLook() = default;
};
