/*
 * Gives the behaviour a cell without content keeps, which is no drawing, zero size and no editor,
 * and clones cells by kind.
 */
#include "bom/CGridCell.h"

#include "bom/CGridBitmapCell.h"
#include "bom/CGridTextCell.h"

void CGridCell::Draw(CDC*, int, int) {}

void CGridCell::DrawInRect(CDC*, int, int, int, int) {}

CSize CGridCell::Measure(CDC*)
{
    return CSize(0, 0);
}

int CGridCell::CreateEditor(CGridControl*, LOGFONT, COLORREF, int, int, int, int)
{
    return 0;
}

std::unique_ptr<CGridCell> CGridCell::CopyOf(const CGridCell& cell)
{
    // The casts are valid only while each class passes its own kind to the constructor.
    switch (cell.GetKind()) {
    case kindEmpty: return std::make_unique<CGridCell>(cell);
    case kindText: return std::make_unique<CGridTextCell>(static_cast<const CGridTextCell&>(cell));
    case kindBitmap: return std::make_unique<CGridBitmapCell>(static_cast<const CGridBitmapCell&>(cell));
    default: return nullptr;
    }
}
