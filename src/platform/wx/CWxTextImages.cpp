/*
 * Draws a text through wx once, white on black, and turns the result into a coverage mask that
 * later calls paint in whatever colour they need. Draw looks the mask up by Key and has Make build
 * it on a miss. A text that cannot be kept is stored as well, as a mask without surface, so that
 * the costly attempt is not repeated and the caller draws it directly each time.
 */
#include "platform/wx/CWxTextImages.h"

#include "platform/core/GdiConstants.h"
#include "platform/wx/CWxImageTarget.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Owns its cairo surface and destroys it, so it is shared by pointer and must not be copied.
struct CWxTextImages::Mask {
    cairo_surface_t* surface = nullptr; // A8 coverage; null: drawn directly
    // Blank room on each side, between the mask's edge and the text's extent.
    int margin = 0;
    // The part of the coverage with ink, from the mask's top-left, and its
    // values row by row.
    CRect inked;
    // Packed without padding, inked.Width() bytes a row; empty for a text without ink, such as
    // blanks.
    std::vector<std::uint8_t> coverage;
    ~Mask()
    {
        if (surface != nullptr)
            cairo_surface_destroy(surface);
    }
};

CWxTextImages::CWxTextImages() = default;
CWxTextImages::~CWxTextImages() = default;

// Neither colour, extent nor wxFont is in the key. The colour is applied when painting; the other
// two must follow from the description and the text, or a mask made for another size would be
// found.
std::wstring CWxTextImages::Key(const LOGFONT& f, std::wstring_view text)
{
    std::wstring key;
    key.reserve(text.size() + 48);
    key += f.FaceName();
    key += L'\x1';
    // The numbers as their raw bits, two characters each (a text made per
    // text drawn costs more than the look-up).
    for (std::int32_t v : {f.lfHeight, f.lfWidth, f.lfWeight}) {
        // The 1 added keeps zero characters out. A height of -13 is 0xFFFFFFF3 and gives 0x10000
        // and 0xFFF4, so wchar_t must be wider than 16 bits, as it is on Linux.
        const auto bits = static_cast<std::uint32_t>(v);
        key += static_cast<wchar_t>((bits >> 16) + 1);
        key += static_cast<wchar_t>((bits & 0xFFFF) + 1);
    }
    for (std::uint8_t v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfPitchAndFamily})
        key += static_cast<wchar_t>(L'0' + v);
    key += L'\x1';
    key += text;
    return key;
}

std::shared_ptr<CWxTextImages::Mask> CWxTextImages::Make(const wxFont& font, std::wstring_view text,
                                                         CSize extent) const
{
    auto mask = std::make_shared<Mask>();
    // Room for glyphs reaching past their advance (italics, accents).
    mask->margin = 2 + extent.cy / 4;
    const int width = extent.cx + 2 * mask->margin;
    const int height = extent.cy + 2 * mask->margin;
    if (extent.cx <= 0 || extent.cy <= 0 || width > 8192 || height > 8192)
        return mask;
    wxBitmap picture(width, height, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        if (gc == nullptr)
            return mask;
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        gc->EnableOffset(false);
        gc->SetFont(font, *wxWHITE);
        gc->DrawText(wxString(text.data(), text.size()), mask->margin, mask->margin);
        // The bitmap must leave the memory context before it is read. The graphics context belongs
        // to dc and is not deleted here.
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = picture.ConvertToImage();
    if (!image.IsOk())
        return mask;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return mask;
    }
    // cairo wants a flush before its pixels are touched directly and mark_dirty afterwards. Its
    // rows may be padded, hence the stride; the wxImage has 3 bytes a pixel and no padding.
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
            if (p[0] != p[1] || p[1] != p[2]) {
                // Coloured fringes: subpixel antialiasing, which a single
                // coverage cannot give back.
                cairo_surface_destroy(surface);
                return mask;
            }
            // The three channels are equal here, so one of them is the coverage: 0 for none, 255
            // for full.
            rows[static_cast<std::size_t>(y) * stride + x] = p[0];
        }
    cairo_surface_mark_dirty(surface);
    // Handed over only when complete: the failing paths above destroy the surface themselves and
    // leave the mask's pointer null.
    mask->surface = surface;
    KeepInk(*mask, rows, stride, width, height);
    return mask;
}

void CWxTextImages::KeepInk(Mask& mask, const unsigned char* rows, int stride, int width, int height)
{
    // Starts inside out, so the first inked pixel sets all four edges and a mask without ink stays
    // empty. Right and bottom are exclusive: ink in columns 6 to 9 gives left 6 and right 10.
    CRect inked(width, height, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[static_cast<std::size_t>(y) * stride + x] != 0) {
                inked.left = std::min(inked.left, x);
                inked.top = std::min(inked.top, y);
                inked.right = std::max(inked.right, x + 1);
                inked.bottom = std::max(inked.bottom, y + 1);
            }
    if (inked.IsRectEmpty())
        return;
    mask.inked = inked;
    mask.coverage.reserve(static_cast<std::size_t>(inked.Width()) * inked.Height());
    for (int y = inked.top; y < inked.bottom; ++y) {
        const unsigned char* row = rows + static_cast<std::size_t>(y) * stride;
        mask.coverage.insert(mask.coverage.end(), row + inked.left, row + inked.right);
    }
}

bool CWxTextImages::Draw(wxGraphicsContext& gc, const LOGFONT& description, const wxFont& font, COLORREF colour,
                         CPoint topLeft, std::wstring_view text, CSize extent, const CClipRegion& clip)
{
    // Only with this renderer is the native context a cairo_t.
    if (gc.GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return false;
    auto* cairo = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cairo == nullptr)
        return false;
    std::wstring key = Key(description, text);
    auto found = m_masks.find(key);
    if (found == m_masks.end()) {
        // No order of use is kept, so a full store is emptied as a whole and fills again from the
        // texts drawn next.
        if (m_masks.size() >= kMaxTexts)
            m_masks.clear();
        found = m_masks.emplace(std::move(key), Make(font, text, extent)).first;
    }
    const Mask& mask = *found->second;
    if (mask.surface == nullptr)
        return false;
    // Moves the mask back by its margin so that the text itself starts at topLeft: 100, 50 with a
    // margin of 6 gives 94, 44.
    const CPoint origin(topLeft.x - mask.margin, topLeft.y - mask.margin);
    if (auto target = CWxImageTarget::Open(cairo, clip)) {
        // A text without ink writes nothing but still counts as drawn.
        if (!mask.coverage.empty())
            target->Blend(origin + CSize(mask.inked.left, mask.inked.top),
                          {mask.coverage, mask.inked.Width(), mask.inked.Height()}, colour);
        return true;
    }
    // Restoring gives the caller's own source back to the context.
    cairo_save(cairo);
    cairo_set_source_rgb(cairo, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
    cairo_mask_surface(cairo, mask.surface, origin.x, origin.y);
    cairo_restore(cairo);
    return true;
}
