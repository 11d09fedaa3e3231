// The hot spot of a cursor picture: the tEXt chunk read from the PNG bytes of
// the program's cursors, damaged chunk lists, and the checks of the pair.

#include "platform/resources/CNameOrOrdinal.h"
#include "platform/resources/CResourceRegistry.h"
#include "platform/resources/PngHeader.h"
#include "platform/resources/PngText.h"
#include "platform/resources/TemplateStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lays out one PNG chunk: data length, four-letter type, data, and four bytes in place of the
// check. The length counts the data alone.
std::vector<std::uint8_t> Chunk(const char* type, const std::string& data)
{
    std::vector<std::uint8_t> out;
    const auto length = static_cast<std::uint32_t>(data.size());
    // PNG stores the length with its highest byte first, so 13 becomes 0, 0, 0, 13.
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), 4, 0); // the check is not looked at
    return out;
}

std::vector<std::uint8_t> Png(const std::vector<std::vector<std::uint8_t>>& chunks)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& chunk : chunks)
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

TEST(PngText, FindsTheKeywordsTextAndStopsAtDamage)
{
    using namespace std::string_literals;
    // The s suffix keeps the null between keyword and text; a plain literal would end there when
    // turned into a string. The "Author" chunk comes first, so the search has to go on past a tEXt
    // chunk with another keyword.
    const auto good = Png({Chunk("IHDR", std::string(13, '\0')), Chunk("tEXt", "Author\0me"s),
                           Chunk("tEXt", "HotSpot\0" "8,9"s), Chunk("IEND", "")});
    EXPECT_EQ(qlm::PngText(good, "HotSpot"), "8,9");
    EXPECT_EQ(qlm::PngText(good, "Title"), std::nullopt);
    // A chunk whose length runs past the end of the file.
    auto cut = good;
    // The empty IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 of the HotSpot
    // chunk: its check and 4 bytes of data.
    cut.resize(cut.size() - 20);
    EXPECT_EQ(qlm::PngText(cut, "HotSpot"), std::nullopt);
    EXPECT_EQ(qlm::PngText(std::vector<std::uint8_t>{1, 2, 3}, "HotSpot"), std::nullopt);
}

TEST(PngText, HotSpotsAreTwoNumbersInsideThePicture)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // In a picture of 32 by 32 the positions run from 0 to 31, so 32 is already outside. A missing
    // number or a character left over after the second one also fails.
    const Case cases[] = {{"0,0", true},   {"31,31", true}, {"32,0", false}, {"-1,4", false},
                          {"8", false},    {"8,", false},   {"8,9x", false}, {"a,b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(qlm::ParseHotSpot(c.text, 32, 32).has_value(), c.valid) << c.text;
    EXPECT_EQ(qlm::ParseHotSpot("16,3", 32, 32), std::make_pair(16, 3));
}

TEST(PngText, EveryDesignViewCursorCarriesItsHotSpot)
{
    const unsigned cursors[] = {156, 161, 164, 160, 163, 162, 155, 182, 30994, 159, 185, 201, 30992, 1374, 30993, 1110, 1113};
    for (const unsigned id : cursors) {
        const auto bytes =
            CResourceRegistry::Program().CopyImage(ResourceType::Cursor, CNameOrOrdinal(static_cast<std::uint16_t>(id)));
        // Asserting ends the test at the first cursor that is missing, because the next steps
        // dereference the result; the id in the message tells which one.
        ASSERT_TRUE(bytes) << id;
        const auto header = CPngHeader::Read(*bytes);
        ASSERT_TRUE(header) << id;
        const auto text = qlm::PngText(*bytes, "HotSpot");
        ASSERT_TRUE(text) << id;
        // The limits come from the picture's own header, so cursors of different sizes are each
        // checked against their own.
        EXPECT_TRUE(qlm::ParseHotSpot(*text, header->width, header->height)) << id;
    }
}

} // namespace
