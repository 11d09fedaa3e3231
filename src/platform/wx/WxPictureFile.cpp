/*
 * Turns the bytes of a picture file into a 24-bit surface and attaches it to a CBitmap. The first
 * two bytes choose the decoder: whatever does not start with BM is tried as JPEG. For JPEG the
 * declared size is read from the markers first, so an oversized picture is refused before wx
 * decodes it.
 */
#include "platform/wx/WxPictureFile.h"

#include "platform/base/PathUtil.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/wx/CWxBitmapSurface.h"
#include "platform/wx/WxImageConvert.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>

namespace qlm {

namespace {

// The unsigned cast keeps 0xFF at 255 where char is signed; the marker comparisons depend on it.
int Byte(std::string_view b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }

// Big-endian, as JPEG stores its numbers: 0x02 0x80 gives 640.
int Word(std::string_view b, std::size_t at) { return Byte(b, at) << 8 | Byte(b, at + 1); }

// C4, C8 and CC lie within the range but do not start a frame (C4 holds Huffman tables, for
// example).
bool IsFrameMarker(int m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<wxImage> DecodeJpeg(std::string_view bytes)
{
    const auto size = JpegFrameSize(bytes);
    if (!size || size->cx <= 0 || size->cy <= 0 || size->cx > CBmpCodec::kMaxSide ||
        size->cy > CBmpCodec::kMaxSide)
        return std::nullopt;
    EnsurePictureHandlers();
    const wxLogNull quiet; // a damaged file is answered by false, not by a message box
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_JPEG) || !image.IsOk())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<CSize> JpegFrameSize(std::string_view bytes)
{
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    // at stands on a marker's 0xFF; the four bytes asked for are the marker and its length.
    while (at + 4 <= bytes.size()) {
        if (Byte(bytes, at) != 0xFF)
            return std::nullopt;
        const int marker = Byte(bytes, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image, or scan data before any frame
            return std::nullopt;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // ends at 20.
        const std::size_t length = static_cast<std::size_t>(Word(bytes, at + 2));
        if (length < 2 || at + 2 + length > bytes.size())
            return std::nullopt;
        if (IsFrameMarker(marker)) {
            if (length < 7)
                return std::nullopt;
            // After the length and one precision byte come height, then width; a length of at
            // least 7 puts both inside the checked bytes.
            return CSize(Word(bytes, at + 7), Word(bytes, at + 5));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

bool LoadPictureFile(const std::wstring& path, CBitmap& bitmap)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes || bytes->size() < 2)
        return false;
    std::shared_ptr<CWxBitmapSurface> surface;
    if (bytes->compare(0, 2, "BM") == 0) {
        const auto image = CBmpCodec::ReadFile(*bytes);
        if (!image)
            return false;
        surface = std::make_shared<CWxBitmapSurface>(wxBitmap(ToWxImage(*image), 24));
    } else {
        auto image = DecodeJpeg(*bytes);
        if (!image)
            return false;
        if (image->HasAlpha())
            image->ClearAlpha();
        surface = std::make_shared<CWxBitmapSurface>(wxBitmap(*image, 24));
    }
    if (!surface->Bitmap().IsOk())
        return false;
    // The old picture is dropped only here, so a failed read or decode leaves it in place.
    if (bitmap.IsCreated())
        bitmap.DeleteObject();
    return bitmap.Attach(std::move(surface));
}

} // namespace qlm
