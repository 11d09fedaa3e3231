// The configuration file pair of the pricing forms: values as the profile
// reader takes them, absence, and the ".all" template that only the first
// load of a process deletes and writes.

#include "pricing/shared/CPricingConfigFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

TEST(PricingConfigFilesTest, ValuesReadAsTheirLeadingIntegerAndEmptyIsAbsent)
{
    struct Case {
        const wchar_t* text;
        std::optional<int> value;
    };
    // Text without a leading number is 0, not absent; only the empty value is absent. Numbers out
    // of range stop at the limits instead of wrapping: 4294967297 is 2^32 + 1 and would wrap to 1,
    // but INT_MAX is expected.
    const Case cases[] = {
        {L"", std::nullopt},
        {L"3", 3},
        {L"-2", -2},
        {L"12abc", 12},
        {L"abc", 0},
        {L"2.9", 2},
        {L"99999999999999999999", INT_MAX},
        {L"-99999999999999999999", INT_MIN},
        {L"4294967297", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPricingConfigFiles::ParseValue(c.text), c.value) << testing::PrintToString(std::wstring(c.text));
    // The reader's buffer holds 255 characters: digits beyond are not seen.
    EXPECT_EQ(CPricingConfigFiles::ParseValue(std::wstring(255, L'x') + L"7"), 0);
    // The text has 256 characters. The 7 is the 255th and the last one seen, so the result is 7
    // and not 78.
    EXPECT_EQ(CPricingConfigFiles::ParseValue(std::wstring(254, L'0') + L"78"), 7);
}

TEST(PricingConfigFilesTest, KeysOfTheCfgAreReadWithoutRegardToCaseAndMissingOnesAreAbsent)
{
    qlm::test::TempDir dir;
    // With the flag already false, both objects below count as later loads.
    bool first = false;
    {
        CPricingConfigFiles files(dir.Folder(), L"lin_conf", first);
        EXPECT_EQ(files.Read(L"0", L"JTA"), std::nullopt); // no file at all
    }
    // JSA has a key but no value and must read as absent, just like JNA, which has no key. CPF
    // holds text and reads as 0. The section is in small letters here and is asked for in
    // capitals.
    dir.WriteBytes(L"lin_conf.cfg", "[0]\r\nJTA=3\r\nJSA=\r\n[jt-0]\r\npack=-1\r\nCPF=text\r\n");
    CPricingConfigFiles files(dir.Folder(), L"lin_conf", first);
    EXPECT_EQ(files.Read(L"0", L"jta"), 3);
    EXPECT_EQ(files.Read(L"0", L"JSA"), std::nullopt);
    EXPECT_EQ(files.Read(L"0", L"JNA"), std::nullopt);
    EXPECT_EQ(files.Read(L"JT-0", L"PACK"), -1);
    EXPECT_EQ(files.Read(L"JT-0", L"CPF"), 0);
    EXPECT_EQ(files.Read(L"JT-1", L"PACK"), std::nullopt);
}

TEST(PricingConfigFilesTest, OnlyTheFirstLoadOfTheProcessRewritesTheAllFile)
{
    qlm::test::TempDir dir;
    // An older template, whose section must be gone after the first load.
    dir.WriteBytes(L"lin_conf.all", "[old]\r\nkey=1\r\n");
    // The constructor takes this flag by reference and clears it, which is how the second object
    // below knows that it is not the first.
    bool first = true;
    {
        CPricingConfigFiles files(dir.Folder(), L"lin_conf", first);
        EXPECT_TRUE(files.IsFirstLoad());
        files.WriteDefault(L"0", L"JTA", 3);
        files.WriteDefault(L"JT-0", L"PACK", 0);
        // Written after a key of JT-0, yet expected under [0] next to JTA: keys are grouped by
        // section, not kept in the order of the calls.
        files.WriteDefault(L"0", L"JVA", L"1");
        files.Finish();
    }
    EXPECT_FALSE(first);
    EXPECT_EQ(dir.ReadBytes(L"lin_conf.all"), "[0]\r\nJTA=3\r\nJVA=1\r\n[JT-0]\r\nPACK=0\r\n");
    {
        CPricingConfigFiles files(dir.Folder(), L"lin_conf", first);
        EXPECT_FALSE(files.IsFirstLoad());
        // On a later load this call must leave no trace, so JTC is missing from the file compared
        // below.
        files.WriteDefault(L"0", L"JTC", 4);
        files.Finish();
    }
    EXPECT_EQ(dir.ReadBytes(L"lin_conf.all"), "[0]\r\nJTA=3\r\nJVA=1\r\n[JT-0]\r\nPACK=0\r\n");
}

} // namespace
