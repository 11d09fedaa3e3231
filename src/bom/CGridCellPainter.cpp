/*
 * Draws, measures and edits a grid cell by testing its kind and casting to the class that goes
 * with it. Text output is handed as a lambda to WithOwnLook, which runs it with the cell's own
 * colour and font in the context; pictures go through Blit, which copies pixels by way of a memory
 * context. Drawing obeys the IgnoreCellFonts switch, while measuring passes false and keeps to the
 * cell's own font. MeasureTextLines does the line arithmetic for text sizes.
 */
#include "bom/CGridCellPainter.h"

#include "bom/CGridEditDlg.h"
#include "bomdata/CGridBitmapCell.h"
#include "bomdata/CGridTextCell.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/framework/SystemSettings.h"

#include <algorithm>
#include <optional>

namespace {

// Sets the text cell's own colour and font into dc for one output, and puts
// back what was there afterwards.
template <class Output>
void WithOwnLook(const CGridTextCell& cell, CDC* dc, bool honourIgnore, Output output)
{
    const bool coloured = cell.HasTextColor();
    const COLORREF selected = coloured ? GetSysColor(COLOR_HIGHLIGHTTEXT) : 0;
    COLORREF previous = 0;
    if (coloured && dc->GetTextColor() != selected)
        previous = dc->SetTextColor(cell.GetTextColor());
    // The font has to live until the old one is selected back, because a GDI font must not be
    // deleted while a context still holds it. Being optional, it is created only for a cell that
    // brings its own.
    std::optional<CFont> font;
    CFont* oldFont = nullptr;
    LOGFONT description;
    if (!(honourIgnore && CGridCellPainter::IgnoreCellFonts()) && cell.GetLogFont(&description)) {
        font.emplace();
        font->CreateFontIndirect(&description);
        oldFont = dc->SelectObject(&*font);
    }
    output();
    if (oldFont)
        dc->SelectObject(oldFont);
    if (coloured && dc->GetTextColor() != selected)
        dc->SetTextColor(previous);
}

void Blit(const CPixelImage& image, CDC* dc, int x, int y, int width, int height)
{
    if (image.IsEmpty() || width <= 0 || height <= 0)
        return;
    CBitmap bitmap;
    if (!bitmap.CreateFromImage(image))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    if (!old)
        return;
    dc->BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
    // The bitmap leaves the memory context before both are destroyed at the end of the scope.
    memory.SelectObject(old);
}

} // namespace

void CGridCellPainter::Draw(const CGridCell& cell, CDC* dc, int x, int y)
{
    if (cell.GetKind() == CGridCell::kindText) {
        const auto& text = static_cast<const CGridTextCell&>(cell);
        WithOwnLook(text, dc, true, [&] { dc->TextOut(x, y, text.GetText()); });
    } else if (cell.GetKind() == CGridCell::kindBitmap) {
        const CPixelImage& image = static_cast<const CGridBitmapCell&>(cell).GetImage();
        Blit(image, dc, x, y, image.Width(), image.Height());
    }
}

void CGridCellPainter::DrawInRect(const CGridCell& cell, CDC* dc, int x, int y, int width, int height)
{
    if (cell.GetKind() == CGridCell::kindText) {
        static constexpr unsigned kFormats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
        const auto& text = static_cast<const CGridTextCell&>(cell);
        const int align = cell.GetAlignment();
        WithOwnLook(text, dc, true, [&] {
            // Guards the index into kFormats. The return leaves only the lambda, so WithOwnLook
            // still puts the context back.
            if (align < 0 || align > 2)
                return;
            CRect rect(x, y, x + width, y + height);
            dc->DrawText(text.GetText(), &rect, kFormats[align] | DT_TOP | DT_NOPREFIX);
        });
    } else if (cell.GetKind() == CGridCell::kindBitmap) {
        // Beyond the picture the rectangle stays as it was.
        const CPixelImage& image = static_cast<const CGridBitmapCell&>(cell).GetImage();
        // A 32 by 32 picture in a rectangle of 50 by 20 is copied as 32 by 20.
        Blit(image, dc, x, y, std::min(width, image.Width()), std::min(height, image.Height()));
    }
}

CSize CGridCellPainter::Measure(const CGridCell& cell, CDC* dc)
{
    if (cell.GetKind() == CGridCell::kindText) {
        const auto& text = static_cast<const CGridTextCell&>(cell);
        CSize size;
        WithOwnLook(text, dc, false, [&] { size = MeasureTextLines(dc, text.GetText()); });
        return size;
    }
    if (cell.GetKind() == CGridCell::kindBitmap)
        return static_cast<const CGridBitmapCell&>(cell).GetImage().Size();
    return CSize(0, 0);
}

int CGridCellPainter::Edit(CGridCell& cell, CGridControl* grid, LOGFONT font, COLORREF colour, int x, int y,
                           int width, int height)
{
    if (cell.GetKind() != CGridCell::kindText)
        return 0;
    auto& text = static_cast<CGridTextCell&>(cell);
    if (text.HasTextColor())
        colour = text.GetTextColor();
    // An alignment outside 0 to 2 is edited as left aligned, although DrawInRect draws nothing for
    // it.
    const int align = cell.GetAlignment() >= 0 && cell.GetAlignment() <= 2 ? cell.GetAlignment() : 0;
    // The editor starts one pixel in from the left and top and ends at the cell's right and
    // bottom: x 10 and width 80 give 11 to 90.
    CGridEditDlg editor(CRect(x + 1, y + 1, x + width, y + height), font, colour, align, grid);
    editor.m_strText = text.GetText();
    const int result = editor.DoModal();
    if (result == IDOK)
        text.SetText(editor.m_strText);
    return result == 0 ? 0 : 1;
}

CSize MeasureTextLines(CDC* dc, const std::wstring& text)
{
    // Without this test the loop would count an empty text as one empty line and give it a height.
    if (text.empty())
        return CSize(0, 0);
    CSize total(0, 0);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (end != std::wstring::npos && !line.empty() && line.back() == L'\r')
            line.pop_back();
        CSize extent = dc->GetTextExtent(line);
        if (line.empty()) {
            TEXTMETRIC metrics;
            // An empty line has no characters to measure, so it takes the font's height and adds
            // nothing to the width.
            extent = CSize(0, dc->GetTextMetrics(&metrics) ? metrics.tmHeight : extent.cy);
        }
        total.cx = std::max(total.cx, extent.cx);
        total.cy += extent.cy;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return total;
}
