#pragma once
// A drawing annotation of the design, of one of ten kinds: 0 branch
// dimension, 1 element dimension, 2 position mark (owned by an element),
// 3 bill of materials, 4 run information, 5 busbar section (owned by a run),
// 6 text, 7 image, 8 title block, 9 distance (owned by the document, a text
// also by an element). Every label of a document lives in the document's
// label list, whatever its owner.

#include "document/C3DPoint.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>

class CArchive;
class CDev;
class CPavinDoc;
class CRun;

// The label's record: what it is, whom it belongs to and where it was
// placed, as the ".run" file keeps it, with the rectangles its last drawing
// left. Placing, measuring, drawing and editing it is the design view's work
// (CLabelFigure).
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
};
