/*
 * Checks conversion between 8-bit code pages and wide text: the ANSI and OEM pages, characters a
 * page lacks, and a multi-byte page.
 */
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, OemAndAnsiReadTheSameByteDifferently)
{
    const std::string byte("\x82", 1);
    EXPECT_EQ(qlm::OemToWideText(byte), L"\u00e9");  // é in cp850
    EXPECT_EQ(qlm::AnsiToWideText(byte), L"\u201a"); // ‚ in cp1252
}

TEST(CodePage, RoundTripsEveryByteOfBothPages)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const qlm::CCodePage* page : {&qlm::CCodePage::Ansi(), &qlm::CCodePage::Oem()}) {
        // Starts as the opposite of the expected result, so FromWide has to clear it itself.
        bool lossy = true;
        EXPECT_EQ(page->FromWide(page->ToWide(all), &lossy), all) << page->Name();
        EXPECT_FALSE(lossy);
    }
}

TEST(CodePage, UndefinedAnsiBytesKeepTheirCode)
{
    // cp1252 assigns no character to 0x81 and 0x8D; they map to the code points of the same
    // number, so they can be converted back.
    EXPECT_EQ(qlm::AnsiToWideText(std::string("\x81\x8d", 2)), L"\u0081\u008d");
}

TEST(CodePage, CharactersOutsideThePageBecomeQuestionMarks)
{
    bool lossy = false;
    EXPECT_EQ(qlm::CCodePage::Ansi().FromWide(L"a\u0416b", &lossy), "a?b");
    EXPECT_TRUE(lossy);
}

TEST(CodePage, MultiByteChineseRoundTrips)
{
    qlm::CCodePage gbk("CP936");
    ASSERT_FALSE(gbk.IsSingleByte());
    const std::wstring text = L"A\u4e2d\u6587B";
    const std::string bytes = gbk.FromWide(text);
    // One byte each for A and B and two for each Chinese character: 1+2+2+1.
    EXPECT_EQ(bytes.size(), 6u);
    EXPECT_EQ(gbk.ToWide(bytes), text);
}

} // namespace
