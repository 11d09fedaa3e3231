// The ".lin" codec: the golden projects against their hand-checked bytes
// and back, the files of older versions, the edge cases of old and damaged
// files, and a deterministic mutation run over the golden bytes.

#include "LinFileBuilder.h"
#include "pricing/linear/CLinearFileCodec.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using lintest::CBytes;

// The tests drive CLinearFileCodec from both sides: projects are written and compared with golden
// bytes, and golden, hand-built or damaged bytes are read and compared with the expected project
// or error. GoldenBytes turns a text file of hexadecimal words into bytes, skipping empty lines
// and those starting with '#'; a file that cannot be opened gives an empty string. OldParameters
// and OldLine append the parts of an 8-bit file to a CBytes, and the caller must add the header,
// version, texts, line count and end tag around them in file order.
std::string GoldenBytes(const std::string& name)
{
    std::ifstream in(qlm::test::TestSourceDir() + "/pricing/golden/" + name);
    std::string bytes;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string hex;
        while (words >> hex)
            bytes.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
    }
    return bytes;
}

// Gives the same answer for every price-list index, so a test decides with one flag whether the
// list in the file has a name here.
CLinearFileCodec::ReadContext Context(bool priceListsNamed = true)
{
    CLinearFileCodec::ReadContext context;
    context.priceListNamed = [priceListsNamed](int) { return priceListsNamed; };
    return context;
}

// Uses EXPECT throughout, so one run reports all the fields of a line that differ.
void ExpectSameLine(const CLinearLine& a, const CLinearLine& b)
{
    EXPECT_EQ(a.m_strLabel, b.m_strLabel);
    EXPECT_EQ(a.m_strRemark, b.m_strRemark);
    EXPECT_EQ(a.m_nFamily, b.m_nFamily);
    EXPECT_EQ(a.m_nRange, b.m_nRange);
    EXPECT_EQ(a.m_nRating, b.m_nRating);
    EXPECT_EQ(a.m_nConductors, b.m_nConductors);
    EXPECT_EQ(a.m_nIP, b.m_nIP);
    EXPECT_EQ(a.m_nOption, b.m_nOption);
    EXPECT_EQ(a.m_aSlots, b.m_aSlots);
    EXPECT_EQ(a.m_aValues, b.m_aValues);
    EXPECT_EQ(a.m_aSurcharge, b.m_aSurcharge);
    EXPECT_EQ(a.m_aTotals, b.m_aTotals);
}

TEST(LinFileTest, GoldenProjectsGiveTheirBytesAndReadBackUnchanged)
{
    struct Case {
        const char* file;
        CLinearProject (*make)(std::wstring&);
    };
    // The name travels beside the project: make hands it out, Write takes it as an argument, and
    // Read returns it in the parameters.
    for (const Case& c : {Case{"OneLine.hex", lintest::OneLineProject}, Case{"ThreeLines.hex", lintest::ThreeLineProject}}) {
        std::wstring priceListName;
        const CLinearProject project = c.make(priceListName);
        const std::string golden = GoldenBytes(c.file);
        ASSERT_FALSE(golden.empty()) << c.file;
        const std::string written = CLinearFileCodec::Write(project, priceListName);
        EXPECT_EQ(written, golden) << c.file;

        const CLinearProject read = CLinearFileCodec::Read(golden, Context());
        // The golden files hold version 511, the only one here whose texts are expected as
        // Unicode.
        EXPECT_EQ(read.version, 511);
        EXPECT_TRUE(read.unicode);
        EXPECT_EQ(read.props, project.props);
        EXPECT_EQ(read.familyShown, project.familyShown);
        EXPECT_EQ(read.params.m_nPriceList, project.params.m_nPriceList);
        EXPECT_EQ(read.params.m_strPriceListName, priceListName);
        EXPECT_EQ(read.params.m_dCoef, project.params.m_dCoef);
        EXPECT_EQ(read.params.m_dServices, project.params.m_dServices);
        ASSERT_EQ(read.lines.size(), project.lines.size());
        for (std::size_t i = 0; i < read.lines.size(); ++i)
            ExpectSameLine(read.lines[i], project.lines[i]);
        // Writing what was read also covers fields not compared one by one above, such as m_dConv
        // and m_dRangeCoef.
        EXPECT_EQ(CLinearFileCodec::Write(read, read.params.m_strPriceListName), golden) << c.file;
    }
}

