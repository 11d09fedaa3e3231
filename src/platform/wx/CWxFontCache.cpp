/*
 * Turns LOGFONT descriptions into wx fonts and measures texts in them, keeping the results. The
 * public calls go through Find, which returns the entry of a description or makes one, measuring a
 * trial font when a cell height is given. Extents and metrics are then filled into that entry on
 * first request, and each such measurement leaves its font selected in m_dc.
 */
#include "platform/wx/CWxFontCache.h"

#include "platform/framework/FontFaceMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t kMaxEntries = 64;
constexpr int kDefaultEm = 12; // lfHeight 0

} // namespace

// The bitmap is declared before the DC that draws on it, so it is made first and destroyed last.
CWxFontCache::CWxFontCache()
    : m_ownBitmap(std::make_unique<wxBitmap>(1, 1, 24)), m_ownDc(std::make_unique<wxMemoryDC>(*m_ownBitmap)),
      m_dc(m_ownDc.get())
{
}

double CWxFontCache::PixelsPerInch() const
{
    const int ppi = m_dc->GetPPI().y;
    return ppi > 0 ? ppi : 96.0;
}

wxFont CWxFontCache::Make(const LOGFONT& font, double em) const
{
    const std::wstring face = qlm::MapFontFace(font.FaceName(), font.lfPitchAndFamily);
    wxFontInfo info;
    info.FaceName(face).Italic(font.lfItalic != 0).Underlined(font.lfUnderline != 0).Strikethrough(
        font.lfStrikeOut != 0);
    wxFont made(info);
    made.SetNumericWeight(font.lfWeight <= 0 ? FW_NORMAL : std::clamp(font.lfWeight, 1, 1000));
    // Pixels to points: an em of 16 at 96 pixels per inch gives 12 points.
    made.SetFractionalPointSize(std::max(em, 1.0) * 72.0 / PixelsPerInch());
    return made;
}

// The reference holds only until the next Find, which may erase or move entries.
CWxFontCache::Entry& CWxFontCache::Find(const LOGFONT& font)
{
    for (Entry& entry : m_entries) {
        if (entry.description == font)
            return entry;
    }
    // The entry made first goes, however recently it was used.
    if (m_entries.size() >= kMaxEntries)
        m_entries.erase(m_entries.begin());
    Entry entry;
    entry.description = font;
    if (font.lfHeight < 0) {
        entry.em = -font.lfHeight;
        entry.font = Make(font, entry.em);
    } else {
        // A cell height: measure the cell of a font of that em and scale.
        const int cell = font.lfHeight > 0 ? font.lfHeight : kDefaultEm * 115 / 100;
        const wxFont trial = Make(font, cell);
        m_dc->SetFont(trial);
        const int trialCell = std::max(1, m_dc->GetFontMetrics().height);
        // Height is taken to grow in proportion to em. For a cell of 20 whose trial font measures
        // 24, em is 20 * 20 / 24 = 16.67; the font is made at that size, while entry.em keeps 17.
        const double em = static_cast<double>(cell) * cell / trialCell;
        entry.em = static_cast<int>(std::lround(em));
        entry.font = Make(font, em);
    }
    m_entries.push_back(entry);
    return m_entries.back();
}

wxFont CWxFontCache::Get(const LOGFONT& font) { return Find(font).font; }

CSize CWxFontCache::GetTextExtent(const LOGFONT& font, std::wstring_view text)
{
    Entry& entry = Find(font);
    std::wstring key(text);
    if (const auto found = entry.extents.find(key); found != entry.extents.end())
        return found->second;
    m_dc->SetFont(entry.font);
    wxCoord w = 0;
    wxCoord h = 0;
    m_dc->GetTextExtent(wxString(text.data(), text.size()), &w, &h);
    if (text.empty())
        w = 0;
    if (entry.extents.size() >= kMaxExtentsPerFont)
        entry.extents.clear();
    entry.extents.emplace(std::move(key), CSize(w, h));
    return {w, h};
}

TEXTMETRIC CWxFontCache::GetTextMetrics(const LOGFONT& font)
{
    Entry& entry = Find(font);
    if (entry.metrics)
        return *entry.metrics;
    m_dc->SetFont(entry.font);
    const wxFontMetrics m = m_dc->GetFontMetrics();
    TEXTMETRIC tm;
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    // The part of the height beyond the em: a height of 19 with an em of 16 gives 3.
    tm.tmInternalLeading = std::max(0, m.height - entry.em);
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.averageWidth;
    tm.tmMaxCharWidth = std::max(m.averageWidth, m_dc->GetTextExtent(L"W").x);
    tm.SetStyleFrom(font);
    entry.metrics = tm;
    return tm;
}
