// Reading and writing BMP pictures.
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBmpCodec.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Tests the BMP codec against pictures assembled byte by byte, so the reader is checked without
// relying on the writer. Dib holds the header fields, colour table and rows, and turns them into a
// packed bitmap or a complete file using the little-endian helpers. The tests decode valid
// layouts, spoil a valid one in a single respect per case, and then go through CBitmap for files
// on disk and raw bits. Dib does not check that its fields agree, which lets a test describe a
// broken picture.
void Put16(std::string& s, std::uint32_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v)
{
    // The low half goes first, so 78 is stored as 4E 00 00 00.
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A packed bitmap with a 40-byte header, the colour table (or masks) and the
// rows as given.
struct Dib {
    std::int32_t width = 2;
    // A positive height means the bottom row is stored first, a negative one the top row.
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    // 0 is uncompressed, 1 is 8-bit run-length coding and 3 means the table holds the red, green
    // and blue bit masks.
    std::uint32_t compression = 0;
    // 0 stands for the full table of the bit count, two entries at 1 bit. It is not derived from
    // table, so the two can be set to disagree.
    std::uint32_t colourCount = 0;
    std::vector<std::uint32_t> table; // colours 0x00RRGGBB, or masks
    std::string rows;

    std::string Packed() const
    {
        std::string s;
        Put32(s, 40);
        Put32(s, static_cast<std::uint32_t>(width));
        Put32(s, static_cast<std::uint32_t>(height));
        Put16(s, planes);
        Put16(s, bitCount);
        Put32(s, compression);
        Put32(s, static_cast<std::uint32_t>(rows.size()));
        Put32(s, 0);
        Put32(s, 0);
        Put32(s, colourCount);
        Put32(s, 0);
        // Low byte first turns 0x00RRGGBB into blue, green, red, zero, the order of a BMP colour
        // table. Masks are written the same way.
        for (std::uint32_t entry : table)
            Put32(s, entry);
        return s + rows;
    }
    std::string File() const
    {
        const std::string packed = Packed();
        std::string s = "BM";
        Put32(s, static_cast<std::uint32_t>(14 + packed.size()));
        Put32(s, 0);
        // Offset of the rows from the start of the file: 14 + 40 = 54 without a table, 62 with two
        // colours.
        Put32(s, static_cast<std::uint32_t>(14 + packed.size() - rows.size()));
        return s + packed;
    }
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

TEST(BmpCodec, WrittenFilesReadBackTheSame)
{
    CPixelImage image(3, 2);
    image.SetPixel(0, 0, RGB(255, 0, 0));
    image.SetPixel(2, 0, RGB(0, 0, 255));
    image.SetPixel(1, 1, RGB(1, 2, 3));
    const std::string file = CBmpCodec::Write(image);
    // 54 bytes of headers plus two rows of 12 make 78, the size checked in byte 2; byte 10 holds
    // the offset of the rows.
    ASSERT_EQ(file.size(), 54u + 2 * 12) << "rows of 9 bytes padded to 12";
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(file[2]), 78);
    EXPECT_EQ(static_cast<unsigned char>(file[10]), 54);
    const auto back = CBmpCodec::ReadFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
}

TEST(BmpCodec, ReadsTheUsualPixelFormats)
{
    struct Case {
        const char* name;
        Dib dib;
        std::vector<COLORREF> pixels; // row 0 first, left to right
        bool monochrome = false;
    };
    Dib mono;
    mono.bitCount = 1;
    mono.table = {0x000000, 0xFFFFFF};
    // The leftmost pixel is the highest bit. 0x40 starts with bits 01, so the bottom row is black,
    // white; 0x80 gives white, black on top.
    mono.rows = Bytes({0x40, 0, 0, 0, 0x80, 0, 0, 0}); // bottom row first
    Dib nibbles;
    nibbles.bitCount = 4;
    nibbles.colourCount = 3;
    nibbles.table = {0xFF0000, 0x00FF00, 0x0000FF};
    // The high nibble is the left pixel: 0x21 is colour 2 then colour 1, so the top row is blue,
    // green.
    nibbles.rows = Bytes({0x01, 0, 0, 0, 0x21, 0, 0, 0});
    Dib indexed;
    indexed.bitCount = 8;
    indexed.colourCount = 2;
    indexed.height = -2; // top-down
    indexed.table = {0x102030, 0x405060};
    indexed.rows = Bytes({1, 0, 0, 0, 0, 1, 0, 0});
    Dib fifteen;
    fifteen.bitCount = 16;
    // Low byte first, 00 7C is 0x7C00, the five red bits. A full five-bit value of 31 must widen
    // to 255, not 248.
    fifteen.rows = Bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F});
    Dib fields;
    fields.bitCount = 16;
    fields.compression = 3;
    fields.table = {0xF800, 0x07E0, 0x001F};
    fields.rows = Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00});
    Dib wide;
    wide.bitCount = 32;
    wide.width = 1;
    // Bytes run blue, green, red, unused, so 30 20 10 00 reads as RGB(0x10, 0x20, 0x30). It is
    // stored second and is therefore the top pixel.
    wide.rows = Bytes({0x01, 0x02, 0x03, 0x00, 0x30, 0x20, 0x10, 0x00});
    Dib true24;
    // Two pixels take 6 bytes, padded to 8, hence the two zeros that close each row.
    true24.rows = Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});

    const Case cases[] = {
        {"monochrome", mono, {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)}, true},
        {"4 bits, short colour table", nibbles, {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"8 bits top-down", indexed, {RGB(0x40, 0x50, 0x60), RGB(0x10, 0x20, 0x30), RGB(0x10, 0x20, 0x30),
                                      RGB(0x40, 0x50, 0x60)}},
        {"16 bits 5-5-5", fifteen, {RGB(0, 0, 255), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"16 bits 5-6-5 bit fields", fields, {RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"32 bits", wide, {RGB(0x10, 0x20, 0x30), RGB(0x03, 0x02, 0x01)}},
        {"24 bits", true24, {RGB(0, 0, 255), RGB(255, 255, 0), RGB(255, 0, 0), RGB(0, 255, 0)}},
    };
    for (const Case& c : cases) {
        // Both forms carry the same packed bytes, so they must decode to identical pixels.
        for (bool withFileHeader : {false, true}) {
            const auto image =
                withFileHeader ? CBmpCodec::ReadFile(c.dib.File()) : CBmpCodec::ReadPacked(c.dib.Packed());
            ASSERT_TRUE(image) << c.name;
            std::vector<COLORREF> pixels;
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width(); ++x)
                    pixels.push_back(image->GetPixel(x, y));
            EXPECT_EQ(pixels, c.pixels) << c.name;
            EXPECT_EQ(image->IsMonochrome(), c.monochrome) << c.name;
        }
    }
}