// The parameters of an old file up to the line count (version-dependent
// parts left to the caller).
CBytes& OldParameters(CBytes& b, double firstCoef4 = -456.456)
{
    b.Int(2);                   // short price-list index
    b.Ansi("Tarif C");          // price-list name
    // Only the first four coefficients stand here; numbers 4 to 14 come after the family flags, if
    // at all.
    for (double d : {0.8, 0.9, 1.0, 1.0})
        b.Double(d);
    for (double d : {1.0, 1.0, 1.0, 2.0})
        b.Double(d);
    // The 0.95 comes first and is read back as m_dRangeCoef[0][0].
    for (int r = 0; r < 12; ++r)
        b.Double(r == 0 ? 0.95 : 1.0);
    for (int i = 0; i < 12; ++i)
        b.Double(0.0);
    b.Double(15.0);
    for (int shown : {1, 1, 0, 1})
        b.Int(shown);
    for (int i = 0; i < 5; ++i)
        b.Int(0);
    b.Int(2);
    // The value -456.456 ends the parameters. With the default argument it comes at once and no
    // further coefficients follow; with another value this is coefficient 4.
    b.Double(firstCoef4);
    if (firstCoef4 != -456.456) {
        // Ten values for the coefficients 5 to 14, then one more double that the reader must pass
        // over to reach the end marker.
        for (int i = 5; i < 15; ++i)
            b.Double(0.5);
        b.Double(3.25); // a later writer's extra double
        b.Double(-456.456);
    }
    return b;
}

// A line of an 8-bit file.
CBytes& OldLine(CBytes& b, bool remark, int protection, int column2Value, int extraInts = 0)
{
    b.Ansi("Old line");
    if (remark)
        b.Ansi("Old remark");
    // Family, range, rating, conductors and the stored protection code, in this order.
    b.Int(1).Int(0).Int(630).Int(1).Int(protection);
    // Pairs of slot and value up to the mark 10564: slot 5 gets 4000 and slot 29 gets 1.
    b.Int(5).Int(4000).Int(29).Int(1).Int(140).Int(9).Int(10564); // slot 140 does not exist
    // Seven columns, each a list of slot and value pairs closed by 10564, then the surcharge, the
    // total and the tag -458. Only column 2 has figures: 12345 gives a surcharge of 1234, as the
    // division drops the rest, and a total of 12345.
    for (int c = 1; c <= 7; ++c) {
        if (c == 2)
            b.Int(5).Int(column2Value);
        b.Int(10564).Int(c == 2 ? column2Value / 10 : 0).Int(c == 2 ? column2Value : 0);
        // Further integers before the tag stand for fields the reader does not know; it has to
        // skip them up to -458.
        for (int i = 0; i < extraInts; ++i)
            b.Int(77);
        b.Int(-458);
    }
    // The same once more after the last column, before the -458 that closes the whole line.
    for (int i = 0; i < extraInts; ++i)
        b.Int(78);
    return b.Int(-458);
}

