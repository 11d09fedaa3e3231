#pragma once
// The results table of the reference form, painted into the form's results
// area (control 1045): two title rows, the item rows that fit from the row
// scrolled to the top, the line total and, under a family, kind or the root,
// the node's total at the foot of the area. Its texts come from the form's
// model (CRefFormModel::GetItemText), which it only reads.
//
// The form owns the table and hands it, once, the form window whose
// controls it places (the area, the row scroll bar and the buttons - and +
// in the line total's count cell) and the three brushes it fills with. The
// table keeps what only the painting needs: the row metrics, the first row
// shown and whether the count buttons are wanted.

#include "platform/framework/CWnd.h"

#include <array>

class CBrush;
class CDC;
class CRefFormModel;
class CScrollBar;

class CRefResultsTable {
public:
    // The fills: the title rows, the total rows and the item rows.
    struct Brushes {
        CBrush* titles = nullptr;
        CBrush* totals = nullptr;
        CBrush* items = nullptr;
    };

    CRefResultsTable(CWnd& form, const CRefFormModel& model, Brushes brushes);

    // Takes the row height from the form's row template (1126) and the
    // number of item rows from the results area's height; once the form's
    // controls exist. Without them the defaults stay (16 pixels, 10 rows).
    void Measure();
    int RowHeight() const { return m_nRowHeight; }
    // The item row shown first under the titles (1 the first).
    void ScrollTo(int firstRow) { m_nFirstRow = firstRow; }
    // Whether the buttons - and + are wanted: when they are, the next paint
    // of the line total places and shows them in its count cell.
    void WantCountButtons(bool want) { m_countButtons = want ? CountButtons::Wanted : CountButtons::None; }
    // Paints the table into the results area's device context and shows
    // the row scroll bar beside it when the rows do not all fit.
    void Draw(CDC* dc);

private:
    enum class CountButtons { None, Wanted, Placed };

    using Widths = std::array<int, 7>;
    void DrawRow(CDC* dc, int row, int& top, int left, const Widths& widths, bool total);
    // Places buttons - and + at the left end of the line total row's count
    // cell (x, top in the area) the first time, and shows them.
    void PlaceCountButtons(int x, int top);
    // Moves the row scroll bar beside a table that ends at tableRight in
    // the results area.
    void PlaceRowScroll(CScrollBar& bar, int tableRight);
    void ShowItem(int id, bool show);

    CWnd& m_form;
    const CRefFormModel& m_model;
    Brushes m_brushes;
    int m_nRowHeight = 16;
    int m_nFirstRow = 1;
    int m_nVisibleRows = 10;
    CountButtons m_countButtons = CountButtons::None;
};
