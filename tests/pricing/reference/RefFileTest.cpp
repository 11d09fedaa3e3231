// The ".ref" codec: the golden files of versions 521 and 600 (built in code,
// checked against hand-checked bytes and rewritten byte for byte), files of
// the older versions 400 to 520 with their conversions, and damaged files,
// which must end in the format error and never in a crash or a huge
// allocation; a deterministic mutation run over the golden bytes.

#include "RefFileGolden.h"
#include "platform/archive/CException.h"
#include "platform/base/Utf16.h"
#include "pricing/reference/CRefFile.h"

#include <gtest/gtest.h>

#include <cstring>

using qlm::test::GoldenRefProject;
using qlm::test::ReadRefGolden;

namespace {

// Sixteen bytes go on a row, so a failed comparison shows the rows that differ instead of one
// endless text. The cast to unsigned char is needed where char is signed: 0xE9 would otherwise be
// negative and index before the digits.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += (i + 1) % 16 == 0 ? '\n' : ' ';
    }
    return out;
}

// An exception from Read passes through to the caller, which the tests on damaged bytes depend on.
CRefProject ReadBytes(const std::string& bytes)
{
    CRefProject project;
    CRefFile::Read(bytes, project);
    return project;
}

// Read as a window whose fifteen price lists all have names: a full index
// from 4 on replaces the short one.
CRefProject ReadAsWindow(const std::string& bytes)
{
    CRefProject project = ReadBytes(bytes);
    // An index below 4 is already in the short field, and one at or above kRefPriceLists names no
    // list, so both leave the short field alone. Without this step a project with list 6 would
    // come back with 0 and be written differently the second time.
    if (project.m_nFullPriceList >= 4 && project.m_nFullPriceList < kRefPriceLists)
        project.m_params.m_nPriceList = project.m_nFullPriceList;
    return project;
}

// Writes the fields of an older version as that version lays them out:
// the lines' counters, slots and prices go out as they stand.
class OldRefFile {
public:
    explicit OldRefFile(int version) : m_version(version), m_wide(version >= 511) {}

