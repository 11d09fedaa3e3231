#pragma once
// A tab control whose tab labels are drawn by the program, in the language
// font, over a coloured page area and beside a coloured strip right of the
// last tab (two child fields made at the first erase with a body brush).
// The pricing forms, the lighting calculation, the property window and the
// options sheet use it.

#include "app/COwnerDrawStatic.h"
#include "platform/framework/CTabCtrl.h"

#include <memory>

class CBrush;
class CDC;
class CFont;

class COwnerTabCtrl : public CTabCtrl {
public:
    ~COwnerTabCtrl() override;

    // Every tab as wide as the widest label or 15 blanks, plus 16 pixels,
    // keeping the tab height. Answers the width given.
    int FitTabWidths();
    // Draws one tab label (the owner-draw slot of the tab control).
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The brush of one of the two fields: the body's or the strip's; null
    // for other windows or when not set.
    CBrush* OnCtlColor(const CWnd* field) const;

    CBrush* m_pBodyBrush = nullptr;  // owned by the owner
    CBrush* m_pStripBrush = nullptr; // owned by the owner
    COwnerDrawStatic m_wndBody;
    COwnerDrawStatic m_wndStrip;

protected:
    bool OnEraseBkgnd(CDC* dc) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

private:
    // The labels' font: the language's while it is active, else the parent's.
    std::unique_ptr<CFont> LabelFont() const;
    void MakeFields();
};
