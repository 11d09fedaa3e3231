#pragma once
// A drawing annotation of the design view, of one of ten kinds: 0 branch
// dimension, 1 element dimension, 2 position mark (owned by an element),
// 3 bill of materials, 4 run information, 5 busbar section (owned by a run),
// 6 text, 7 image, 8 title block, 9 distance (owned by the document, a text
// also by an element). Every label of a document lives in the document's
// label list, whatever its owner.

#include "document/C3DPoint.h"
#include "platform/framework/Types.h"

#include "platform/framework/Types.h"

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <variant>

class CArchive;
class CDC;
class CDev;
class CPavinDoc;
class CRun;

// The points one drawing of a label passes between its steps: [0] the
// projected anchor; [1] the reference point (a label without anchor: its
// top-left in device pixels; an anchored label: where its text is centred);
// [2].x to [5].x the widths of up to four columns and [2].y the line height;
// [4] and [5] the feet of a dimension line; [6] the leader point.
using LabelLayout = std::array<CPoint, 7>;

// What CLabel::ComputeAnchors finds: the point in the plane of the
// dimension, the offset direction N, the measuring direction M and M x N.
struct CLabelFrame {
    C3DPoint point, n, m, c;
};

class CLabel {
public:
    enum Kind { kindBranch, kindDim, kindPos, kindBom, kindRun, kindBusbar, kindText, kindImage, kindCart, kindDist };
    static constexpr int kKindCount = 10;
    // Flag bits.
    static constexpr std::uint32_t flagDrawn = 0x1;
    static constexpr std::uint32_t flagOnElement = 0x100;
    static constexpr std::uint32_t flagBoundRun = 0x200;
    static constexpr std::uint32_t kRunNumberBits = 0xFF000000u;
    static constexpr int kMaxRunNumber = 255;
    // The position of a label that is not placed yet.
    static constexpr double kNotPlaced = -999999999.99999;

    using Owner = std::variant<std::monostate, CDev*, CRun*, CPavinDoc*>;

    explicit CLabel(int kind);
    virtual ~CLabel() = default;
    CLabel(const CLabel&) = default;
    CLabel& operator=(const CLabel&) = default;

    // The label record: kind, flags (a run-bound label keeps its run's number
    // in bits 24-31), text, offsets and, from version 512 on, the position.
    // A kind outside 0..9 is a damaged file.
    virtual void Serialize(CArchive& ar, CPavinDoc& doc);

    // The run number a run-bound label was read with (flag bits 24-31,
    // unsigned), 0 for a label that is not run-bound.
    int StoredRunNumber() const;
    // Binds a run-bound label without its run to the document's run of the
    // stored number once that run exists; true when it bound.
    bool BindRun(const CPavinDoc& doc);

    // Drawing modes of Draw.
    static constexpr int drawPrepared = 1; // DrawLabels set the context up
    static constexpr int drawDragged = 2;  // the outline of a dragged label
    static constexpr int drawSelected = 4;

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
    // The text as shown: a distance's "<Length>" replaced by the measured
    // value (with the unit symbol for the dialog, else by DistFlags bit 1).
    std::wstring GetDisplayText(bool forDialog) const;
    // The 3D point of end 0 or 1 of a distance label.
    C3DPoint GetDistanceEnd(int index) const;
    // The dimension geometry of kinds 0, 1 and 9 and the move of a label:
    // mode 0 adds the delta to the offsets first (a dropped drag); mode 1
    // switches the dimension to the other side; mode 2 places a new or
    // edited distance; -1 and -2 are queries that change nothing. For a
    // section, the sections of the same catalogue and rating follow.
    bool ComputeAnchors(int dx, int dy, int mode, CLabelFrame* frame = nullptr);

    // Opens the dialog of a text, picture or distance label: 1 OK, 2
    // cancelled (also for the automatic element notes, which are not
    // edited), 3 deleted, 0 for kinds without a dialog. A label in its
    // document's list leaves it when deleted; a new one (not in the list,
    // held by `owned`) enters the list on OK and is deleted otherwise. The
    // views are redrawn after OK and delete.
    static int Edit(std::unique_ptr<CLabel>& owned, CLabel& label, bool isNew);

    // The document the label belongs to: its owner's, through the run for
    // an element; null without owner.
    CPavinDoc* GetDocument() const;
    // The element that owns the label; null for other owners.
    CDev* GetElement() const;

    bool IsOwnedBy(const CDev* element) const;
    bool IsOwnedBy(const CRun* run) const;
    bool IsOwnedBy(const CPavinDoc* doc) const;

    int m_nKind;
    std::uint32_t m_nFlags = 0;
    CRect m_rcDraw;
    std::wstring m_strText;
    Owner m_owner;
    CRun* m_pBoundRun = nullptr;
    std::int32_t m_nOffsetX = 0;
    std::int32_t m_nOffsetY = 0;
    CRect m_rcLogical;
    C3DPoint m_ptPosition;
    std::array<C3DPoint, 3> m_ptAnchor{};

private:
    // PlaceAnchors of a distance label.
    int PlaceDistance(CDC& dc, LabelLayout& layout);
};
