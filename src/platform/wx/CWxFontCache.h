#pragma once
// wx fonts for LOGFONT descriptions in device pixels, made once and kept.
// A negative height is the character height (em), a positive one the cell
// height; faces are mapped with MapFontFace; character sets are left to
// fontconfig.

#include "platform/framework/GdiTypes.h"
#include "platform/framework/LogFont.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <vector>

class CWxFontCache {
public:
    // The DC measures the fonts: its pixels per inch turn pixel heights
    // into point sizes.
    explicit CWxFontCache(wxDC& dc) : m_dc(&dc) {}
    void SetDC(wxDC& dc) { m_dc = &dc; }

    wxFont Get(const LOGFONT& font);
    CSize GetTextExtent(const LOGFONT& font, const wxString& text);
    TEXTMETRIC GetTextMetrics(const LOGFONT& font);

private:
    struct Entry {
        LOGFONT description;
        wxFont font;
        int em = 0;
    };
    Entry& Find(const LOGFONT& font);
    wxFont Make(const LOGFONT& font, double em) const;
    double PixelsPerInch() const;

    wxDC* m_dc;
    std::vector<Entry> m_entries;
};
