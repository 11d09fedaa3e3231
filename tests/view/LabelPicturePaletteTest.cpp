// Pictures of picture labels on a display of 256 colours: the file's colour
// table read as the palette (and when there is none to read), the picture
// shown in those colours only, and stretched without half-tones.

#include "document/CLabelEx.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CRecordingBackend.h"
#include "view/LabelPicture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Kind = CRecordedPrimitive::Kind;

// Overwrites two bytes in place, low byte first as BMP headers store numbers; it never grows the
// string, so `at + 1` must already lie inside it.
void Put16(std::string& bytes, std::size_t at, unsigned v)
{
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Works like Put16 for four bytes: shifting by 8 * i puts the low byte first, so 40 becomes 28 00
// 00 00 in hex.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A bottom-up BMP of 4 x 2 pixels at `bits` per pixel whose header counts
// `used` colours and which holds `entries` table entries (red, blue, then
// grey steps); the pixels alternate between entries 0 and 1.
std::string Bmp(unsigned bits, std::uint32_t used, std::uint32_t entries, std::uint32_t compression = 0)
{
    // The pixels start after the 14-byte file header, the 40-byte info header and four bytes for
    // each table entry: two entries put them at 54 + 8 = 62.
    const std::size_t table = 54 + 4u * entries;
    // BMP rows are padded to whole 32-bit words. Four pixels at 8 bits fill one word, 4 bytes; at
    // 24 bits they take 96 bits, three words, 12 bytes.
    const std::size_t row = ((4u * bits + 31u) / 32u) * 4u;
    std::string bytes(table + 2 * row, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, static_cast<std::uint32_t>(table));
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 4);
    Put32(bytes, 22, 2);
    Put16(bytes, 26, 1);
    Put16(bytes, 28, bits);
    Put32(bytes, 30, compression);
    Put32(bytes, 46, used);
    // An entry is stored as blue, green, red and an unused byte, which stays zero. Entry 0 is
    // therefore 00 00 FF, pure red, and entry 1 is FF 00 00, pure blue.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = 54 + 4u * i;
        const unsigned char grey = static_cast<unsigned char>(i);
        bytes[at] = static_cast<char>(i == 0 ? 0 : i == 1 ? 255 : grey);     // blue
        bytes[at + 1] = static_cast<char>(i < 2 ? 0 : grey);                  // green
        bytes[at + 2] = static_cast<char>(i == 0 ? 255 : i == 1 ? 0 : grey);  // red
    }
    // Only 8-bit pixels are table indices. At other depths the pixel bytes stay zero, which is
    // enough for cases that look at the headers and the table alone.
    if (bits == 8)
        for (std::size_t y = 0; y < 2; ++y)
            for (std::size_t x = 0; x < 4; ++x)
                bytes[table + y * row + x] = static_cast<char>(x % 2);
    return bytes;
}

TEST(LabelPicturePalette, TheColourTableOfTheFile)
{
    // A table counts only if it is whole and usable. A count of 0 at 8 bits means 256 entries, so
    // a file cut after 40 table bytes, ten entries, yields none; 300 is more than 8 bits can
    // index; with compression 3 the words after the header are channel masks, not colours.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t colours;
    } cases[] = {
        {"8 bits, 2 used", Bmp(8, 2, 2), 2},
        {"8 bits, none counted: 256", Bmp(8, 0, 256), 256},
        {"8 bits, table cut short", Bmp(8, 0, 16).substr(0, 54 + 40), 0},
        {"24 bits without a table", Bmp(24, 0, 0), 0},
        {"24 bits with a table of 3", Bmp(24, 3, 3), 3},
        {"32 bits with bit masks", Bmp(32, 0, 3, 3), 0},
        {"too many counted", Bmp(8, 300, 300), 0},
        {"shorter than its headers", std::string("BM", 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label_picture::ColourTable(c.bytes).size(), c.colours);
    }
    // The sizes above would not notice swapped channels. Red first and blue second proves that the
    // file's blue-green-red order is turned into COLORREF order.
    const std::vector<COLORREF> table = label_picture::ColourTable(Bmp(8, 2, 2));
    EXPECT_EQ(table, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)}));
}

TEST(LabelPicturePalette, EachPixelTakesTheNearestColourOfThePalette)
{
    CPixelImage image(3, 1);
    // This pixel is off pure red by 5, 10 and 10 but far from blue, while the next one lies near
    // blue. The third is already a palette colour and must come through unchanged.
    image.SetPixel(0, 0, RGB(250, 10, 10));
    image.SetPixel(1, 0, RGB(20, 0, 200));
    image.SetPixel(2, 0, RGB(255, 0, 0));
    const CPixelImage mapped = label_picture::OnPalette(image, {RGB(255, 0, 0), RGB(0, 0, 255)});
    EXPECT_EQ(mapped.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(mapped.GetPixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(mapped.GetPixel(2, 0), RGB(255, 0, 0));
    // No palette: the picture as it is.
    EXPECT_EQ(label_picture::OnPalette(image, {}).GetPixel(1, 0), RGB(20, 0, 200));
}

TEST(LabelPicturePalette, AStretchedPictureSkipsHalfTonesOnlyWithAPalette)
{
    CHeadlessHost host;
    qlm::test::TempDir dir;
    dir.WriteBytes(L"indexed.bmp", Bmp(8, 2, 2));
    dir.WriteBytes(L"true.bmp", Bmp(24, 0, 0));
    // Both conditions are needed for COLORONCOLOR: a display of 8 bits and a file with a colour
    // table. Each of the other two cases takes one of them away and must fall back to HALFTONE.
    struct Case {
        const wchar_t* file;
        int bits;
        int mode;
    } cases[] = {
        {L"indexed.bmp", 8, COLORONCOLOR},
        {L"indexed.bmp", 24, HALFTONE},
        {L"true.bmp", 8, HALFTONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        CLabelEx label(CLabel::kindImage);
        label.m_strText = dir.File(c.file);
        CDeviceCaps caps;
        caps.size = CSize(200, 200);
        caps.bitsPerPixel = c.bits;
        // The recording is shared because the backend moves into the device context; the test
        // keeps its own hold on it to read the primitives afterwards.
        auto recording = std::make_shared<CRecordingBackend::Recording>();
        CDC dc;
        dc.AttachBackend(std::make_unique<CRecordingBackend>(caps, recording));
        // The target is 10 by 6 for a picture of 4 by 2, so drawing it has to stretch.
        label_picture::Draw(label, dc, CRect(10, 10, 20, 16));
        const auto blit = std::find_if(recording->begin(), recording->end(),
                                       [](const CRecordedPrimitive& p) { return p.kind == Kind::Blit; });
        ASSERT_NE(blit, recording->end());
        EXPECT_EQ(blit->state.stretchMode, c.mode);
        // The label holds a palette picture after drawing only when the palette was really used.
        EXPECT_EQ(label.m_pPalettePicture != nullptr, c.mode == COLORONCOLOR);
    }
}

} // namespace