TEST(BmpCodec, RefusesWhatItCannotTrust)
{
    Dib good;
    good.rows = std::string(16, '\0');
    // The unchanged picture has to be accepted first; otherwise the refusals below would prove
    // nothing.
    ASSERT_TRUE(CBmpCodec::ReadPacked(good.Packed()));

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Works on a fresh copy of good, so changes don't add up from case to case.
    auto with = [&](const char* name, auto change) {
        Dib d = good;
        change(d);
        cases.push_back({name, d.Packed()});
    };
    // Two rows of 8 bytes need 16, so this is one byte short.
    with("rows cut short", [](Dib& d) { d.rows.resize(15); });
    with("zero width", [](Dib& d) { d.width = 0; });
    with("huge height", [](Dib& d) { d.height = 40000; });
    with("two planes", [](Dib& d) { d.planes = 2; });
    with("7 bits per pixel", [](Dib& d) { d.bitCount = 7; });
    with("run-length compression", [](Dib& d) { d.bitCount = 8, d.compression = 1, d.table = {0, 0}; });
    with("colour table larger than the bit count allows", [](Dib& d) {
        d.bitCount = 1;
        d.colourCount = 3;
        d.table = {0, 0xFFFFFF, 0};
        // Two rows of 4 bytes are the right amount at 1 bit, which leaves the third colour as the
        // reason to refuse.
        d.rows = std::string(8, '\0');
    });
    with("colour table past the end", [](Dib& d) {
        d.bitCount = 8;
        // Claims 200 entries, 800 bytes, where 8 bytes follow the header.
        d.colourCount = 200;
        d.table = {0, 0};
        d.rows.clear();
    });
    with("index beyond a short colour table", [](Dib& d) {
        d.bitCount = 8;
        d.colourCount = 1;
        d.table = {0};
        // The second pixel of the bottom row uses colour 5 while the table has colour 0 alone.
        d.rows = Bytes({0, 5, 0, 0, 0, 0, 0, 0});
    });
    with("bit fields with gaps", [](Dib& d) {
        d.bitCount = 16;
        d.compression = 3;
        // 0xF00F has two separate runs of ones, so it can't be one channel.
        d.table = {0xF00F, 0x07E0, 0x001F};
        d.rows = std::string(8, '\0');
    });
    cases.push_back({"header cut short", good.Packed().substr(0, 30)});
    cases.push_back({"empty", ""});
    for (const Case& c : cases)
        EXPECT_FALSE(CBmpCodec::ReadPacked(c.bytes)) << c.name;

    std::string file = good.File();
    EXPECT_TRUE(CBmpCodec::ReadFile(file));
    // Raises the offset of the rows from 54 to 240 in a file of 70 bytes.
    file[10] = static_cast<char>(0xF0); // bits beyond the end of the file
    EXPECT_FALSE(CBmpCodec::ReadFile(file));
    EXPECT_FALSE(CBmpCodec::ReadFile("BX" + good.File().substr(2)));
}

