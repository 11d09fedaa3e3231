// The grid control drawing its visible page into a wx memory bitmap: a
// 10,000 x 12 grid of text cells scrolled to its middle, painted whole, and
// 100 line-down scrolls each followed by a paint.
// Needs a display: xvfb-run -a build/bench/WxGridBench
#include "bom/CGridControl.h"
#include "bomdata/CGridTextCell.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/WindowStyles.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"

#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr UINT kGridId = 1200;
constexpr int kRows = 10000;
constexpr int kColumns = 12;

// A dialog with the grid's placeholder, the grid attached and filled, and a
// memory context of the grid's client size.
class CGridBench {
public:
    CGridBench() : m_grid(kRows, kColumns, 1, 1)
    {
        CGridControl::RegisterGridControlClass();
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
        spec.rect = CRect(0, 0, 420, 300);
        CDialogItemSpec item;
        item.className = CGridControl::kClassName;
        item.id = kGridId;
        item.style = WS_CHILD | WS_VISIBLE;
        item.rect = CRect(0, 0, 420, 300);
        spec.items.push_back(item);
        m_dialog.CreateIndirect(spec);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                m_grid.SetTextCell(r, c, std::to_wstring(r) + L"." + std::to_wstring(c) + (c == 2 ? L"\nline" : L""),
                                   c % 3, false);
        m_grid.AttachToDlgItem(kGridId, &m_dialog);
        m_grid.SetScrollPos(SB_VERT, kRows / 2);
        CRect client;
        m_grid.GetClientRect(&client);
        m_memory.AttachBackend(CWxDrawingBackend::CreateMemory());
        m_bitmap.CreateCompatibleBitmap(&m_memory, client.Width(), client.Height());
        m_memory.SelectObject(&m_bitmap);
    }
    ~CGridBench()
    {
        m_grid.DestroyWindow();
        m_dialog.DestroyWindow();
    }

    CGridControl& Grid() { return m_grid; }
    CDC& Memory() { return m_memory; }

private:
    CWxHost m_host;
    CDialog m_dialog;
    CGridControl m_grid;
    CDC m_memory;
    CBitmap m_bitmap;
};

void BM_PaintVisiblePage(benchmark::State& state)
{
    CGridBench bench;
    for (auto _ : state)
        bench.Grid().Paint(bench.Memory());
    const CGridRange visible = bench.Grid().GetVisibleRange();
    state.counters["rows"] = visible.bottom - visible.top + 1;
    state.counters["columns"] = visible.right - visible.left + 1;
}
BENCHMARK(BM_PaintVisiblePage)->Unit(benchmark::kMillisecond);

void BM_HundredLineScrollsWithRepaints(benchmark::State& state)
{
    CGridBench bench;
    for (auto _ : state) {
        bench.Grid().SetScrollPos(SB_VERT, kRows / 2);
        for (int i = 0; i < 100; ++i) {
            bench.Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN);
            bench.Grid().Paint(bench.Memory());
        }
    }
}
BENCHMARK(BM_HundredLineScrollsWithRepaints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}
