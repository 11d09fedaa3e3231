#pragma once
// What an edit mode of the design view reaches outside itself: the document,
// the gesture state the view keeps between events, and the window's services
// (sound, redraw, cursor, prompt, capture, questions to the user, the view's
// framing). The design view implements it; the labels, tap-off units and the
// picture export are reached through it too, so that the modes stay free of
// the pieces that draw and edit those.
//
// Mode numbers are the document's edit modes (CPavinDoc::GetEditMode).

#include "document/C3DPoint.h"
#include "document/EditModes.h"
#include "platform/core/Messages.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <string>

class CBox;
class CDev;
class CLabel;
class CPavinDoc;
class CRun;

// One mouse event as a mode sees it.
struct CEditEvent {
    CPoint point;  // drawing units (clamped into the client area for moves and releases)
    CPoint device; // client pixels, clamped alike
    UINT flags = 0; // MK_CONTROL, MK_SHIFT, ...
};

// The state of a gesture, kept by the view between events.
struct CEditState {
    int m_nSavedMode = 0; // the mode a temporary mode returns to
    // Per mode: 7 zoom (0) or picture region (1, 3 while it exports);
    // 12 move (0) or copy (1); 14 and 15 what lies under the mouse (0 none,
    // 1 a first point, 2 first point kept, 3 second point); 0 with -1: a
    // selected tap-off unit is ready to be dragged.
    int m_nDragState = 0;
    CPoint m_ptAnchor;
    CPoint m_ptLast;
    CPoint m_ptMouse;
    C3DPoint m_ptPivot;
    C3DPoint m_ptMeasure1;
    C3DPoint m_ptMeasure2;
    CBox* m_pMeasureBox1 = nullptr;
    CBox* m_pMeasureBox2 = nullptr;
    int m_nMeasureFace1 = 0;
    int m_nMeasureFace2 = 0;
    CLabel* m_pDragLabel = nullptr;
    bool m_bOutlineDrawn = false;
    // The rubber band of mode 7 is on the screen (from the anchor to the last point).
    bool m_bBandDrawn = false;
    bool m_bRotationCircle = false;
    // Positive: the class chosen for new tap-off units; negative: minus the
    // class of the unit being dragged.
    int m_nTapOffClass = 0;
};

class CEditContext {
public:
    virtual CPavinDoc& Doc() = 0;
    virtual CEditState& State() = 0;

    // The warning sound.
    virtual void Beep() = 0;
    // Redraws the whole view now.
    virtual void Redraw() = 0;
    virtual void SetModeCursor(int mode) = 0;
    // A cursor resource by id.
    virtual void ShowCursor(UINT cursorId) = 0;
    virtual void ShowModePrompt(int mode) = 0;
    virtual void Capture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // Gives the view one of its commands (the select, pan and tap-off commands).
    virtual void Command(UINT id) = 0;
    // Ends the operation under way and returns to the select mode.
    virtual void CancelMode() = 0;
    // The input box of a typed distance, holding `text` at first; 1 on OK.
    virtual int AskDistance(std::wstring& text) = 0;
    virtual CSize ClientSize() const = 0;
    virtual CPoint ToDevice(CPoint point) const = 0;

    // --- the view's framing ---
    // Shows the rectangle between the anchor point and the point (beeps
    // when it is too small).
    virtual void ZoomToAnchor(CPoint point) = 0;
    // The view centre moves by the anchor minus the point.
    virtual void PanBy(CPoint point) = 0;
    // Turns the scene by whole degrees about the pivot, keeping the pivot in place.
    virtual void RotateAboutPivot(int dx, int dy) = 0;
    // Draws a rectangle in the not-XOR pen mode (twice erases it):
    // dash-dot, blue for a picture region, red for a zoom; solid blue when `solid`.
    virtual void DrawBand(CPoint from, CPoint to, bool region, bool solid) = 0;

    // --- labels ---
    // The label under the point (drawing units and client pixels); null for none.
    virtual CLabel* FindLabelAt(CPoint point, CPoint device) = 0;
    // Draws a label with the flags of the label drawing (4 selection pen,
    // 2 outline in the not-XOR mode) from `anchor` moved to `to`.
    virtual void DrawLabel(CLabel& label, int flags, CPoint anchor, CPoint to) = 0;
    // Moves a label by the offset, or switches a dimension's side (mode 1).
    virtual void MoveLabel(CLabel& label, CPoint offset, int mode) = 0;
    // The label's dialog; its result (1 new label confirmed, 3 changed).
    virtual int EditLabel(CLabel& label, int flag) = 0;

    // --- property window and project information ---
    // Shows the property window, making it when there is none.
    virtual void ShowPropertyWindow() = 0;
    // Tells the property window to close.
    virtual void ClosePropertyWindow() = 0;
    virtual void EditProjectInfo() = 0;

    // --- tap-off units and the picture export ---
    // Places, moves or copies (negative face code) a tap-off unit; true on success.
    virtual bool MoveTapOffUnit(CBox* box, const C3DPoint& point, int face, CDev* unit, int flags) = 0;
    virtual void ComputeWeight(CRun& run) = 0;
    // Exports the view, or the device rectangle of it (empty: all).
    virtual void ExportView(const CRect& rect, int flags) = 0;

protected:
    ~CEditContext() = default;
};
