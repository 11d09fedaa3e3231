#pragma once
// Moving or copying the current run (mode 12, drag state 0 or 1): a click
// asks for a distance and moves the run by it toward the mouse, along the
// world axis nearest that direction; a copy first duplicates the run, and
// the copy is what moves (later clicks move it further).

#include "view/CEditMode.h"

class CMoveRunMode : public CEditMode {
public:
    using CEditMode::CEditMode;

    void OnLButtonDown(const CEditEvent& event) override;

    static constexpr std::int64_t kMaxDistance = 100000;
};
