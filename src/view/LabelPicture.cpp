/*
 * Loads the BMP file a label names, keeps the decoded picture on the label and measures and draws
 * it. Measure and Draw both obtain the picture through Picture, which reads the file again only
 * when the label's text has changed since the last attempt. Decode checks the headers before the
 * codec sees the bytes, and ColourTable reads the colours out of the same bytes. OnPalette uses
 * those colours for the reduced copy that Draw makes on low-colour displays. The picture, its
 * colours and the reduced copy are cleared together, so they come from one file.
 */
#include "view/LabelPicture.h"

#include "bom/CDxfRecorder.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace label_picture {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kPaletteSize = 256;
constexpr int kPaletteBits = 8;

// Builds the value from the highest byte down, so the bytes 28 00 00 00 (hexadecimal) give 40. The
// cast to unsigned char stops bytes from 0x80 up being sign-extended into the higher bits. The
// caller must have checked that four bytes exist from `at`.
std::uint32_t Le32(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The file of the path, else the same name in the document's folder.
std::optional<std::wstring> Locate(const std::wstring& path, const CPavinDoc* doc)
{
    // A path that exists wins unchanged; the folder search needs both a file name and a document
    // that has a folder, otherwise there is no result.
    if (!path.empty() && qlm::FileExists(path))
        return path;
    const std::wstring name = qlm::FileNamePart(path);
    const std::wstring folder = doc ? qlm::FolderPart(doc->GetPathName()) : std::wstring();
    if (name.empty() || folder.empty())
        return std::nullopt;
    return qlm::FindFileNoCase(folder, name);
}

} // namespace

std::optional<CPixelImage> Decode(std::string_view bytes)
{
    // These 54 bytes cover each fixed offset read here and in ColourTable, the furthest being the
    // four bytes from 46.
    if (bytes.size() < kFileHeader + kInfoHeader)
        return std::nullopt;
    if (Le16(bytes, 0) != 0x4D42 || Le16(bytes, 6) != 0 || Le16(bytes, 8) != 0 || Le32(bytes, 14) != kInfoHeader)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Le32(bytes, 18));
    const auto height = static_cast<std::int32_t>(Le32(bytes, 22));
    // A BMP height may be negative for rows stored top-down, so the limit applies to magnitudes.
    // Negating in 64 bits matters for -2147483648, whose positive value does not fit in 32 bits;
    // the product of two such sizes is 2^62 and still fits.
    const long long w = width < 0 ? -static_cast<long long>(width) : width;
    const long long h = height < 0 ? -static_cast<long long>(height) : height;
    if (w == 0 || h == 0 || w * h > kMaxPixels)
        return std::nullopt;
    return CBmpCodec::ReadFile(bytes);
}

std::vector<COLORREF> ColourTable(std::string_view bytes)
{
    std::vector<COLORREF> colours;
    if (bytes.size() < kFileHeader + kInfoHeader)
        return colours;
    const unsigned bits = Le16(bytes, 28);
    const std::uint32_t compression = Le32(bytes, 30);
    const std::uint32_t used = Le32(bytes, 46);
    // A used count of 0 means a full table at 8 bits or fewer: 4 bits give 16 entries, 8 bits give
    // 256. At 24 bits a count of 0 stays 0 and yields no table.
    std::uint32_t count = used;
    if (bits <= 8 && used == 0)
        count = 1u << bits;
    else if ((bits == 16 || bits == 32) && compression == kBitFields)
        count = 0; // three masks, no colours
    const std::size_t table = kFileHeader + kInfoHeader;
    // The count is bounded before it is multiplied, so 4 * count cannot wrap. A full table of 256
    // entries needs 54 + 1024 = 1078 bytes in the file; a shorter one gives no colours rather than
    // a partial table.
    if (count == 0 || count > kPaletteSize || table + 4u * count > bytes.size())
        return colours;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = table + 4u * i;
        // An entry is stored as blue, green, red and a spare byte, hence the reversed offsets.
        colours.push_back(RGB(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                              static_cast<unsigned char>(bytes[at])));
    }
    return colours;
}

CPixelImage OnPalette(const CPixelImage& image, const std::vector<COLORREF>& colours)
{
    CPixelImage mapped = image;
    if (colours.empty())
        return mapped;
    // Remembers the answer for each colour met, so the table is searched once per distinct colour
    // and not once per pixel.
    std::unordered_map<COLORREF, COLORREF> nearest;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const COLORREF colour = image.GetPixel(x, y);
            auto found = nearest.find(colour);
            if (found == nearest.end()) {
                COLORREF best = colours.front();
                // A negative distance marks that no entry has been compared yet. The strict
                // comparison below keeps the earlier entry on a tie.
                long bestDistance = -1;
                for (COLORREF entry : colours) {
                    const long dr = static_cast<long>(GetRValue(entry)) - GetRValue(colour);
                    const long dg = static_cast<long>(GetGValue(entry)) - GetGValue(colour);
                    const long db = static_cast<long>(GetBValue(entry)) - GetBValue(colour);
                    const long distance = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || distance < bestDistance) {
                        bestDistance = distance;
                        best = entry;
                    }
                }
                found = nearest.emplace(colour, best).first;
            }
            mapped.SetPixel(x, y, found->second);
        }
    return mapped;
}