TEST(BmpCodec, BitmapsLoadFromAndSaveToFiles)
{
    qlm::test::TempDir dir;
    CPixelImage image(4, 3, RGB(10, 20, 30));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    const std::wstring path = dir.File(L"picture.bmp");
    ASSERT_TRUE(bitmap.SaveToFile(path, PictureFormat::Bmp));
    EXPECT_FALSE(bitmap.SaveToFile(dir.File(L"picture.jpg"), PictureFormat::Jpeg))
        << "a picture in memory has no JPEG encoder";

    CBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetImage(), image);
    BITMAP info;
    ASSERT_TRUE(loaded.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_FALSE(loaded.LoadFromFile(dir.File(L"missing.bmp")));
    // Has the right signature but is shorter than the 14-byte file header.
    dir.WriteBytes(L"broken.bmp", "BM garbage");
    CBitmap broken;
    EXPECT_FALSE(broken.LoadFromFile(dir.File(L"broken.bmp")));
    EXPECT_FALSE(broken.IsCreated());
}

TEST(BmpCodec, PackedBitsMakeMonochromeAndColourBitmaps)
{
    // These rows run top down, unlike those in Dib. The second row starts at byte 2; without the
    // padding it would start at the 0x00 and pixel (0, 1) would be black.
    const std::uint8_t mono[] = {0x7F, 0x00, 0xFF, 0x00}; // 2 rows of 8 pixels, rows padded to 16 bits
    CBitmap dots;
    ASSERT_TRUE(dots.CreateBitmap(8, 2, 1, 1, mono));
    const CPixelImage image = dots.GetImage();
    EXPECT_TRUE(image.IsMonochrome());
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(image.GetPixel(0, 1), RGB(255, 255, 255));
    // 17 bits fill 3 bytes, rounded up to 4, so two rows need 8 bytes and the array has 4.
    EXPECT_FALSE(dots.CreateBitmap(17, 2, 1, 1, mono)) << "17 pixels need 4 bytes per row";

    const std::uint8_t colour[] = {0x30, 0x20, 0x10, 0}; // one pixel, blue-green-red, padded
    CBitmap one;
    ASSERT_TRUE(one.CreateBitmap(1, 1, 1, 24, colour));
    EXPECT_EQ(one.GetImage().GetPixel(0, 0), RGB(0x10, 0x20, 0x30));
}

} // namespace
