#pragma once
// A tree that paints its items itself in the language font: the selection,
// the texts, the item pictures (0 a closed node, 1 an open node, 2 a leaf
// of a tree without expand buttons), the lines to the parent and the boxed
// plus and minus. In a tree without expand buttons a click on an item's
// picture opens or closes it, as a double click would. The line-family
// trees of the pricing forms use it.

#include "platform/framework/CTreeCtrl.h"

class CBrush;

class COwnerTreeCtrl : public CTreeCtrl {
public:
    // Where the picture of an item whose text lies at textRect is drawn.
    static CRect ImageRect(const CRect& textRect);
    // The picture an item shows: its image (selected image when selected);
    // 0 and 1 stand for the node's state: 1 open, 0 closed, and for an
    // item without children 0 with expand buttons, else 2.
    int ShownImage(HTREEITEM item, bool selected) const;
    bool PaintsItself() const override { return true; }

    CBrush* m_pBackBrush = nullptr; // owned by the owner; null: white
    int m_bClickAsDoubleClick = 0;  // set while a click is handled as a double click

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void PaintItem(CDC& dc, HTREEITEM item, bool focused);
    void DrawLines(CDC& dc, HTREEITEM item, const CRect& textRect);
    void DrawBox(CDC& dc, int x, int y, bool expanded);
};