TEST(LinFileTest, OlderVersionsAreReadWithTheirOwnFields)
{
    struct Case {
        int version;
        int column2Read;
        bool hasRemark;
    };
    // In version 300 the amounts come out divided by 100, so the stored 12345 is read as 123 and
    // the surcharge 1234 as 12. From 400 on they are read as they stand.
    for (const Case& c : {Case{300, 123, false}, Case{400, 12345, false}, Case{450, 12345, false},
                          Case{510, 12345, true}}) {
        CBytes b;
        b.Raw(lintest::Header()).Int(c.version);
        // Files up to version 400 have 14 texts instead of 17: numbers 7 to 9 are missing, and the
        // later ones must still land at their own index.
        for (int i = 0; i < 17; ++i) {
            const bool later = i >= 7 && i <= 9;
            if (c.version <= 400 && later)
                continue;
            b.Ansi(i == 2 ? "Caf\xe9" : i == 8 ? "C-1" : "");
        }
        // Present in all four versions, but the reader is expected to keep it only above 400. It
        // must still be consumed there, or everything after it would shift.
        b.Ansi("USD");
        OldParameters(b);
        b.Int(1);
        OldLine(b, c.version >= 451, 55, 12345, 2);
        // The 5 is an unknown integer before the end tag -456 and has to be skipped.
        b.Int(5).Int(-456);

        const CLinearProject p = CLinearFileCodec::Read(b.Str(), Context());
        SCOPED_TRACE(c.version);
        EXPECT_FALSE(p.unicode);
        EXPECT_EQ(p.props[2], L"Caf\u00e9");
        EXPECT_EQ(p.props[8], c.version > 400 ? L"C-1" : L"");
        EXPECT_EQ(p.params.m_strPriceListName2, c.version <= 400 ? L"" : L"USD");
        EXPECT_EQ(p.params.m_nPriceList, 2);
        EXPECT_EQ(p.params.m_strPriceListName, L"Tarif C");
        EXPECT_EQ(p.params.m_dCoef[0], 0.8);
        EXPECT_EQ(p.params.m_dConv[3], 2.0);
        // The file holds only four of these values; the fourth, 2.0, is expected in the later
        // entries too.
        EXPECT_EQ(p.params.m_dConv[14], 2.0);
        EXPECT_EQ(p.params.m_dRangeCoef[0][0], 0.95);
        EXPECT_EQ(p.params.m_dServices, 15.0);
        EXPECT_EQ(p.familyShown, (std::array<int, 4>{1, 1, 0, 1}));
        ASSERT_EQ(p.lines.size(), 1U);
        const CLinearLine& line = p.lines[0];
        EXPECT_EQ(line.m_strLabel, L"Old line");
        EXPECT_EQ(line.m_strRemark, c.hasRemark ? L"Old remark" : L"");
        EXPECT_EQ(line.m_nRating, 630);
        EXPECT_EQ(line.Slot(5), 4000);
        // Slot 28 is not in the file and reads as 0, while another absent slot such as 6 reads as
        // -1.
        EXPECT_EQ(line.Slot(28), 0);
        EXPECT_EQ(line.Slot(6), -1);
        EXPECT_EQ(line.Value(2, 5), c.column2Read);
        EXPECT_EQ(line.Total(2), c.column2Read);
        EXPECT_EQ(line.Surcharge(2), c.version == 300 ? 12 : 1234);
    }
}

TEST(LinFileTest, ProtectionCodesAndTheirOption)
{
    struct Case {
        int ip, option, stored, ipRead, optionRead;
    };
    // With the option the code is stored times ten: 55 becomes 550. Protection 54 is the exception
    // on reading, as a plain 54 also gives option 1, so {54, 0} does not come back as it was.
    const Case cases[] = {
        {54, 1, 540, 54, 1}, {54, 0, 54, 54, 1}, {55, 0, 55, 55, 0}, {55, 1, 550, 55, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLinearFileCodec::PackProtection(c.ip, c.option), c.stored);
        int ip = 0, option = 0;
        CLinearFileCodec::UnpackProtection(c.stored, ip, option);
        EXPECT_EQ(ip, c.ipRead) << c.stored;
        EXPECT_EQ(option, c.optionRead) << c.stored;
    }
    // The codes of old files.
    for (auto [old, ipRead, optionRead] : {std::tuple{19, 54, 1}, std::tuple{18, 52, 0}}) {
        int ip = 0, option = 0;
        CLinearFileCodec::UnpackProtection(old, ip, option);
        EXPECT_EQ(ip, ipRead);
        EXPECT_EQ(option, optionRead);
    }
}

