#pragma once
// A bill's look as its sheet holds it (CBillLook): the sheet's font (the
// stored one under a language font) and text colour, the widths of the
// bill's columns, the heights of its rows and the kinds, colours and fonts of
// their cells (those of the bill's rows and columns the sheet holds). A
// layout taken back tells the bill's view (LookApplied).

#include "bomdata/CBillLook.h"

class CBillOfMaterials;

class CBillSheetLook : public CBillLook {
public:
    explicit CBillSheetLook(CBillOfMaterials& bill) : m_bill(bill) {}

    CBillLayout GetLayout() const override;
    void ApplyLayout(const CBillLayout& layout) override;

private:
    // A text cell at the place (an empty one, as the place shows text, when
    // it holds another kind).
    void MakeTextCell(int row, int column);

    CBillOfMaterials& m_bill;
};