    // The line count is a separate argument so that a test can declare more lines than it
    // supplies, or a negative number. The lines go out last to first, because the reader returns
    // them in the opposite order of the file.
    std::string Build(const std::vector<CRefLine>& lines, int lineCount)
    {
        // One marker byte and nine zeros put the version at offset 10.
        m_out.push_back('\x05');
        m_out.append(9, '\0');
        Int(m_version);
        if (m_version >= 511)
            Int(1);
        for (int i = 0; i < CRefProject::kPropCount; ++i)
            if (m_version > 400 || (i != 7 && i != 8 && i != 9))
                Str(i == 0 ? L"7" : i == 2 ? L"Caf\u00e9" : L"");
        // Version 400 gets this text as well, although a reader of that version is expected to
        // leave the name empty; the bytes must still be there for the next fields to line up.
        Str(L"Second");
        Int(2);
        Str(L"Tarif C");
        Int(40);
        // Five rows up to version 460, six from 461 to 519 and seven from 520 on.
        const int rows = m_version >= 520 ? 7 : m_version > 460 ? 6 : 5;
        // Row r holds 1.0 + r, so a value read back tells its row. Column 0 of rows 4 and 5
        // differs on purpose: kinds 8 and 7 take theirs from column 1 of these rows, and a reader
        // using column 0 would give 0.5 and 0.9 instead of 5.0 and 6.0.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 4; ++c)
                Dbl(r == 4 && c == 0 ? 0.5 : r == 5 && c == 0 ? 0.9 : 1.0 + r);
        Int(11);
        Int(6);
        Int(lineCount);
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            Line(*line);
        return m_out;
    }

private:
    // memcpy keeps the byte order of the machine, so the layout comes out right on little-endian
    // machines such as x86.
    void Int(int v)
    {
        char b[4];
        std::memcpy(b, &v, 4);
        m_out.append(b, 4);
    }
    void Dbl(double v)
    {
        char b[8];
        std::memcpy(b, &v, 8);
        m_out.append(b, 8);
    }
    void Str(const std::wstring& text)
    {
        for (wchar_t c : text) {
            m_out.push_back(static_cast<char>(c & 0xFF));
            if (m_wide)
                m_out.push_back(static_cast<char>(c >> 8));
        }
        m_out.append(m_wide ? 2 : 1, '\0');
    }
    void Line(const CRefLine& line)
    {
        Str(line.m_strLabel);
        if (m_version >= 451)
            Str(line.m_strRemark);
        // The fourth number carries two fields, the conductors in the low half and the split flag
        // from bit 16 on: 3 conductors with the flag give 65539.
        for (int v : {line.m_nFamily, line.m_nKind, line.m_nRating, line.m_nConductors | (line.m_bSplit << 16),
                      line.m_nArrangement, line.m_nSpacing, line.m_nLength, line.m_nCount, line.m_nNumber,
                      line.m_nVariant})
            Int(v);
        Int(static_cast<int>(line.m_sections.size()));
        // Like the lines, the sections are stored last to first.
        for (auto s = line.m_sections.rbegin(); s != line.m_sections.rend(); ++s) {
            const int fields = m_version >= 460 ? 10 : 5;
            // Position f in the file holds field order[f]. Before version 460 the first five
            // positions are written, which are the fields 0, 2, 5, 6 and 7.
            static const int order[10] = {0, 2, 5, 6, 7, 3, 4, 1, 8, 9};
            for (int f = 0; f < fields; ++f)
                Int(s->m_n[static_cast<std::size_t>(order[f])]);
        }
        // The file has room for 50 counters but 45 are in use. The last five get 77, so that a
        // reader that fails to skip them stores a visible wrong value or loses its place.
        for (int i = 0; i < 50; ++i)
            Int(i < 45 ? line.m_aCounters[static_cast<std::size_t>(i)] : 77);
        // Versions up to 521 store 100 slots and later ones 200.
        for (int i = 0; i < (m_version > 521 ? 200 : 100); ++i)
            Int(line.m_aSlots[static_cast<std::size_t>(i)]);
        Int(static_cast<int>(line.m_items.size()));
        for (const CRefItem& item : line.m_items) {
            Str(item.m_strRef);
            Str(item.m_strText);
            for (int v : {item.m_nPrice, item.m_nQty, item.m_nTime, item.m_nKind})
                Int(v);
        }
    }

    int m_version;
    bool m_wide;
    std::string m_out;
};

// The counters that may move have different values (5, 2, 12 and 9), so a test can tell which one
// ended up where. The arrangement is 1 for each kind, to show which kinds have it changed on
// reading.
CRefLine OldLine(int kind, int count)
{
    CRefLine line;
    line.m_strLabel = L"Old";
    line.m_strRemark = L"kept";
    line.m_nFamily = kind == kRefKindJBA || kind == kRefKindJBB || kind == kRefKindJDP ? 3 : 2;
    line.m_nKind = kind;
    line.m_nRating = 100;
    line.m_nConductors = 1;
    line.m_nArrangement = 1;
    line.m_nLength = 30;
    line.m_nCount = count;
    line.m_nNumber = 6;
    line.m_aCounters[3] = 5;
    line.m_aCounters[4] = 2;
    line.m_aCounters[9] = 12;
    line.m_aCounters[10] = 9;
    line.m_aCounters[20] = -1;
    line.m_sections.resize(1);
    line.m_sections[0].m_n = {3, 4, 2, 5, 1, 2, 6, 7, 8, 9};
    line.m_items = {qlm::test::RefItem(L"REF1", L"One", 1500, 3, 10, 0)};
    return line;
}

} // namespace

// --- golden files ----------------------------------------------------------

