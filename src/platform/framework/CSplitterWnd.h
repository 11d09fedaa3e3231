#pragma once
// A static splitter of rows: one pane per row (a view, made with CreateView),
// one above the other, with a bar between them that the user can drag. Each
// row but the last has its height (SetRowInfo); the last takes what is left.
// A frame makes it in OnCreateClient as its client pane.
//
// With proportional resizing on, a new size of the splitter keeps each row's
// share of the height; otherwise the rows above keep their heights and the
// last row takes the difference.

#include "platform/framework/CCreateContext.h"
#include "platform/framework/CWnd.h"
#include "platform/core/FrameworkIds.h"

#include <vector>

class CSplitterWnd : public CWnd {
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // rows x cols panes (only one column is supported).
    bool CreateStatic(CWnd* parent, int rows, int cols = 1, DWORD style = WS_CHILD | WS_VISIBLE,
                      UINT id = AFX_IDW_PANE_FIRST);
    // Makes the pane's view from viewClass (the context's document joins
    // it); the size's height is the row's first height.
    bool CreateView(int row, int col, const CViewFactory& viewClass, CSize initialSize, CCreateContext* context);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return 1; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;

    // The row's height as shown and its minimum.
    void GetRowInfo(int row, int& current, int& minimum) const;
    // The row's wanted height and minimum; RecalcLayout shows them.
    void SetRowInfo(int row, int ideal, int minimum);
    virtual void RecalcLayout();

    void SetProportionalResize(bool on) { m_bProportional = on; }

    // The pane whose view is its frame's active view; null when none.
    CWnd* GetActivePane(int* row = nullptr, int* col = nullptr) const;
    void SetActivePane(int row, int col);

protected:
    void OnSize(UINT type, int cx, int cy) override;

private:
    struct Row {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
    };
    std::vector<Row> m_rows;
    bool m_bProportional = false;
    bool m_bLaidOut = false;
    int m_nLastHeight = 0;
};
