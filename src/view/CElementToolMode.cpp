#include "view/CElementToolMode.h"

#include "document/CPavinDoc.h"

void CElementToolMode::OnLButtonDown(const CEditEvent& event)
{
    CPavinDoc& doc = Doc();
    doc.GetUndoManager().Snapshot(m_nUndoCode, true, false);
    if ((doc.*m_tool)(event.point.x, event.point.y) == 0) {
        // Refused: the open step stays pending and the next one replaces it.
        Context().Beep();
        return;
    }
    doc.GetUndoManager().Commit(m_nUndoCode);
    Context().Redraw();
}
