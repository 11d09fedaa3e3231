#pragma once
// The element tools (modes 1, 2, 4, 5 and 6): a click extends the current
// run, inserts a special element, an in-line piece or a joint, or makes the
// element under the point a run's start, each in an undo step of its own
// that is committed when the document accepted the click.

#include "view/CEditMode.h"

#include <cstdint>

class CElementToolMode : public CEditMode {
public:
    using Tool = int (CPavinDoc::*)(int x, int y);

    CElementToolMode(CEditContext& context, std::uint32_t undoCode, Tool tool)
        : CEditMode(context), m_nUndoCode(undoCode), m_tool(tool)
    {
    }

    void OnLButtonDown(const CEditEvent& event) override;

private:
    std::uint32_t m_nUndoCode;
    Tool m_tool;
};
