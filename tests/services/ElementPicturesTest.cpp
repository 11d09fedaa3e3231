// The element pictures: loaded from the program's bitmaps and found by name.
#include "services/CElementPictures.h"
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/PngHeader.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Checks the element pictures and the reader of PNG headers. CElementPictures::Load makes one
// CImage per name, in the order of Names, from a resource registry, and FindImage looks them up by
// exact name. The program's own registry shows complete pictures, while an empty registry and
// broken bytes show what is left of a picture without a bitmap. The header test builds its input
// byte by byte.
TEST(CElementPictures, LoadsTheFortyFivePicturesOfTheProgram)
{
    CElementPictures pictures;
    pictures.Load(CResourceRegistry::Program());
    ASSERT_EQ(pictures.Images().size(), 45u);
    // A set drops repeats, so its size after the loop shows that all the names differ.
    std::set<std::wstring> names;
    for (std::size_t i = 0; i < pictures.Images().size(); ++i) {
        const CImage& image = *pictures.Images()[i];
        EXPECT_EQ(image.Name(), CElementPictures::Names()[i]);
        names.insert(image.Name());
        EXPECT_TRUE(image.HasBitmap()) << image.Name();
        const CImage::Description& d = image.GetDescription();
        EXPECT_EQ(d.bmWidth, 96) << image.Name();
        EXPECT_EQ(d.bmHeight, 64) << image.Name();
        EXPECT_EQ(d.bmBitsPixel, 32) << image.Name();
        EXPECT_EQ(d.bmWidthBytes, 96 * 4) << image.Name();
        EXPECT_EQ(d.bmPlanes, 1) << image.Name();
    }
    EXPECT_EQ(names.size(), 45u);

    const CImage* cover = pictures.FindImage(L"CAPOT_CS0");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover, pictures.Images()[31].get()); // the 32nd picture
    EXPECT_EQ(pictures.FindImage(L"capot_cs0"), nullptr);
    EXPECT_EQ(pictures.FindImage(L"CAPOT_CS9"), nullptr);
    EXPECT_EQ(pictures.FindImage(L""), nullptr);
}

TEST(CElementPictures, FindsFromTheLastPictureAndKeepsPicturesWithoutBitmap)
{
    CElementPictures pictures;
    EXPECT_EQ(pictures.FindImage(L"FEEDUNIT_AA"), nullptr);

    CResourceRegistry resources; // no bitmaps at all
    // Pictures without a bitmap keep their place in the list, with a description of zeros.
    pictures.Load(resources);
    ASSERT_EQ(pictures.Images().size(), 45u);
    EXPECT_FALSE(pictures.Images()[0]->HasBitmap());
    EXPECT_EQ(pictures.Images()[0]->GetDescription().bmWidth, 0);
    // An added picture goes to the end, where the search begins, so it is found before an earlier
    // one of the same name.
    pictures.Add(std::make_unique<CImage>(L"FEEDUNIT_AA", CResourceRegistry::Program()));
    const CImage* found = pictures.FindImage(L"FEEDUNIT_AA");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, pictures.Images().back().get());
    EXPECT_TRUE(found->HasBitmap());
}

TEST(CImage, ABitmapThatIsNoPictureGivesNone)
{
    CResourceRegistry resources;
    // The bytes begin like a PNG signature but depart from it at the fifth byte.
    resources.Add(ResourceType::Bitmap, CNameOrOrdinal(L"BROKEN"), {0x89, 'P', 'N', 'G', 1, 2, 3});
    const CImage image(L"BROKEN", resources);
    EXPECT_EQ(image.Name(), L"BROKEN");
    EXPECT_FALSE(image.HasBitmap());
    const CImage empty;
    EXPECT_TRUE(empty.Name().empty());
    EXPECT_FALSE(empty.HasBitmap());
}

// Builds the first 29 bytes of a PNG: signature, chunk length 13, IHDR and its 13 bytes of data.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height, int depth, int colourType)
{
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers have the high byte first: 300 is written as 0, 0, 1, 44.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    return bytes;
}

TEST(CPngHeader, ReadsSizeAndPixelFormatAndRefusesDamage)
{
    struct Case {
        int depth, colourType, bits;
    };
    // Bits per pixel are the depth times the channels of the colour type: type 6 has four, so 8
    // gives 32, and type 4 has two, so 16 gives 32.
    for (const Case& c : {Case{8, 6, 32}, Case{8, 2, 24}, Case{1, 0, 1}, Case{4, 3, 4}, Case{16, 4, 32}}) {
        auto header = CPngHeader::Read(PngStart(300, 7, c.depth, c.colourType));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 300u);
        EXPECT_EQ(header->height, 7u);
        EXPECT_EQ(header->BitsPerPixel(), c.bits);
    }
    // Refused in turn: a zero width, a height beyond 31 bits, a depth of 3 and a colour type PNG
    // does not define.
    EXPECT_FALSE(CPngHeader::Read(PngStart(0, 7, 8, 6)));
    EXPECT_FALSE(CPngHeader::Read(PngStart(5, 0x80000000u, 8, 6)));
    EXPECT_FALSE(CPngHeader::Read(PngStart(5, 7, 3, 6)));
    EXPECT_FALSE(CPngHeader::Read(PngStart(5, 7, 8, 5)));
    auto truncated = PngStart(5, 7, 8, 6);
    truncated.pop_back();
    EXPECT_FALSE(CPngHeader::Read(truncated));
    auto wrongChunk = PngStart(5, 7, 8, 6);
    wrongChunk[12] = 'X';
    EXPECT_FALSE(CPngHeader::Read(wrongChunk));
}

} // namespace
