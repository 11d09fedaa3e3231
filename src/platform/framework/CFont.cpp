/*
 * Builds fonts by copying a LOGFONT into a shared, constant description; point sizes are first
 * turned into a logical height for the given context.
 */
#include "platform/framework/CFont.h"

#include "platform/framework/CDC.h"

#include <cstdlib>

bool CFont::CreateFontIndirect(const LOGFONT* font)
{
    return font != nullptr && SetDescription(std::make_shared<const LOGFONT>(*font));
}

bool CFont::CreatePointFont(int pointSize, const std::wstring& face, CDC* dc)
{
    LOGFONT font;
    font.lfHeight = pointSize;
    font.lfCharSet = DEFAULT_CHARSET;
    font.SetFaceName(face);
    return CreatePointFontIndirect(&font, dc);
}

bool CFont::CreatePointFontIndirect(const LOGFONT* font, CDC* dc)
{
    if (font == nullptr)
        return false;
    const int pixelsPerInch = dc != nullptr && dc->HasBackend() ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // Tenths of a point to device pixels, rounded.
    const long long tenths = font->lfHeight;
    // 120 tenths at 96 pixels per inch give (11520 + 360) / 720 = 16 pixels; the signed 360 rounds
    // negative sizes the same way.
    const int pixels = static_cast<int>((tenths * pixelsPerInch + (tenths >= 0 ? 360 : -360)) / 720);
    // Two points are converted and subtracted so that the context's origin cancels out.
    CPoint ends[2] = {CPoint(0, 0), CPoint(0, pixels)};
    if (dc != nullptr)
        dc->DPtoLP(ends, 2);
    LOGFONT made = *font;
    // A negative lfHeight asks for character height rather than cell height.
    made.lfHeight = -std::abs(ends[1].y - ends[0].y);
    return CreateFontIndirect(&made);
}

bool CFont::GetLogFont(LOGFONT* font) const
{
    if (font == nullptr || !IsCreated())
        return false;
    *font = *GetDescription();
    return true;
}

