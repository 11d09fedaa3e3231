/*
 * Stacks panes in rows of a single column and divides the height between them. CreateStatic sizes
 * the row table, CreateView fills one row at a time, and the view that completes the set triggers
 * the first RecalcLayout. A row's ideal height is what is asked for, its current height what was
 * last shown. RecalcLayout turns the first into the second, through the host's splitter peer when
 * there is one and by its own arithmetic otherwise. Heights the host has moved come back with
 * WM_ROWSMOVED and become the new ideals.
 */
#include "platform/framework/CSplitterWnd.h"

#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CView.h"
#include "platform/framework/FramePartKind.h"
#include "platform/framework/FramePeers.h"

#include <algorithm>

namespace {

// The bar between two rows when the host leaves the layout to the splitter.
constexpr int kSplitterGap = 6;

} // namespace

CSplitterWnd::CSplitterWnd()
{
    // The shown heights become the wanted ones, because RecalcLayout works from ideal and would
    // otherwise put the rows back. The last row is left out, as it has no wanted height of its
    // own.
    MapMessage(WM_ROWSMOVED, [this](WPARAM, LPARAM) -> LRESULT {
        for (int r = 0; r + 1 < GetRowCount(); ++r) {
            int current = 0;
            int minimum = 0;
            GetRowInfo(r, current, minimum);
            m_rows[static_cast<std::size_t>(r)].ideal = current;
            m_rows[static_cast<std::size_t>(r)].current = current;
        }
        return 0;
    });
}

CSplitterWnd::~CSplitterWnd() = default;

bool CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id)
{
    // HasWindow refuses a second creation, which would wipe the row table under a live splitter.
    if (rows < 1 || cols != 1 || HasWindow())
        return false;
    m_rows.assign(static_cast<std::size_t>(rows), Row());
    m_bLaidOut = false;
    CRect rect;
    if (parent)
        parent->GetClientRect(&rect);
    return CreateEx(0, AFX_WNDSPLITTER, std::wstring(), style | WS_CHILD, rect, parent, id);
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    // Ids are spaced 16 per row, so row 2, column 0 is AFX_IDW_PANE_FIRST + 32. GetPane finds a
    // pane by this id alone, so a pane must be created with it.
    return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col;
}

bool CSplitterWnd::CreateView(int row, int col, const CViewFactory& viewClass, CSize initialSize,
                              CCreateContext* context)
{
    // A pane already in the row also refuses the call; a row is filled once.
    if (row < 0 || row >= GetRowCount() || col != 0 || !viewClass || GetPane(row, col))
        return false;
    std::unique_ptr<CView> view = viewClass();
    if (!view)
        return false;
    CCreateContext paneContext;
    if (context)
        paneContext = *context;
    // Set on the local copy, so the caller's context stays as it was and its own view class, if
    // any, gives way to this one.
    paneContext.m_newViewClass = viewClass;
    CView* created = view.get();
    if (!created->Create(this, static_cast<UINT>(IdFromRowCol(row, col)), &paneContext,
                         CRect(0, 0, initialSize.cx, initialSize.cy)))
        return false;
    // Ownership passes to the splitter only after Create has succeeded; on the failure return
    // above, the unique_ptr still deletes the view.
    AdoptChild(std::move(view));
    m_rows[static_cast<std::size_t>(row)].ideal = initialSize.cy;
    // The first layout once every row has its pane.
    bool complete = true;
    for (int r = 0; r < GetRowCount(); ++r)
        complete = complete && GetPane(r, 0);
    if (complete)
        RecalcLayout();
    return true;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col != 0)
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const
{
    current = 0;
    minimum = 0;
    if (row < 0 || row >= GetRowCount())
        return;
    const Row& info = m_rows[static_cast<std::size_t>(row)];
    current = info.current;
    minimum = info.minimum;
    // The host's heights win over the stored ones. A row the host does not report keeps its stored
    // height.
    if (ISplitterPeer* peer = GetPeer() ? GetPeer()->Splitter() : nullptr) {
        const std::vector<int> shown = peer->GetRowHeights();
        if (static_cast<std::size_t>(row) < shown.size())
            current = shown[static_cast<std::size_t>(row)];
    }
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum)
{
    if (row < 0 || row >= GetRowCount())
        return;
    Row& info = m_rows[static_cast<std::size_t>(row)];
    // Negative values count as 0. Nothing moves on screen until RecalcLayout runs.
    info.ideal = std::max(ideal, 0);
    info.minimum = std::max(minimum, 0);
}

