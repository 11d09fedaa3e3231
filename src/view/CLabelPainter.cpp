/*
 * Prepares a device context for drawing labels and keeps the resulting font, pen, brush, colours
 * and margins in one shared object. SetUp has to run before the labels of a kind are measured or
 * drawn, since TextExtent measures with whatever font the context holds and caches the result
 * until the next SetUp. Screen drawing records font heights in logical units, and printing reads
 * them back, so the two passes are linked through that stored state.
 */
#include "view/CLabelPainter.h"

#include "services/CLanguageUi.h"
#include "services/TextUtilities.h"
#include "bom/CDxfRecorder.h"
#include "document/CLabelEx.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "view/CDrawingState.h"
#include "view/LabelStyles.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Layer {
    const wchar_t* name;
    int colour;
};
constexpr Layer kLayers[CLabel::kKindCount] = {{L"DIMS1", 7}, {L"DIMS2", 5},   {L"POS", 3},  {L"BOM", 3},
                                               {L"INFO", 2},  {L"SECTION", 2}, {L"TEXT", 7}, {L"IMAGE", 7},
                                               {L"CART", 2},  {L"DIMS3", 7}};
constexpr int kPainterPointsPerInch = 72;
constexpr int kMarginDivisor = 30;

bool ValidKind(int kind) { return kind >= 0 && kind < CLabel::kKindCount; }

} // namespace

const wchar_t* LabelLayer(int kind) { return ValidKind(kind) ? kLayers[kind].name : L"0"; }
int LabelLayerColour(int kind) { return ValidKind(kind) ? kLayers[kind].colour : 7; }

CLabelPainter& CLabelPainter::Get()
{
    static CLabelPainter painter;
    return painter;
}

int CLabelPainter::KindFontHeight(int kind) const
{
    // Kinds outside the table give 0, the same answer as a kind not yet measured.
    return ValidKind(kind) ? m_kindFontHeight[static_cast<std::size_t>(kind)] : 0;
}

CSize CLabelPainter::TextExtent(CDC& dc, const std::wstring& text)
{
    const auto found = m_extents.find(text);
    if (found != m_extents.end())
        return found->second;
    const CSize size = dc.GetTextExtent(text);
    m_extents.emplace(text, size);
    return size;
}

void CLabelPainter::SetUp(CDC& dc, int kind, CLabel* label)
{
    if (!m_selectionPen.IsCreated())
        m_selectionPen.CreatePen(PS_SOLID, 0, RGB(192, 192, 192));
    m_font.DeleteObject();
    // The cache is keyed by the text alone, so extents measured with the previous font must go
    // before a new one is selected.
    m_extents.clear();
    m_brush.DeleteObject();
    m_pen.DeleteObject();

    // Font, colours and opaque flag: a text or distance label's own, a
    // picture's fixed red Arial, else the kind's settings.
    auto* own = dynamic_cast<CLabelEx*>(label);
    LOGFONT font;
    if (own && (kind == CLabel::kindText || kind == CLabel::kindDist)) {
        font = label_styles::UsableFont(kind, own->m_lfFont);
        m_clrText = own->m_clrText;
        m_clrBack = own->m_clrBack;
        m_bOpaque = (own->m_nOpaque & 0xFF) != 0;
    } else if (kind == CLabel::kindImage) {
        font = TextToLogFont(L"Arial,10,0");
        m_clrText = RGB(255, 0, 0);
        m_clrBack = RGB(255, 255, 255);
        m_bOpaque = false;
    } else {
        const CLabelStyle style = label_styles::Read(kind);
        font = style.m_lfFont;
        m_clrText = style.m_clrFont;
        m_clrBack = style.m_clrBack;
        m_bOpaque = style.m_bOpaque != 0;
    }
    if (const LOGFONT* language = theLanguageUi.GetWindowFont())
        font.SetFaceName(language->FaceName());

    // The height: points to device pixels; on the screen kept in logical
    // units, when printing the kept height brought back to the page.
    const int dpi = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    // lfHeight is taken as points here: 10 points at 96 dpi give 10 * 96 / 72 = 13.33, rounded to
    // 13 pixels.
    int pixels = static_cast<int>(std::lround(static_cast<double>(font.lfHeight) * dpi / kPainterPointsPerInch));
    // Text and distance labels remember the height in the label itself, since each has its own
    // font; the others share one value per kind.
    int* kept = nullptr;
    if (own && (kind == CLabel::kindText || kind == CLabel::kindDist))
        kept = &own->m_nFontHeight;
    else if (ValidKind(kind))
        kept = &m_kindFontHeight[static_cast<std::size_t>(kind)];
    if (dc.IsPrinting()) {
        // A kept height of 0 means no screen drawing has measured it yet; the height computed from
        // the points then stands.
        if (kept && *kept != 0) {
            CSize size(0, *kept);
            dc.LPtoDP(&size);
            pixels = std::max(std::abs(size.cy), 1);
        }
    } else if (kept) {
        CSize size(0, pixels);
        dc.DPtoLP(&size);
        *kept = std::abs(size.cy);
    }
    m_nPixelHeight = std::max(pixels, 1);
    // A negative lfHeight asks GDI for the character height without the internal leading; a
    // positive one would mean the cell height and give smaller text.
    font.lfHeight = -m_nPixelHeight;
    m_font.CreateFontIndirect(&font);
    dc.SelectObject(&m_font);

    // This has to precede the text colour, pen and brush below, which are all made from these two
    // colours.
    if (CDrawingState::Get().m_bBlackAndWhite) {
        m_clrText = RGB(0, 0, 0);
        m_clrBack = RGB(255, 255, 255);
    }
    dc.SetTextColor(m_clrText);
    dc.SetBkMode(TRANSPARENT);
    m_pen.CreatePen(PS_SOLID, 0, m_clrText);
    dc.SelectObject(&m_pen);
    m_brush.CreateSolidBrush(m_clrBack);
    if (m_bOpaque)
        dc.SelectObject(&m_brush);
    else
        dc.SelectStockObject(NULL_BRUSH);

    // At 96 dpi the margin is 96 / 30 = 3 pixels; a coarse device still gets 1.
    m_nMX = std::max(dc.GetDeviceCaps(LOGPIXELSX) / kMarginDivisor, 1);
    m_nMY = std::max(dpi / kMarginDivisor, 1);
    CDxfRecorder::Get().SetLayer(LabelLayer(kind), LabelLayerColour(kind));
}
