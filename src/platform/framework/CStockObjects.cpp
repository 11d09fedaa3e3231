/*
 * Builds the table of stock GDI objects on the first call of Get and answers from it by index.
 * MakeStock picks the brush, pen or font for an index, and Get marks each object made as stock.
 * The table owns the objects, so callers hold plain pointers that they must not delete.
 */
#include "platform/framework/CStockObjects.h"

#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "platform/core/GdiConstants.h"

#include <array>
#include <memory>

namespace {

std::unique_ptr<CGdiObject> MakeBrush(int style, COLORREF colour)
{
    auto brush = std::make_unique<CBrush>();
    const LOGBRUSH description{style, colour, 0};
    brush->CreateBrushIndirect(&description);
    return brush;
}

std::unique_ptr<CGdiObject> MakePen(int style, COLORREF colour)
{
    auto pen = std::make_unique<CPen>();
    // Width 0 asks GDI for a pen one pixel wide whatever the mapping.
    pen->CreatePen(style, 0, colour);
    return pen;
}

// Sizes for a 96 pixels-per-inch screen: 8-point dialog faces, the 12-pixel
// fixed faces.
std::unique_ptr<CGdiObject> MakeFont(int height, int weight, int pitchAndFamily, const wchar_t* face)
{
    LOGFONT description;
    // By the LOGFONT convention a positive height is the cell's and a negative one the
    // character's. 8 points at 96 per inch are 8 * 96 / 72 = 10.67, hence -11.
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfPitchAndFamily = static_cast<std::uint8_t>(pitchAndFamily);
    description.SetFaceName(face);
    auto font = std::make_unique<CFont>();
    font->CreateFontIndirect(&description);
    return font;
}

std::unique_ptr<CGdiObject> MakeStock(int index)
{
    // Indexes that share a case get equal descriptions but separate objects. An index without a
    // case gives null, which stays in the table as a gap.
    switch (index) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeBrush(BS_NULL, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return MakeFont(16, FW_NORMAL, FF_MODERN | FIXED_PITCH, L"Courier New");
    case ANSI_VAR_FONT: return MakeFont(-11, FW_NORMAL, FF_SWISS | VARIABLE_PITCH, L"MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return MakeFont(16, FW_BOLD, FF_SWISS | VARIABLE_PITCH, L"System");
    case DEFAULT_GUI_FONT: return MakeFont(-11, FW_NORMAL, FF_SWISS | VARIABLE_PITCH, L"MS Shell Dlg");
    default: return nullptr;
    }
}

} // namespace

CGdiObject* CStockObjects::Get(int index)
{
    using Table = std::array<std::unique_ptr<CGdiObject>, DEFAULT_GUI_FONT + 1>;
    // A static local is initialised once, even when several threads call first together; the
    // lambda lets the loop fill the table before it becomes const.
    static const Table table = [] {
        Table made;
        for (int i = 0; i < static_cast<int>(made.size()); ++i) {
            made[i] = MakeStock(i);
            if (made[i])
                made[i]->MakeStock();
        }
        return made;
    }();
    // Null comes back both for an index outside the table and for a gap within it.
    return index >= 0 && index < static_cast<int>(table.size()) ? table[index].get() : nullptr;
}