void CSplitterWnd::RecalcLayout()
{
    if (!HasWindow() || IsDestroying() || m_rows.empty())
        return;
    CRect client;
    GetClientRect(&client);
    std::vector<CWnd*> panes;
    std::vector<int> heights;
    std::vector<int> minimums;
    for (int r = 0; r < GetRowCount(); ++r) {
        panes.push_back(GetPane(r, 0));
        heights.push_back(m_rows[static_cast<std::size_t>(r)].ideal);
        minimums.push_back(m_rows[static_cast<std::size_t>(r)].minimum);
    }
    if (ISplitterPeer* peer = GetPeer()->Splitter()) {
        peer->LayoutRows(panes, heights, minimums);
        const std::vector<int> shown = peer->GetRowHeights();
        for (std::size_t r = 0; r < m_rows.size() && r < shown.size(); ++r)
            m_rows[r].current = shown[r];
    } else {
        int top = 0;
        // What the rows share once the bars are taken off. Three rows in a height of 212 share 212
        // - 12 = 200; with ideals 50 and 80 they get 50, 80 and 70, at tops 0, 56 and 142.
        int left = client.Height() - kSplitterGap * (GetRowCount() - 1);
        for (int r = 0; r < GetRowCount(); ++r) {
            Row& row = m_rows[static_cast<std::size_t>(r)];
            const bool last = r == GetRowCount() - 1;
            // A row gets no more than what is left, and the last one gets all of it. The floor of
            // 0 covers a client area lower than the bars, where left is negative.
            row.current = std::max(0, last ? left : std::min(row.ideal, left));
            left -= row.current;
            if (CWnd* pane = panes[static_cast<std::size_t>(r)])
                pane->MoveWindow(CRect(0, top, client.Width(), top + row.current), true);
            top += row.current + kSplitterGap;
        }
    }
    // OnSize needs this flag and the height below to work out shares; before a first layout it has
    // no current heights to scale.
    m_bLaidOut = true;
    m_nLastHeight = client.Height();
}

void CSplitterWnd::OnSize(UINT type, int, int cy)
{
    if (type == SIZE_MINIMIZED || IsDestroying())
        return;
    if (m_bProportional && m_bLaidOut && m_nLastHeight > 0 && cy > 0 && cy != m_nLastHeight) {
        // The shares of the rows as they were last laid out (the host may
        // have resized them already).
        int sum = 0;
        for (const Row& row : m_rows)
            sum += row.current;
        // Only the change in height is added, so the bars stay out of the sum. Rows of 100 and 200
        // at height 306 that grow to 606 give a sum of 300 and a newSum of 600, and the first
        // row's ideal becomes 600 * 100 / 300 = 200. The last row is skipped because it takes the
        // rest.
        const long long newSum = sum + (cy - m_nLastHeight);
        if (sum > 0 && newSum > 0)
            for (std::size_t r = 0; r + 1 < m_rows.size(); ++r)
                m_rows[r].ideal = static_cast<int>(newSum * m_rows[r].current / sum);
    }
    RecalcLayout();
}

CWnd* CSplitterWnd::GetActivePane(int* row, int* col) const
{
    CFrameWnd* frame = nullptr;
    // The nearest frame up the parent chain decides, as the splitter need not be its direct child.
    // row and col are written only when a pane is found.
    for (CWnd* wnd = GetParent(); wnd && !frame; wnd = wnd->GetParent())
        frame = dynamic_cast<CFrameWnd*>(wnd);
    CView* view = frame ? frame->GetActiveView() : nullptr;
    for (int r = 0; r < GetRowCount(); ++r) {
        if (view && GetPane(r, 0) == view) {
            if (row)
                *row = r;
            if (col)
                *col = 0;
            return view;
        }
    }
    return nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col)
{
    CWnd* pane = GetPane(row, col);
    if (!pane)
        return;
    CFrameWnd* frame = nullptr;
    for (CWnd* wnd = GetParent(); wnd && !frame; wnd = wnd->GetParent())
        frame = dynamic_cast<CFrameWnd*>(wnd);
    // A view is activated through the frame, since GetActivePane asks the frame for its active
    // view. Any other pane, or a splitter outside a frame, just gets the focus.
    if (auto* view = dynamic_cast<CView*>(pane); view && frame)
        frame->SetActiveView(view);
    else
        pane->SetFocus();
}