TEST(LinFileTest, AFullPriceListIndexCountsOnlyWhenThatListHasAName)
{
    std::wstring name;
    CLinearProject project = lintest::OneLineProject(name);
    project.params.m_nPriceList = 7;
    const std::string bytes = CLinearFileCodec::Write(project, name);
    EXPECT_EQ(CLinearFileCodec::Read(bytes, Context(true)).params.m_nPriceList, 7);
    // The list has a name in the file but none here, so the reader falls back to the short index,
    // which is 0.
    EXPECT_EQ(CLinearFileCodec::Read(bytes, Context(false)).params.m_nPriceList, 0);
    // The coefficients 4 to 14 follow; an old file that ends its parameters
    // at once keeps the form's.
    CLinearFileCodec::ReadContext context = Context();
    // The reader starts from the parameters in the context, so a value of its own here shows
    // whether the file replaced it.
    context.params.m_dCoef[9] = 0.25;
    CBytes old;
    old.Raw(lintest::Header()).Int(510);
    for (int i = 0; i < 17; ++i)
        old.Ansi("");
    // The eighteenth text, after the 17 properties. The second file below writes all 18 in one
    // loop.
    old.Ansi("");
    // No lines, then the end tag.
    OldParameters(old).Int(0).Int(-456);
    EXPECT_EQ(CLinearFileCodec::Read(old.Str(), context).params.m_dCoef[9], 0.25);
    CBytes later;
    later.Raw(lintest::Header()).Int(510);
    for (int i = 0; i < 18; ++i)
        later.Ansi("");
    // With 0.4 as coefficient 4 the parameters go on, so coefficient 9 comes from the file as 0.5
    // and no longer from the context.
    OldParameters(later, 0.4).Int(0).Int(-456);
    const CLinearProject read = CLinearFileCodec::Read(later.Str(), context);
    EXPECT_EQ(read.params.m_dCoef[4], 0.4);
    EXPECT_EQ(read.params.m_dCoef[9], 0.5);
}

// A price list chosen without a name stays chosen: from the first save on,
// reading a file and writing it gives the same bytes. A list named in the
// file but not here still falls back to the short index.
TEST(LinFileTest, AChosenPriceListWithoutANameReadsAndSavesUnchanged)
{
    struct Case {
        const char* what;
        std::wstring savedName; // the list's name when the file was saved
        bool namedHere;         // whether the list has a name when it is read
        int read;
    } cases[] = {
        {"named when saved and here", L"Export", true, 12},
        {"without a name when saved and here", L"", false, 12},
        {"named when saved, not here", L"Export", false, 0},
    };
    for (const Case& c : cases) {
        std::wstring name;
        CLinearProject project = lintest::OneLineProject(name);
        project.params.m_nPriceList = 12;
        const std::string first = CLinearFileCodec::Write(project, c.savedName);
        const CLinearProject back = CLinearFileCodec::Read(first, Context(c.namedHere));
        EXPECT_EQ(back.params.m_nPriceList, c.read) << c.what;
        // Where the reader fell back to 0 the 12 is gone, so the same bytes can only be expected
        // when the index was kept.
        if (c.read == 12) {
            EXPECT_EQ(CLinearFileCodec::Write(back, c.savedName), first) << c.what;
        }
    }
}

TEST(LinFileTest, LineCountsAreHeldToTheForm)
{
    std::wstring name;
    CLinearProject project = lintest::OneLineProject(name);
    const CLinearLine line = project.lines[0];
    project.lines.clear();
    const std::string empty = CLinearFileCodec::Write(project, name);
    // Everything before the line count.
    const std::string head = empty.substr(0, empty.size() - 8);
    // Cuts the bytes of a single line out of a written file: it skips the head and the 4-byte
    // count, and drops the 4-byte end tag. The index goes into the label, so a record can be
    // recognised after reading.
    const auto record = [&](int index) {
        CLinearProject one = project;
        one.lines = {line};
        one.lines[0].m_strLabel = L"L" + std::to_wstring(index);
        const std::string bytes = CLinearFileCodec::Write(one, name);
        return bytes.substr(head.size() + 4, bytes.size() - head.size() - 8);
    };
    // 103 records, the last line first, as a writer without the limit would.
    CBytes b;
    b.Raw(head).Int(103);
    for (int i = 102; i >= 0; --i)
        b.Raw(record(i));
    b.Int(-456);
    const CLinearProject read = CLinearFileCodec::Read(b.Str(), Context());
    ASSERT_EQ(read.lines.size(), 100U);
    // The first hundred records fill indices 99 down to 0; the rest is skipped.
    EXPECT_EQ(read.lines[99].m_strLabel, L"L102");
    EXPECT_EQ(read.lines[0].m_strLabel, L"L3");

    // A negative count means no lines and is not an error.
    EXPECT_TRUE(CLinearFileCodec::Read(head + CBytes().Int(-5).Int(-456).Str(), Context()).lines.empty());
}

