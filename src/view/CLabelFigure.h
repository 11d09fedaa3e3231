#pragma once
// A label as the design view shows it: placed from its anchors and offsets,
// measured, drawn, moved and edited. It works in place on the document's
// label record, which keeps what the view finds (the drawn rectangles, the
// anchors, the position of a dimension).

#include "document/C3DPoint.h"
#include "document/CLabel.h"
#include "platform/core/Types.h"

#include <array>
#include <memory>
#include <string>

class CDC;

// The points one drawing of a label passes between its steps: [0] the
// projected anchor; [1] the reference point (a label without anchor: its
// top-left in device pixels; an anchored label: where its text is centred);
// [2].x to [5].x the widths of up to four columns and [2].y the line height;
// [4] and [5] the feet of a dimension line; [6] the leader point.
using LabelLayout = std::array<CPoint, 7>;

// What CLabelFigure::ComputeAnchors finds: the point in the plane of the
// dimension, the offset direction N, the measuring direction M and M x N.
struct CLabelFrame {
    C3DPoint point, n, m, c;
};

class CLabelFigure {
public:
    // Drawing modes of Draw.
    static constexpr int drawPrepared = 1; // DrawLabels set the context up
    static constexpr int drawDragged = 2;  // the outline of a dragged label
    static constexpr int drawSelected = 4;

    explicit CLabelFigure(CLabel& label) : m_label(label) {}

    // Draws the label: places it, measures it, draws its leader or
    // dimension line, its frame and its content, and on the screen keeps
    // where it was drawn (flag 0x1).
    void Draw(CDC& dc, int mode);
    // Fills the anchor and reference points; how many anchor points (0 to
    // 2), or -1 when the label is not drawn this time (seen end on, or a
    // distance whose ends are gone: it then leaves the list and is deleted,
    // so the caller must not touch it again).
    int PlaceAnchors(CDC& dc, LabelLayout& layout);
    // The label's rectangle in device pixels; fills the column widths and
    // the line height.
    CRect MeasureContent(CDC& dc, LabelLayout& layout);
    // The dimension geometry of kinds 0, 1 and 9 and the move of a label:
    // mode 0 adds the delta to the offsets first (a dropped drag); mode 1
    // switches the dimension to the other side; mode 2 places a new or
    // edited distance; -1 and -2 are queries that change nothing. For a
    // section, the sections of the same catalogue and rating follow.
    bool ComputeAnchors(int dx, int dy, int mode, CLabelFrame* frame = nullptr);

    // The text as shown: a distance's "<Length>" replaced by the measured
    // value (with the unit symbol for the dialog, else by DistFlags bit 1).
    static std::wstring DisplayText(const CLabel& label, bool forDialog);
    // The 3D point of end 0 or 1 of a distance label.
    static C3DPoint DistanceEnd(const CLabel& label, int index);

    // Opens the dialog of a text, picture or distance label: 1 OK, 2
    // cancelled (also for the automatic element notes, which are not
    // edited), 3 deleted, 0 for kinds without a dialog. A label in its
    // document's list leaves it when deleted; a new one (not in the list,
    // held by `owned`) enters the list on OK and is deleted otherwise. The
    // views are redrawn after OK and delete.
    static int Edit(std::unique_ptr<CLabel>& owned, CLabel& label, bool isNew);

private:
    // PlaceAnchors of a distance label.
    int PlaceDistance(CDC& dc, LabelLayout& layout);

    CLabel& m_label;
};