std::wstring FailureText(const std::wstring& path) { return qlm::FileNamePart(path) + L" !"; }

// The label owns the returned picture, and the pointer is good only until a changed text causes a
// reload. A failed attempt is remembered as well, so the file is not tried again at each paint;
// equally, a file replaced on disk under the same path is not noticed.
const CPixelImage* Picture(CLabelEx& label)
{
    if (label.m_strPicturePath != label.m_strText || !label.m_bPictureTried) {
        label.m_bPictureTried = true;
        label.m_pPicture.reset();
        label.m_pPalettePicture.reset();
        label.m_pictureColours.clear();
        const std::optional<std::wstring> found = Locate(label.m_strText, label.GetDocument());
        // The text must be replaced before it is copied to m_strPicturePath below. In the other
        // order the two would differ at the next call and the file would be loaded again.
        if (found && *found != label.m_strText && qlm::FileExists(*found))
            label.m_strText = *found;
        label.m_strPicturePath = label.m_strText;
        std::error_code error;
        // The error_code form reports a failure instead of throwing. The size is tested before the
        // read so that an oversized file is not brought into memory.
        const auto size = found ? std::filesystem::file_size(qlm::ToFsPath(*found), error) : 0;
        if (found && !error && size <= kMaxFileBytes)
            if (const auto bytes = qlm::ReadFileBytes(*found))
                if (auto image = Decode(*bytes)) {
                    label.m_pPicture = std::make_shared<const CPixelImage>(std::move(*image));
                    label.m_pictureColours = ColourTable(*bytes);
                }
    }
    return label.m_pPicture.get();
}

CRect Measure(CLabel& label, CDC& dc, CPoint topLeft, CSize printed)
{
    auto* picture = dynamic_cast<CLabelEx*>(&label);
    // This call can load the file and replace the label's text, so it comes before the failure
    // text is built from that text.
    const CPixelImage* image = picture ? Picture(*picture) : nullptr;
    if (!image) {
        const CSize size = dc.GetTextExtent(FailureText(label.m_strText));
        return CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy);
    }
    if (printed.cx > 0 && printed.cy > 0)
        return CRect(topLeft.x, topLeft.y, topLeft.x + printed.cx, topLeft.y + printed.cy);
    // For a picture label the two colour members hold the scales in percent. The extra 2 is the
    // one-pixel margin Draw takes off each side: an image 200 wide at 50 gives 102, of which 100
    // are drawn.
    const long long w = static_cast<long long>(image->Width()) * picture->m_clrText / 100 + 2;
    const long long h = static_cast<long long>(image->Height()) * picture->m_clrBack / 100 + 2;
    return CRect(topLeft.x, topLeft.y, topLeft.x + static_cast<int>(w), topLeft.y + static_cast<int>(h));
}

void Draw(CLabel& label, CDC& dc, const CRect& rect)
{
    // While a DXF recording runs nothing is drawn here, not even the failure text.
    if (CDxfRecorder::Get().IsRecording())
        return;
    auto* picture = dynamic_cast<CLabelEx*>(&label);
    const CPixelImage* image = picture ? Picture(*picture) : nullptr;
    if (!image) {
        dc.TextOut(rect.left, rect.top, FailureText(label.m_strText));
        return;
    }
    // A display of 256 colours shows the picture in its own colour table.
    const bool palette = dc.GetDeviceCaps(BITSPIXEL) <= kPaletteBits && !picture->m_pictureColours.empty();
    if (palette) {
        // Made at the first low-colour paint and reused until Picture loads another file.
        if (!picture->m_pPalettePicture)
            picture->m_pPalettePicture =
                std::make_shared<const CPixelImage>(OnPalette(*image, picture->m_pictureColours));
        image = picture->m_pPalettePicture.get();
    }
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    CBitmap bitmap;
    CDC source;
    if (!bitmap.CreateFromImage(*image) || !source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&bitmap);
    // At scales of 100 the deflated rectangle equals the image, so the pixels are copied one to
    // one without stretching.
    if (inner.Width() == image->Width() && inner.Height() == image->Height()) {
        dc.BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &source, 0, 0, SRCCOPY);
    } else {
        // HALFTONE averages neighbouring pixels and would produce colours outside the table;
        // COLORONCOLOR drops pixels and keeps the colours as they are.
        dc.SetStretchBltMode(palette ? COLORONCOLOR : HALFTONE);
        dc.StretchBlt(inner.left, inner.top, inner.Width(), inner.Height(), &source, 0, 0, image->Width(),
                      image->Height(), SRCCOPY);
    }
    // The previous bitmap goes back first because GDI does not delete a bitmap that is still
    // selected into a device context.
    source.SelectObject(old);
}

} // namespace label_picture