TEST(RefFileTest, GoldenFilesMatchTheirBytesAndRewriteByteIdentical)
{
    // Each golden file is checked both ways: the project built in code must write exactly these
    // bytes, and the project read from them must write them again. The single fields are compared
    // as well, because an error made alike in reading and writing would leave the bytes equal.
    for (const auto& [wide, name, version] :
         {std::tuple{false, "Ref521.hex", 521}, std::tuple{true, "Ref600.hex", 600}}) {
        SCOPED_TRACE(name);
        const std::string golden = ReadRefGolden(name);
        // A missing golden file reads as an empty string, so the size is checked before anything
        // is compared with it.
        ASSERT_GT(golden.size(), 1000u);
        const CRefProject project = GoldenRefProject(wide);
        EXPECT_EQ(CRefFile::VersionFor(project), version);
        EXPECT_EQ(Hex(CRefFile::Write(project)), Hex(golden));

        const CRefProject back = ReadBytes(golden);
        EXPECT_EQ(back.m_nVersion, version);
        EXPECT_EQ(Hex(CRefFile::Write(back)), Hex(golden));
        ASSERT_EQ(back.m_lines.size(), 2u);
        EXPECT_EQ(back.m_props[10], L"St\u00e9 Nord");
        EXPECT_EQ(back.m_params.m_nPriceList, 1);
        // The writer took this name from the project's own m_strPriceListName; the reader puts it
        // into the parameters.
        EXPECT_EQ(back.m_params.m_strPriceListName, L"Tarif B");
        EXPECT_EQ(back.m_params.m_dKindCoef[7][0], 0.75);
        EXPECT_EQ(back.m_params.m_dKindCoef[8][0], 0.25);
        EXPECT_EQ(back.m_nFullPriceList, 1);
        const CRefLine& jba = back.m_lines[1];
        EXPECT_EQ(jba.m_strRemark, L"north wall");
        EXPECT_EQ(jba.m_nConductors, 3);
        EXPECT_EQ(jba.m_bSplit, 1);
        EXPECT_EQ(jba.m_sections, project.m_lines[1].m_sections);
        EXPECT_EQ(jba.m_aCounters, project.m_lines[1].m_aCounters);
        EXPECT_EQ(jba.m_aSlots, project.m_lines[1].m_aSlots);
        ASSERT_EQ(jba.m_items.size(), 2u);
        EXPECT_EQ(jba.m_items[1].m_strRef, L"JBAE2\n\r / 70111");
        EXPECT_EQ(back.m_lines[0].m_items[0].m_nPrice, 1234500);
    }
}

// The short index cannot carry a list from 4 on: 6 is read back as 0 there, and the full index
// alone still knows it. ReadAsWindow has to put it back for this reason.
TEST(RefFileTest, ThePriceListFromFourOnGoesIntoTheFullIndex)
{
    CRefProject project = GoldenRefProject(false);
    project.m_params.m_nPriceList = 6;
    const CRefProject back = ReadBytes(CRefFile::Write(project));
    EXPECT_EQ(back.m_params.m_nPriceList, 0);
    EXPECT_EQ(back.m_nFullPriceList, 6);
}

// The writer cuts where the reader has its limit, since a stored text of 512 characters is
// refused. Without the cut a long label would make a file that cannot be opened again.
TEST(RefFileTest, LongTextsAreCutTo511Characters)
{
    CRefProject project = GoldenRefProject(false);
    project.m_lines[0].m_strLabel = std::wstring(600, L'x');
    const CRefProject back = ReadBytes(CRefFile::Write(project));
    EXPECT_EQ(back.m_lines[0].m_strLabel, std::wstring(511, L'x'));
}

// --- older versions -----------------------------------------------------------

