#pragma once
// wx fonts for LOGFONT descriptions in device pixels, made once and kept,
// with their metrics and the extents of the texts measured in them.
// A negative height is the character height (em), a positive one the cell
// height; faces are mapped with MapFontFace; character sets are left to
// fontconfig.
//
// Measuring a text through Pango costs far more than looking it up, and a
// window measures the same cell texts at every paint: the extents are kept
// per font (a bounded number; a font's list starts again when it is full).
// The screen's cache (CWxHost::ScreenFonts) is shared by every memory and
// window context, which all measure alike; a printer's context keeps its own.

#include "platform/core/GdiTypes.h"
#include "platform/core/LogFont.h"
#include "platform/wx/CWxTextImages.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CWxFontCache {
public:
    // The most texts kept for one font.
    static constexpr std::size_t kMaxExtentsPerFont = 4096;

    // The DC measures the fonts: its pixels per inch turn pixel heights
    // into point sizes.
    explicit CWxFontCache(wxDC& dc) : m_dc(&dc) {}
    // Measures on a memory DC of its own, as memory bitmaps and window back
    // buffers do.
    CWxFontCache();
    CWxFontCache(const CWxFontCache&) = delete;
    CWxFontCache& operator=(const CWxFontCache&) = delete;

    wxFont Get(const LOGFONT& font);
    CSize GetTextExtent(const LOGFONT& font, std::wstring_view text);
    TEXTMETRIC GetTextMetrics(const LOGFONT& font);
    // The texts drawn in these fonts, kept for drawing again.
    CWxTextImages& Texts() { return m_texts; }

private:
    struct Entry {
        LOGFONT description;
        wxFont font;
        int em = 0;
        std::optional<TEXTMETRIC> metrics;
        std::unordered_map<std::wstring, CSize> extents;
    };
    Entry& Find(const LOGFONT& font);
    wxFont Make(const LOGFONT& font, double em) const;
    double PixelsPerInch() const;

    std::unique_ptr<wxBitmap> m_ownBitmap;
    std::unique_ptr<wxMemoryDC> m_ownDc;
    wxDC* m_dc;
    std::vector<Entry> m_entries;
    CWxTextImages m_texts;
};