TEST(LinFileTest, LongTextsAreCutWhenWrittenAndRefusedWhenRead)
{
    std::wstring name;
    CLinearProject project = lintest::OneLineProject(name);
    project.lines[0].m_strLabel = std::wstring(600, L'x');
    // The writer keeps 511 characters of the 600, which is the longest text the reader accepts.
    const CLinearProject read = CLinearFileCodec::Read(CLinearFileCodec::Write(project, name), Context());
    EXPECT_EQ(read.lines[0].m_strLabel, std::wstring(511, L'x'));

    // Both sides of the limit: 511 characters are read whole, one more makes the whole read fail.
    for (std::size_t length : {511U, 512U}) {
        CBytes b;
        b.Raw(lintest::Header()).Int(510).Ansi(std::string(length, 'n'));
        for (int i = 1; i < 18; ++i)
            b.Ansi("");
        OldParameters(b).Int(0).Int(-456);
        if (length == 511)
            EXPECT_EQ(CLinearFileCodec::Read(b.Str(), Context()).props[0], std::wstring(511, L'n'));
        else
            EXPECT_THROW(CLinearFileCodec::Read(b.Str(), Context()), CLinFileError);
    }
}

TEST(LinFileTest, DamagedFilesFailWhole)
{
    const std::string golden = GoldenBytes("ThreeLines.hex");
    // Every cut of the file is a short read.
    for (std::size_t size = 0; size < golden.size(); ++size)
        EXPECT_THROW(CLinearFileCodec::Read(std::string_view(golden).substr(0, size), Context()), CLinFileError)
            << size;
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badHeader = golden;
    badHeader[1] = '\x01';
    // The header takes 13 bytes and the version 4, so substr(17) is everything after the version.
    // Versions 299 and 512 lie just outside the 300 and 511 that the tests above read. In the last
    // case other integers replace the end tag, and the reader runs out of bytes looking for it.
    const Case cases[] = {
        {"header", badHeader},
        {"version 299", lintest::Header() + CBytes().Int(299).Str() + golden.substr(17)},
        {"version 512", lintest::Header() + CBytes().Int(512).Str() + golden.substr(17)},
        {"no end tag", golden.substr(0, golden.size() - 4) + CBytes().Int(-455).Int(0).Str()},
    };
    for (const Case& c : cases)
        EXPECT_THROW(CLinearFileCodec::Read(c.bytes, Context()), CLinFileError) << c.what;
}

TEST(LinFileTest, MutatedFilesNeverCrashTheReader)
{
    const std::string golden = GoldenBytes("ThreeLines.hex");
    // The fixed seed repeats the same mutations on every run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(4511);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = golden;
        // One to eight changes a round, each of them a random byte, an 0xFF byte, a deletion of up
        // to 16 bytes or an insertion of up to 8 equal ones.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes[at] = static_cast<char>(0xFF);
                break;
            case 2:
                // Near the end of the string erase removes only what is left, so the length needs
                // no check.
                bytes.erase(at, 1 + random() % 16);
                break;
            default:
                bytes.insert(at, std::string(1 + random() % 8, static_cast<char>(random())));
                break;
            }
            // The next change takes a remainder by the size, which must not be 0.
            if (bytes.empty())
                bytes = golden;
        }
        // A damaged file may still read well or may fail with CLinFileError. Any other exception
        // leaves the test body and fails the test.
        try {
            const CLinearProject p = CLinearFileCodec::Read(bytes, Context());
            EXPECT_LE(p.lines.size(), 100U);
            ++read;
        } catch (const CLinFileError& e) {
            EXPECT_EQ(e.code, 61728);
        }
    }
    // If every round had thrown, the limit of 100 lines would never have been checked.
    EXPECT_GT(read, 0);
}

} // namespace
