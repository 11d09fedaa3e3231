/*
 * Copies a cell as its concrete class, chosen by the kind; the casts hold only while each class is
 * built with its own kind.
 */
#include "bomdata/CGridCell.h"

#include "bomdata/CGridBitmapCell.h"
#include "bomdata/CGridTextCell.h"

std::unique_ptr<CGridCell> CGridCell::CopyOf(const CGridCell& cell)
{
    switch (cell.GetKind()) {
    case kindEmpty: return std::make_unique<CGridCell>(cell);
    case kindText: return std::make_unique<CGridTextCell>(static_cast<const CGridTextCell&>(cell));
    case kindBitmap: return std::make_unique<CGridBitmapCell>(static_cast<const CGridBitmapCell&>(cell));
    default: return nullptr;
    }
}
