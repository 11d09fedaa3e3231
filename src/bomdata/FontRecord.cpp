/*
 * Writes and reads a font field by field, so the order of the stream operators is the file layout
 * and has to stay the same in both functions. Nothing in the record tells its form: the caller has
 * to know whether wide or 8-bit characters follow.
 */
#include "bomdata/FontRecord.h"

#include "platform/archive/CArchive.h"
#include "platform/base/CodePage.h"

#include <algorithm>
#include <string>

void WriteFontRecord(CArchive& ar, const LOGFONT& font)
{
    ar << font.lfHeight << font.lfWidth << font.lfEscapement << font.lfOrientation << font.lfWeight;
    ar << font.lfItalic << font.lfUnderline << font.lfStrikeOut << font.lfCharSet << font.lfOutPrecision
       << font.lfClipPrecision << font.lfQuality << font.lfPitchAndFamily;
    // The whole array goes out, past the terminator too, since the record has a fixed length.
    for (int i = 0; i < LF_FACESIZE; ++i)
        ar << static_cast<std::uint16_t>(font.lfFaceName[i]);
}

LOGFONT ReadFontRecord(CArchive& ar, bool wide)
{
    LOGFONT font;
    ar >> font.lfHeight >> font.lfWidth >> font.lfEscapement >> font.lfOrientation >> font.lfWeight;
    ar >> font.lfItalic >> font.lfUnderline >> font.lfStrikeOut >> font.lfCharSet >> font.lfOutPrecision >>
        font.lfClipPrecision >> font.lfQuality >> font.lfPitchAndFamily;
    if (wide) {
        for (int i = 0; i < LF_FACESIZE; ++i) {
            std::uint16_t c = 0;
            ar >> c;
            font.lfFaceName[i] = static_cast<wchar_t>(c);
        }
        return font;
    }
    char bytes[LF_FACESIZE] = {};
    ar.ReadExact(bytes, sizeof bytes);
    std::string face(bytes, sizeof bytes);
    // Cuts the face at its first null so that the padding is not converted; without a null the
    // full array is the name.
    face.resize(face.find('\0') == std::string::npos ? face.size() : face.find('\0'));
    // All 32 characters are kept, as the wide form keeps them.
    const std::wstring text = qlm::AnsiToWideText(face);
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), LF_FACESIZE), font.lfFaceName);
    return font;
}
