#pragma once
// Texts drawn once and kept as coverage masks: wx lays a text out anew for
// every DrawText (the larger part of painting a page of short texts), so a
// screen or memory context draws a text it drew before by painting the
// kept mask in the text colour. The mask is the text drawn white on black
// through a memory context prepared like the target's (so the same glyphs,
// hinting and antialiasing), with a margin for ink outside the text's
// extent; a text whose coverage is not grey (subpixel antialiasing) is not
// kept and is drawn directly. At most kMaxTexts masks are kept. On a picture
// in memory the inked part of the mask is written into the pixels directly
// (CWxImageTarget); elsewhere cairo paints the mask.

#include "platform/framework/CClipRegion.h"
#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <wx/font.h>
#include <wx/graphics.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct _cairo_surface;

class CWxTextImages {
public:
    static constexpr std::size_t kMaxTexts = 8192;

    CWxTextImages();
    ~CWxTextImages();
    CWxTextImages(const CWxTextImages&) = delete;
    CWxTextImages& operator=(const CWxTextImages&) = delete;

    // Paints the text with its top-left at `topLeft` on the context in the
    // colour; false when it cannot (another renderer than cairo, or a text
    // that is not kept), and the caller draws it directly. `clip` is the
    // region the context is clipped to (device pixels).
    bool Draw(wxGraphicsContext& gc, const LOGFONT& description, const wxFont& font, COLORREF colour,
              CPoint topLeft, std::wstring_view text, CSize extent, const CClipRegion& clip);

    std::size_t Size() const { return m_masks.size(); }

private:
    struct Mask;
    std::shared_ptr<Mask> Make(const wxFont& font, std::wstring_view text, CSize extent) const;
    // Keeps the inked part of the coverage rows for writing it directly.
    static void KeepInk(Mask& mask, const unsigned char* rows, int stride, int width, int height);
    static std::wstring Key(const LOGFONT& description, std::wstring_view text);

    std::unordered_map<std::wstring, std::shared_ptr<Mask>> m_masks;
};
