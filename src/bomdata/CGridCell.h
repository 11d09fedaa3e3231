#pragma once
// A cell of a grid sheet as data: the empty cell (kind 0) and the base of
// the text cell (kind 1) and the picture cell (kind 2). The grid stores and
// copies its cells through these operations and the kind, which the
// concrete class fixes at construction; the grid control draws, measures
// and edits them by kind (CGridCellPainter).

#include <memory>

class CGridCell {
public:
    enum Kind { kindEmpty = 0, kindText = 1, kindBitmap = 2 };

    CGridCell() = default;
    CGridCell(const CGridCell& other) = default;
    CGridCell& operator=(const CGridCell&) = delete;
    virtual ~CGridCell() = default;

    int GetKind() const { return m_nKind; }
    // 0 left, 1 centred, 2 right (text cells).
    void SetAlignment(int alignment) { m_nAlign = alignment; }
    int GetAlignment() const { return m_nAlign; }

    // A new copy of the cell made by its kind; null for a kind other than
    // 0, 1 and 2.
    static std::unique_ptr<CGridCell> CopyOf(const CGridCell& cell);

protected:
    explicit CGridCell(int kind) : m_nKind(kind) {}

private:
    int m_nKind = kindEmpty;
    int m_nAlign = 0;
};