TEST(RefFileTest, OlderVersionsAreConverted)
{
    struct Case {
        int version;
        bool wide;              // texts read as UTF-16
        bool delai;             // the three order properties present
        bool remark;            // the line remark present
        int coefRows;           // rows read (row 6 keeps 1 when absent)
        bool fullSections;      // ten section fields
        bool oldSlots;          // slot words of the old packing
        int priceFactor;        // prices times 100 before 452
    };
    // The versions lie on both sides of the changes: 451 and 452 for the price factor, 452 and 460
    // for the section fields, 510 and 511 for the width of the texts. Version 460 still has five
    // coefficient rows, as the sixth starts after it.
    const Case cases[] = {
        {400, false, false, false, 5, false, true, 100}, {451, false, true, true, 5, false, false, 100},
        {452, false, true, true, 5, false, false, 1},    {460, false, true, true, 5, true, false, 1},
        {510, false, true, true, 6, true, false, 1},     {511, true, true, true, 6, true, false, 1},
        {520, true, true, true, 7, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CRefLine line = OldLine(kRefKindJNA, 1);
        // In the old packing the upper value starts at bit 10, so 5 and 54 are stored as 55301;
        // read back, they must be 3538949, with the 54 from bit 16 on.
        line.m_aSlots[2] = c.oldSlots ? (5 | (54 << 10)) : (5 | (54 << 16));
        const CRefProject back = ReadBytes(OldRefFile(c.version).Build({line}, 1));
        EXPECT_EQ(back.m_bWideStrings, c.wide);
        EXPECT_EQ(back.m_props[2], L"Caf\u00e9"); // 8-bit texts through the ANSI page
        EXPECT_EQ(back.m_props[7].has_value(), c.delai);
        EXPECT_EQ(back.m_params.m_strPriceListName2, c.version > 400 ? L"Second" : L"");
        EXPECT_EQ(back.m_params.m_nPriceList, 2);
        EXPECT_EQ(back.m_params.m_strPriceListName, L"Tarif C");
        EXPECT_EQ(back.m_params.m_dKindCoef[6][0], c.coefRows == 7 ? 7.0 : 1.0);
        EXPECT_EQ(back.m_params.m_dKindCoef[5][3], c.coefRows >= 6 ? 6.0 : 1.0);
        EXPECT_EQ(back.m_params.m_dKindCoef[7][0], c.coefRows >= 6 ? 6.0 : 1.0); // row 5 column 1 when above 0
        EXPECT_EQ(back.m_params.m_dKindCoef[8][0], 5.0);
        ASSERT_EQ(back.m_lines.size(), 1u);
        const CRefLine& read = back.m_lines[0];
        EXPECT_EQ(read.m_strRemark, c.remark ? L"kept" : L"");
        // With five stored fields the numbers 3, 2, 2, 6 and 7 go to the fields 0, 2, 5, 6 and 7.
        // The reader fills fields 3 and 4 with 1 and 2 and leaves 1, 8 and 9 at zero.
        const CRefSection expected{
            c.fullSections ? CRefSection{{3, 4, 2, 5, 1, 2, 6, 7, 8, 9}} : CRefSection{{3, 0, 2, 1, 2, 2, 6, 7, 0, 0}}};
        EXPECT_EQ(read.m_sections[0], expected);
        EXPECT_EQ(read.m_aSlots[2], 5 | (54 << 16));
        EXPECT_EQ(read.m_aSlots[100], 0);
        ASSERT_EQ(read.m_items.size(), 1u);
        EXPECT_EQ(read.m_items[0].m_nPrice, 1500 * c.priceFactor);
        EXPECT_EQ(read.m_aCounters[44], 0); // the five spare counters are skipped
    }
}

TEST(RefFileTest, OldCountersMoveByKindAndVersion)
{
    struct Case {
        int kind, version, arrangement;
        std::array<int, 6> counters; // counters 3, 4, 5, 8, 10, 12 after reading
    };
    // OldLine supplies counter 3 = 5, counter 4 = 2 and counter 10 = 9. For JBB before version 452
    // the 9 moves from counter 10 to 12; for JDP before 521 the 5 and the 2 move from 3 and 4 to 5
    // and 8. The other rows show the first version without a move and kinds that have none.
    const Case cases[] = {
        {kRefKindJBB, 451, 0, {5, 2, 0, 0, 0, 9}}, {kRefKindJBB, 452, 0, {5, 2, 0, 0, 9, 0}},
        {kRefKindJDP, 520, 1, {0, 0, 5, 2, 9, 0}}, {kRefKindJDP, 521, 1, {5, 2, 0, 0, 9, 0}},
        {kRefKindJBA, 521, 0, {5, 2, 0, 0, 9, 0}}, {kRefKindJNA, 521, 1, {5, 2, 0, 0, 9, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " version " << c.version);
        const CRefProject back = ReadBytes(OldRefFile(c.version).Build({OldLine(c.kind, 1)}, 1));
        const CRefLine& line = back.m_lines[0];
        const std::array<int, 6> got = {line.m_aCounters[3], line.m_aCounters[4], line.m_aCounters[5],
                                        line.m_aCounters[8], line.m_aCounters[10], line.m_aCounters[12]};
        EXPECT_EQ(got, c.counters);
        EXPECT_EQ(line.m_nArrangement, c.arrangement); // JBA and JBB: 1 reads as 0
    }
}

// With a count of 3, the stored totals 12, 5 and 10 become 4, 1 and 3: whole-number division that
// drops the rest. In a slot just the low half is divided and the 54 above it stays. Version 520
// already stores the values of one installation.
TEST(RefFileTest, TotalsOfIdenticalInstallationsAreDividedBefore520)
{
    for (const int version : {515, 520}) {
        SCOPED_TRACE(version);
        CRefLine line = OldLine(kRefKindJSA, 3);
        line.m_aSlots[7] = 10 | (54 << 16);
        const CRefLine read = ReadBytes(OldRefFile(version).Build({line}, 1)).m_lines[0];
        const bool divided = version < 520;
        EXPECT_EQ(read.m_aCounters[9], divided ? 4 : 12);
        EXPECT_EQ(read.m_aCounters[3], divided ? 1 : 5);
        EXPECT_EQ(read.m_aCounters[20], -1); // only counters above 0
        EXPECT_EQ(read.m_aSlots[7], (divided ? 3 : 10) | (54 << 16));
    }
}

TEST(RefFileTest, ALineCountAbove100ReadsTheFirst100Lines)
{
    std::vector<CRefLine> lines(100, OldLine(kRefKindJNA, 1));
    lines[0].m_strLabel = L"first";
    const CRefProject back = ReadBytes(OldRefFile(600).Build(lines, 250));
    ASSERT_EQ(back.m_lines.size(), 100u);
    EXPECT_EQ(back.m_lines[0].m_strLabel, L"first");
    EXPECT_TRUE(ReadBytes(OldRefFile(600).Build({}, -4)).m_lines.empty());
}

// --- damaged files ------------------------------------------------------------------

TEST(RefFileTest, DamagedFilesFailAsTheFormatError)
{
    const std::string golden = ReadRefGolden("Ref521.hex");
    // Offsets in the golden file: the version, the JBA line's family, its
    // section count and its item count.
    const std::size_t version = 10;
    // The length 8 is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    const std::size_t label = golden.find(std::string("H\0a\0l\0l\0", 8));
    // "Hall B" takes 14 bytes with its end mark and the remark "north wall" takes 22.
    const std::size_t family = label + 14 + 22;
    const std::size_t sections = family + 4 * 10;
    // After the section count come two sections of ten numbers, 50 counters and 100 slots, so the
    // item count lies 684 bytes further on.
    const std::size_t items = sections + 4 + 2 * 40 + 50 * 4 + 100 * 4;
    auto withInt = [&](std::size_t at, int value) {
        std::string bytes = golden;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // Writing the values that are already there must change nothing. This proves the offsets
    // before they are used; a wrong one could damage some other field and still give the expected
    // exception.
    ASSERT_NO_THROW(ReadBytes(withInt(version, 521)));
    ASSERT_EQ(withInt(items, 2), golden);
    // The huge counts have to be refused by comparing them with the bytes left, before memory is
    // reserved for them. The unended string keeps the two characters of the first property and
    // adds 550 more without a zero.
    const std::pair<const char*, std::string> cases[] = {
        {"header", std::string("\x06") + golden.substr(1)},
        {"version 399", withInt(version, 399)},
        {"version 601", withInt(version, 601)},
        {"family 4", withInt(family, 4)},
        {"kind 9", withInt(family + 4, 9)},
        {"negative sections", withInt(sections, -1)},
        {"sections the bytes cannot hold", withInt(sections, 0x7FFFFFFF)},
        {"negative items", withInt(items, -2)},
        {"items the bytes cannot hold", withInt(items, 100000)},
        {"a string without its end", golden.substr(0, 22) + std::string(1100, 'a')},
        {"nothing", std::string()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ReadBytes(bytes), CArchiveException);
    }
    // A file cut at any of these places lacks something the reader needs, the empty file at cut 0
    // included.
    for (std::size_t cut = 0; cut < golden.size(); cut += 7) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(ReadBytes(golden.substr(0, cut)), CArchiveException);
    }
}

TEST(RefFileTest, AStringOf511CharactersIsReadAnd512AreNot)
{
    for (const auto& [length, fits] : {std::pair{511, true}, {512, false}}) {
        std::string bytes = ReadRefGolden("Ref521.hex");
        const std::string text = qlm::EncodeUtf16LE(std::wstring(static_cast<std::size_t>(length), L'n'));
        // The first text starts at offset 18, after the marker bytes and two numbers; its six
        // bytes are two characters and the end mark.
        bytes.replace(18, 6, text + std::string(2, '\0')); // the affair number "12"
        if (fits)
            EXPECT_EQ(ReadBytes(bytes).m_props[0]->size(), 511u);
        else
            EXPECT_THROW(ReadBytes(bytes), CArchiveException);
    }
}

// The stray bits start at bit 22, just above the 54. A word with nothing but its top bit set must
// become an empty slot.
TEST(RefFileTest, SlotWordsLoseStrayHighBits)
{
    CRefLine line = OldLine(kRefKindJNA, 1);
    line.m_aSlots[3] = static_cast<int>(0xFFC00000u | 9u | (54u << 16));
    line.m_aSlots[4] = static_cast<int>(0x80000000u);
    const CRefLine read = ReadBytes(OldRefFile(521).Build({line}, 1)).m_lines[0];
    EXPECT_EQ(read.m_aSlots[3], 9 | (54 << 16));
    EXPECT_EQ(read.m_aSlots[4], 0);
}

// Every mutated file either fails as the format error or reads into a
// project that writes and reads back to the same bytes.
TEST(RefFileTest, MutatedGoldenFilesFailCleanlyOrRoundTrip)
{
    for (const char* name : {"Ref521.hex", "Ref600.hex"}) {
        const std::string golden = ReadRefGolden(name);
        std::uint32_t seed = 12345;
        // The fixed seed gives the same numbers on each run. The lowest bits of such a generator
        // repeat after a few steps, so the shift drops them before the small remainders are taken.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        int read = 0;
        for (int round = 0; round < 3000; ++round) {
            std::string bytes = golden;
            const int edits = 1 + static_cast<int>(next() % 4);
            // Four edits remove at most 32 bytes from a file of more than 1000, so the string
            // never becomes empty and the remainder by its size stays valid.
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = next() % bytes.size();
                switch (next() % 4) {
                case 0: bytes[at] = static_cast<char>(next()); break;
                case 1: bytes[at] = static_cast<char>(0xFF); break;
                // At the end of the string, erase takes the bytes that are left.
                case 2: bytes.erase(at, 1 + next() % 8); break;
                default: bytes.insert(at, std::string(1 + next() % 8, static_cast<char>(next()))); break;
                }
            }
            try {
                // Just the format error is caught below; another exception type leaves the loop
                // and fails the test.
                const CRefProject project = ReadAsWindow(bytes);
                const std::string again = CRefFile::Write(project);
                // The second writing is compared with the first and not with the mutated bytes,
                // because reading may tidy a value, such as stray slot bits, and still accept the
                // file.
                EXPECT_EQ(CRefFile::Write(ReadAsWindow(again)), again);
                ++read;
            } catch (const CArchiveException&) {
            }
        }
        // If each mutation were refused, the comparison above would never run, so at least one
        // file has to be read.
        EXPECT_GT(read, 0);
    }
}
