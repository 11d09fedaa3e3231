/*
 * Checks the byte format of CArchive in both directions: values stored through StoreBytes are
 * compared with bytes written out by hand, then loaded back from a CMemFile over those same bytes.
 * Loading has to name the types in the order they were stored, because the numbers carry no type
 * mark. Further tests feed hand-made bytes for 8-bit text, cut-off data and an overlong length.
 * The last ones use real files in a TempDir, with a 16-byte archive buffer or a name that does not
 * exist.
 */
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"

#include "support/ArchiveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Takes ints so that values above 0x7F can stand in braces without a narrowing error. Zero bytes
// are kept, since nothing here stops at a terminator.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

using qlm::test::StoreBytes;

TEST(CArchive, NumbersAreLittleEndianAtEveryWidth)
{
    const std::string bytes = StoreBytes([](CArchive& ar) {
        ar << std::uint8_t{0xAB} << std::int8_t{-2} << std::uint16_t{0x1234} << std::int16_t{-2}
           << std::uint32_t{0x89ABCDEF} << std::int32_t{-3} << std::uint64_t{0x0102030405060708ULL}
           << std::int64_t{-4} << 1.5f << -2.25;
    });
    // Negative integers are two's complement, low byte first: the 16-bit -2 is 0xFFFE, so FE FF,
    // and the 32-bit -3 is FD FF FF FF. The floating-point values are their IEEE 754 bits in the
    // same order: 1.5f is 0x3FC00000 and -2.25 is 0xC002000000000000.
    const std::string expected =
        Bytes({0xAB, 0xFE, 0x34, 0x12, 0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFD, 0xFF, 0xFF, 0xFF, 0x08, 0x07,
               0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
               // 1.5f
               0x00, 0x00, 0xC0, 0x3F,
               // -2.25
               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0xC0});
    EXPECT_EQ(bytes, expected);

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::uint8_t u8;
    std::int8_t i8;
    std::uint16_t u16;
    std::int16_t i16;
    std::uint32_t u32;
    std::int32_t i32;
    std::uint64_t u64;
    std::int64_t i64;
    float f;
    double d;
    ar >> u8 >> i8 >> u16 >> i16 >> u32 >> i32 >> u64 >> i64 >> f >> d;
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(i8, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x89ABCDEFu);
    EXPECT_EQ(i32, -3);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(i64, -4);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    // The widths add up to 1+1+2+2+4+4+8+8+4+8 = 42 bytes, so a load operator of the wrong width
    // would leave a remainder or run out.
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

struct StringCase {
    std::size_t length;
    // The mark FF FE FF followed by the length in one of its three forms.
    std::string header; // the bytes before the characters
};

class ArchiveStringLength : public testing::TestWithParam<StringCase> {};

TEST_P(ArchiveStringLength, WritesTheLengthFormAndReadsItBack)
{
    const StringCase& c = GetParam();
    std::wstring text(c.length, L'x');
    // Cycling through the alphabet makes a shifted or repeated block show up when the text is
    // compared.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(L'a' + i % 26);
    const std::string bytes = StoreBytes([&](CArchive& ar) { ar << text; });

    // These letters take one UTF-16 unit each, hence two bytes per character after the header.
    ASSERT_EQ(bytes.size(), c.header.size() + 2 * c.length);
    EXPECT_EQ(bytes.substr(0, c.header.size()), c.header);
    // Sampling keeps the longest case to 71 positions. 997 leaves 9 when divided by 26, so
    // neighbouring samples expect different letters.
    for (std::size_t i = 0; i < c.length; i += 997) {
        EXPECT_EQ(bytes[c.header.size() + 2 * i], static_cast<char>('a' + i % 26));
        EXPECT_EQ(bytes[c.header.size() + 2 * i + 1], '\0');
    }

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::wstring back;
    ar >> back;
    EXPECT_EQ(back, text);
}

// The lengths sit on both sides of each change of form. Up to 254 fits one byte; from 255 an FF is
// followed by 16 bits; from 65534 a further FF FF is followed by 32 bits. 65534 cannot use the
// 16-bit form because its bytes, FE FF, are those of the wide-text mark. 70000 is 0x11170, stored
// as 70 11 01 00.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ArchiveStringLength,
    testing::Values(StringCase{0, Bytes({0xFF, 0xFE, 0xFF, 0x00})},
                    StringCase{254, Bytes({0xFF, 0xFE, 0xFF, 0xFE})},
                    StringCase{255, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00})},
                    StringCase{65533, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF})},
                    StringCase{65534, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
                    StringCase{70000, Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})}));

TEST(CArchive, WideTextIsUtf16WithSurrogatePairs)
{
    // The stored length counts UTF-16 units, not characters: one each for the first two and two
    // for U+1F600, which splits into D83D and DE00, so 4.
    const std::wstring text = L"\u00e9\u20ac\U0001F600";
    const std::string bytes = StoreBytes([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, Bytes({0xFF, 0xFE, 0xFF, 0x04, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadArchiveString(), text);
}

TEST(CArchive, ReadsEightBitStringsThroughTheAnsiPage)
{
    // "Caf\xe9 \x80" without the wide-text mark: 6 characters of cp1252,
    // then "abc" with the 16-bit length form.
    CMemFile file(Bytes({0x06, 'C', 'a', 'f', 0xE9, ' ', 0x80, 0xFF, 0x03, 0x00, 'a', 'b', 'c'}));
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadArchiveString(), L"Caf\u00e9 \u20ac");
    EXPECT_EQ(ar.ReadArchiveString(), L"abc");
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(CArchive, TruncatedDataRaisesEndOfFile)
{
    const std::string full = StoreBytes([](CArchive& ar) { ar << std::wstring(L"hello") << std::uint32_t{7}; });
    // The full data is 18 bytes: a 4-byte header, 10 for the text and 4 for the number. Cuts below
    // 14 break the string, and cuts from 14 to 17 leave it whole and break the number.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        CMemFile file(full.substr(0, cut));
        CArchive ar(&file, CArchive::load);
        try {
            std::wstring s;
            std::uint32_t n;
            ar >> s >> n;
            FAIL() << "no error when cut at " << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << "cut at " << cut;
        }
    }
}

TEST(CArchive, AHugeAnnouncedLengthFailsBeforeAllocating)
{
    // Announces 0x7FFFFFFF units with a single one behind it. Another exception, such as
    // std::bad_alloc, would not match the handler below and would fail the test.
    CMemFile file(Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}));
    CArchive ar(&file, CArchive::load);
    try {
        ar.ReadArchiveString();
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(CArchive, StoresThroughAFileWithASmallBuffer)
{
    qlm::test::TempDir dir;
    const std::wstring path = dir.File(L"a.bin");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, 16);
        for (std::uint32_t i = 0; i < 100; ++i)
            ar << i;
        // 300 units make 600 bytes, far more than the 16-byte buffer holds at once.
        ar << std::wstring(300, L'z');
        // The archive is closed before its file, so that what is still buffered has an open file
        // to go to.
        ar.Close();
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CArchive ar(&file, CArchive::load, 16);
    for (std::uint32_t i = 0; i < 100; ++i) {
        std::uint32_t v = 0;
        ar >> v;
        ASSERT_EQ(v, i);
    }
    EXPECT_EQ(ar.ReadArchiveString(), std::wstring(300, L'z'));
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(CFile, OpenReportsAMissingFile)
{
    qlm::test::TempDir dir;
    CFile file;
    CFileException error;
    // With an error object passed in, the failure comes back as false and a cause, not as an
    // exception.
    EXPECT_FALSE(file.Open(dir.File(L"missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

} // namespace
