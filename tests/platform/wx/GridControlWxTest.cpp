// The grid control on the wx host under a display: a dialog built in code
// with a "GridControl" placeholder and a 500 x 12 demo grid (lines, own
// colours and fonts), scrolled through the window's real scroll bars, a
// column resized by dragging its header border (the tracking line restores
// the back buffer), a cell edited by a double click and Enter in the
// borderless pop-up editor, and the grid printed to PDF.
//
// Pictures for a person, in build/test-artifacts/grid/: grid-demo.png (the
// dialog scrolled and resized, from the screen), grid-edited.png (the grid's
// drawing after the edit, from its back buffer) and grid-print.pdf, with
// grid-print.png: the same printing drawn on a bitmap.
#include "bom/CGridControl.h"
#include "bom/CGridEditDlg.h"
#include "bomdata/CGridTextCell.h"

#include "platform/base/TextFormat.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CPageSource.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/SystemSettings.h"
#include "platform/framework/CBitmap.h"
#include "platform/wx/CWxBitmapSurface.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPdfPrinter.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"

#include "support/TemplateItems.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using qlm::test::TemplateItem;

constexpr UINT kGridId = 1200;

std::filesystem::path Artifacts()
{
    const std::filesystem::path folder = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "grid";
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs the events for a while. The timer's event wakes the loop at the end:
// a quiet screen sends nothing, and the loop sleeps until an event comes.
void Pump(CWxHost& host, std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    wxTimer wake;
    wake.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    wake.StartOnce(static_cast<int>(time.count()) + 1);
    host.PumpUntil([end] { return std::chrono::steady_clock::now() > end; });
}

void SaveScreenshot(wxWindow* window, const std::filesystem::path& path)
{
    // Let the toolkit put what was drawn on the screen first.
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    const wxRect area = window->GetScreenRect();
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// Text cells are editable.
class CDemoGrid : public CGridControl {
public:
    using CGridControl::CGridControl;
    int CanEditCell(int row, int column) override
    {
        const CGridCell* cell = GetCell(row, column);
        return cell && cell->GetKind() == CGridCell::kindText ? 1 : 0;
    }
    void OnCellEdited(int row, int column, int result) override
    {
        m_lastEdit = {row, column};
        m_nResult = result;
    }
    CGridCellPos m_lastEdit;
    int m_nResult = -1;
};

void FillDemo(CGridControl& grid)
{
    LOGFONT bold;
    bold.lfHeight = -13;
    bold.lfWeight = FW_BOLD;
    bold.SetFaceName(L"Arial");
    LOGFONT serif;
    serif.lfHeight = -14;
    serif.lfItalic = 1;
    serif.SetFaceName(L"Times New Roman");
    static const wchar_t* const kTitles[] = {L"", L"Reference", L"Designation", L"Qty", L"Range", L"Length",
                                             L"Weight", L"Price", L"Time", L"Group", L"Mark", L"Note"};
    for (int c = 0; c < grid.GetColCount(); ++c)
        grid.SetTextCell(0, c, kTitles[c], 1, false);
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        grid.SetTextCell(r, 0, std::to_wstring(r), 2, false);
        grid.SetTextCell(r, 1, qlm::FormatText(L"JTC%04d", r), 0, false);
        grid.SetTextCell(r, 2, r % 3 == 0 ? L"Straight length\nwith tap-offs" : L"Elbow", 0, false);
        grid.SetTextCell(r, 3, std::to_wstring(r % 7 + 1), 2, false);
        for (int c = 4; c < grid.GetColCount(); ++c)
            grid.SetTextCell(r, c, qlm::FormatText(L"%d.%02d", r * c, (r * 7 + c) % 100), 2, false);
        auto* designation = static_cast<CGridTextCell*>(grid.GetCell(r, 2));
        if (r % 5 == 0)
            designation->SetTextColor(RGB(190, 0, 0));
        if (r % 4 == 0)
            designation->SetFont(bold);
        if (r % 6 == 1) {
            auto* note = static_cast<CGridTextCell*>(grid.GetCell(r, 11));
            note->SetText(L"\u00e9t\u00e9 \u0416 \u4e2d");
            note->SetFont(serif);
            note->SetTextColor(RGB(0, 100, 0));
        }
    }
    grid.SetColWidth(0, 40);
    grid.SetColWidth(2, 130);
    for (int r = 3; r < grid.GetRowCount(); r += 3)
        grid.SetRowHeight(r, 2 * grid.GetDefaultRowHeight() - 4);
}

class CDemoDialog : public CDialog {
public:
    bool Make()
    {
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        spec.rect = CRect(0, 0, 330, 200);
        spec.caption = L"Grid";
        spec.items = {TemplateItem(CGridControl::kClassName, kGridId, WS_TABSTOP | WS_BORDER, CRect(4, 4, 326, 196))};
        return CreateIndirect(spec);
    }
};

// The grid as pages: everything on one page, at 96 grid pixels an inch.
class CGridPages : public CPageSource {
public:
    explicit CGridPages(CGridControl& grid) : m_grid(grid) {}
    std::wstring GetTitle() const override { return L"Grid"; }
    void GetPageRange(UINT& minPage, UINT& maxPage) const override { minPage = maxPage = 1; }
    void BeginPrinting(CDC&) override {}
    bool PrintPage(CDC& dc, UINT page) override
    {
        if (page != 1)
            return false;
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(96, 96);
        dc.SetViewportExt(CWxPdfPrinter::kPixelsPerInch, CWxPdfPrinter::kPixelsPerInch);
        dc.SetViewportOrg(150, 150);
        m_grid.PrintRegion(&dc, 0, 0, 700, 900);
        return true;
    }
    void EndPrinting(CDC&) override {}

private:
    CGridControl& m_grid;
};

CPixelImage Buffer(CGridControl& grid)
{
    auto* surface = static_cast<CWxWindowSurface*>(grid.GetPeer()->GetSurface());
    return surface->GetBuffer().ReadPixels();
}

void Mouse(wxWindow* window, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    window->ProcessWindowEvent(event);
}

void ScrollBar(wxWindow* window, wxEventType type, int orientation, int pos = 0)
{
    wxScrollWinEvent event(type, pos, orientation);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

TEST(WxGridControl, ADemoGridScrollsResizesEditsAndPrints)
{
    wxInitAllImageHandlers();
    CWxHost host;
    CGridControl::RegisterGridControlClass();
    CDemoDialog dialog;
    ASSERT_TRUE(dialog.Make());
    CDemoGrid grid(500, 12, 1, 1);
    FillDemo(grid);
    grid.SetEditable(true);
    ASSERT_TRUE(grid.AttachToDlgItem(kGridId, &dialog));
    dialog.CenterWindow();
    Pump(host, std::chrono::milliseconds(300));
    wxWindow* window = CWxWindowPeer::WindowOf(&grid);
    ASSERT_NE(window, nullptr);

    // The real scroll bars show the grid's ranges.
    ASSERT_GT(grid.GetVScrollMax(), 0);
    ASSERT_GT(grid.GetHScrollMax(), 0);
    EXPECT_EQ(window->GetScrollRange(wxVERTICAL), grid.GetVScrollMax() + 1);
    EXPECT_EQ(window->GetScrollRange(wxHORIZONTAL), grid.GetHScrollMax() + 1);
    CRect client;
    grid.GetClientRect(&client);
    CRect outer;
    grid.GetWindowRect(&outer);
    EXPECT_LT(client.Width(), outer.Width()) << "the vertical bar takes room";
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);

    // Scrolled by line and by page through the bars.
    ScrollBar(window, wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(window->GetScrollPos(wxVERTICAL), 1);
    const CGridRange visible = grid.GetVisibleRange();
    ScrollBar(window, wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 1 + (visible.bottom - visible.top));
    ScrollBar(window, wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 240);
    EXPECT_EQ(grid.GetScrollPos(SB_VERT), 240);
    ScrollBar(window, wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL);
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 1);
    ScrollBar(window, wxEVT_SCROLLWIN_LINEUP, wxHORIZONTAL);
    EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 0);
    Pump(host, std::chrono::milliseconds(100));

    // A header border dragged: the tracking line is inverted on the back
    // buffer and restored when it moves on.
    const int border = grid.GetColLeft(2) + grid.GetColWidth(2);
    const int y = grid.GetRowTop(242) + 3;
    Mouse(window, wxEVT_MOTION, border - 1, 5);
    EXPECT_EQ(AfxGetCursor(), CGridControl::kColumnSizeCursor);
    const CPixelImage before = Buffer(grid);
    Mouse(window, wxEVT_LEFT_DOWN, border - 1, 5);
    EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeColumnSize);
    EXPECT_EQ(Buffer(grid).GetPixel(border - 20, y), before.GetPixel(border - 20, y)) << "not yet there";
    Mouse(window, wxEVT_MOTION, border - 20, 5);
    EXPECT_NE(Buffer(grid).GetPixel(border - 20, y), before.GetPixel(border - 20, y));
    Mouse(window, wxEVT_MOTION, border - 30, 5);
    EXPECT_EQ(Buffer(grid).GetPixel(border - 20, y), before.GetPixel(border - 20, y)) << "restored";
    Mouse(window, wxEVT_LEFT_UP, border - 30, 5);
    EXPECT_EQ(grid.GetColWidth(2), 130 - 30);
    EXPECT_EQ(grid.GetMouseMode(), CGridControl::modeIdle);
    Pump(host, std::chrono::milliseconds(300));
    SaveScreenshot(wxGetTopLevelParent(window), Artifacts() / "grid-demo.png");

    // A cell edited by a double click and Enter in the pop-up editor.
    const int row = 243;
    const CPoint cell(grid.GetColLeft(2) + 10, grid.GetRowTop(row) + 5);
    Mouse(window, wxEVT_MOTION, cell.x, cell.y);
    Mouse(window, wxEVT_LEFT_DOWN, cell.x, cell.y);
    Mouse(window, wxEVT_LEFT_UP, cell.x, cell.y);
    ASSERT_EQ(grid.GetSelection(), (CGridRange{row, 2, row, 2}));
    bool shown = false;
    host.OnNextModal([&](CDialog& d) {
        shown = true;
        auto& editor = static_cast<CGridEditDlg&>(d);
        wxWindow* popup = CWxWindowPeer::WindowOf(&editor);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->HasFlag(wxCAPTION));
        const wxRect at = popup->GetScreenRect();
        EXPECT_EQ(CRect(at.x, at.y, at.GetRight() + 1, at.GetBottom() + 1), editor.GetScreenRect());
        CWnd* edit = editor.GetDlgItem(static_cast<int>(CGridEditDlg::kEditId));
        ASSERT_NE(edit, nullptr);
        auto* text = dynamic_cast<wxTextCtrl*>(CWxWindowPeer::WindowOf(edit));
        ASSERT_NE(text, nullptr);
        long from = 0;
        long to = 0;
        text->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, text->GetLastPosition()) << "the whole text is selected";
        edit->SetWindowText(L"Edited\r\nin place");
        MSG msg;
        msg.hwnd = edit;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        msg.lParam = 1;
        EXPECT_TRUE(AfxPreTranslateMessage(&msg));
    });
    Mouse(window, wxEVT_LEFT_DCLICK, cell.x, cell.y);
    EXPECT_TRUE(shown);
    EXPECT_EQ(static_cast<CGridTextCell*>(grid.GetCell(row, 2))->GetText(), L"Edited\r\nin place");
    EXPECT_EQ(grid.m_lastEdit, (CGridCellPos{row, 2}));
    EXPECT_EQ(grid.m_nResult, 1);
    // What the grid drew after the edit (its back buffer).
    Pump(host, std::chrono::milliseconds(200));
    static_cast<CWxWindowSurface*>(grid.GetPeer()->GetSurface())
        ->GetBuffer()
        .ReadImage()
        .SaveFile((Artifacts() / "grid-edited.png").string(), wxBITMAP_TYPE_PNG);

    // Printed to PDF.
    grid.SetSelection(CGridRange{2, 2, 4, 4}, false);
    CPrintSettings settings;
    const std::filesystem::path pdf = Artifacts() / "grid-print.pdf";
    CGridPages pages(grid);
    ASSERT_TRUE(CWxPdfPrinter::Print(settings, pages, pdf.wstring()));
    EXPECT_GT(std::filesystem::file_size(pdf), 5000u) << "lines and text, not an empty page";

    // The same drawing on a bitmap of the wx host, to look at.
    CDC memory;
    ASSERT_TRUE(memory.AttachBackend(CWxDrawingBackend::CreateMemory()));
    CBitmap sheet;
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(&memory, 720, 420));
    CBitmap* old = memory.SelectObject(&sheet);
    memory.FillSolidRect(CRect(0, 0, 720, 420), RGB(255, 255, 255));
    grid.PrintRegion(&memory, 0, 0, 700, 400);
    memory.SelectObject(old);
    auto* pixels = dynamic_cast<CWxBitmapSurface*>(sheet.GetSurface().get());
    ASSERT_NE(pixels, nullptr);
    pixels->ReadImage().SaveFile((Artifacts() / "grid-print.png").string(), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(pixels->ReadPixels().GetPixel(5, 5), RGB(192, 192, 192)) << "a grey header cell";
    EXPECT_EQ(pixels->ReadPixels().GetPixel(0, 0), RGB(0, 0, 0)) << "its border";

    grid.DestroyWindow();
    dialog.DestroyWindow();
}

} // namespace
