/*
 * Reads, writes and compares the fixed-size face name of a font description as text that ends at
 * its first zero.
 */
#include "platform/core/LogFont.h"

#include <algorithm>
#include <cstring>

std::wstring LOGFONT::FaceName() const
{
    // Without a zero in the buffer, the name is all LF_FACESIZE characters.
    const wchar_t* end = std::find(lfFaceName, lfFaceName + LF_FACESIZE, L'\0');
    return std::wstring(lfFaceName, end);
}

void LOGFONT::SetFaceName(std::wstring_view face)
{
    const std::size_t count = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    // Clearing the whole buffer first leaves a terminator after the copied characters.
    std::fill(lfFaceName, lfFaceName + LF_FACESIZE, L'\0');
    std::copy_n(face.begin(), count, lfFaceName);
}

bool operator==(const LOGFONT& a, const LOGFONT& b)
{
    // Comparing through FaceName() ignores whatever follows the zero.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           a.FaceName() == b.FaceName();
}
