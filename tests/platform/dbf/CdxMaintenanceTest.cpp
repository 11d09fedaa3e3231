// Tags kept up to date while a table changes: key expressions with the
// functions other xBase programs put into catalogue indexes, entries moved
// as records change, appended records taken in, and a change refused when a
// tag could not follow it.

#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfExpression.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"
#include "support/DbfFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using namespace qlm;
using namespace qlm::dbf;
using qlm::test::RecordingContext;
using qlm::test::TempDir;
using qlm::test::TrimmedBytes;

// Fills a field of the current record and marks the record changed. Padding to the field's length
// wipes what a longer old text would leave behind, and a text too long is cut. The field must
// exist, as its pointer is used unchecked; nothing reaches the file until the table moves, flushes
// or closes.
void Put(CDbfTable& t, const char* field, const std::string& text)
{
    CDbfColumn* c = t.Field(field);
    std::string bytes = text;
    bytes.resize(static_cast<std::size_t>(c->Length()), ' ');
    std::memcpy(c->Ptr(), bytes.data(), bytes.size());
    t.Changed();
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(DbfKeyFunctions, EvaluateAsOtherXBaseProgramsDo)
{
    TempDir dir;
    // Stored, NAME is "  Ab c  " with two blanks at each end, and QTY is " 12.50"; the expected
    // values below count these blanks.
    ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"T.DBF"), {"NAME:C:8", "QTY:N:6:2", "DAY:D:8"},
                                      {{"  Ab c", "12.5", "20240131"}}));
    RecordingContext ctx;
    CDbfTable* t = CDbfTable::Open(ctx.Context(), dir.File(L"T.DBF"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Top(), 0);
    // A null value means the expression must not compile. The width is the fixed room a key takes,
    // not the length of this record's text: RTRIM(NAME) gives six characters here but is eight
    // wide, since another record might fill the field.
    struct Case {
        const char* expression;
        const char* value;
        int width;
    } cases[] = {
        {"UPPER(NAME)", "  AB C  ", 8},
        {"lower( NAME )", "  ab c  ", 8},
        {"TRIM(NAME)+'|'", "  Ab c|", 9},
        {"RTRIM(NAME)", "  Ab c", 8},
        {"LTRIM(NAME)", "Ab c  ", 8},
        {"ALLTRIM(NAME)+'|'", "Ab c|", 9},
        {"SUBSTR(NAME, 3, 2)", "Ab", 2},
        {"SUBSTR(NAME, 5)", " c  ", 4},
        {"LEFT(NAME, 3)", "  A", 3},
        {"RIGHT(NAME, 4)", " c  ", 4},
        {"STR(QTY)", "        12", 10},
        {"STR(QTY, 6, 2)", " 12.50", 6},
        {"STR(QTY * 1000, 3)", nullptr, 0}, // no '*': not an expression here
        {"STR(QTY + 1000, 3)", "***", 3},
        {"DTOS(DAY)+UPPER(LEFT(NAME,4))", "20240131  AB", 12},
    };
    for (const Case& c : cases) {
        std::string problem;
        auto e = CDbfExpression::Compile(*t, c.expression, &problem);
        if (!c.value) {
            EXPECT_EQ(e, nullptr) << c.expression;
            // There is nothing to evaluate for an expression that was refused.
            continue;
        }
        ASSERT_NE(e, nullptr) << c.expression << ": " << problem;
        std::string scratch;
        EXPECT_EQ(std::string(e->Text(t->Record(), scratch)), c.value) << c.expression;
        EXPECT_EQ(e->TextLength(), c.width) << c.expression;
    }
    // A single = compares only as far as the right-hand text goes, so '  Ab c' matches the padded
    // field, while == also counts the trailing blanks. The $ operator looks for the left text
    // inside the right, minds letter case, and never finds an empty text. The table's own name is
    // accepted before -> in any case.
    const struct {
        const char* expression;
        bool holds;
    } conditions[] = {
        {"NAME == '  Ab c  '", true},
        {"NAME == '  Ab c'", false}, // exactly: the blanks count
        {"NAME = '  Ab c'", true},
        {"ALLTRIM(NAME) == 'Ab c'", true},
        {"QTY == 12.5", true},
        {"'Ab' $ NAME", true},
        {"'ab' $ NAME", false},
        {"'' $ NAME", false},
        {"DELETED()", false},
        {"!DELETED() .AND. 'c' $ FIELD->NAME", true},
        {"t->NAME = '  Ab'", true},
    };
    for (const auto& c : conditions) {
        std::string problem;
        auto e = CDbfExpression::Compile(*t, c.expression, &problem);
        ASSERT_NE(e, nullptr) << c.expression << ": " << problem;
        EXPECT_EQ(e->Test(t->Record()), c.holds) << c.expression;
    }
    // Here the width must equal the length of the value. PADR fixes both whatever it is given: it
    // cuts NAME to four characters, and fills the six left by TRIM with two dots to make eight.
    const struct {
        const char* expression;
        const char* value;
    } keys[] = {
        {"FIELD->NAME", "  Ab c  "},
        {"_FIELD -> NAME + 'x'", "  Ab c  x"},
        {"PADR(NAME, 10)", "  Ab c    "},
        {"PADR(NAME, 4)", "  Ab"},
        {"PADR(TRIM(NAME), 8, '.')", "  Ab c.."},
    };
    for (const auto& k : keys) {
        std::string problem;
        auto e = CDbfExpression::Compile(*t, k.expression, &problem);
        ASSERT_NE(e, nullptr) << k.expression << ": " << problem;
        std::string scratch;
        EXPECT_EQ(std::string(e->Text(t->Record(), scratch)), k.value) << k.expression;
        EXPECT_EQ(e->TextLength(), static_cast<int>(std::strlen(k.value))) << k.expression;
    }
    // These cover an unknown function, arguments of the wrong type or number, another table's
    // name, a missing field name, and lengths taken from a field. A key needs one width for all
    // records, so a length that varies by record cannot be used.
    for (const char* bad : {"SOUNDEX(NAME)", "UPPER(QTY)", "LEFT(NAME, QTY)", "DTOS(NAME)", "SUBSTR(NAME)",
                            "OTHER->NAME", "M->NAME", "FIELD->", "DELETED(NAME)", "QTY $ QTY", "PADR(NAME, QTY)",
                            "PADR(NAME, 3, NAME)"})
        EXPECT_EQ(CDbfExpression::Compile(*t, bad), nullptr) << bad;
    // Other programs keep a date or number field's keys as numbers: such
    // tags are not made here; their texts are.
    for (const char* key : {"DAY", "QTY"})
        EXPECT_FALSE(CCdxTag::Build(*t, {"K", key, "", false, false}, nullptr)) << key;
    // As text the two fields make a key of 14 characters, eight for the date and six for the
    // number.
    EXPECT_TRUE(CCdxTag::Build(*t, {"K", "DTOS(DAY)+STR(QTY, 6, 2)", "", false, false}, nullptr));
}

class CdxMaintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::vector<std::string>> rows;
        // Row i becomes record i + 1 with reference REF(1000 + i), so REF1004 is record 5. The
        // tests count on this offset.
        for (int i = 0; i < 300; ++i)
            rows.push_back({"REF" + std::to_string(1000 + i), "Design " + std::to_string(i) + " of " + Name(i)});
        ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"ARTICLE.DBU"), {"REFERENCE:C:14", "DESIGN_1:C:30"}, rows,
                                          {CCdxTagDef{"TAG_REF", "REFERENCE", "", true, false},
                                           CCdxTagDef{"TAG_DES", "UPPER(DESIGN_1)", "", false, false}}));
    }

    // Mixed case gives UPPER something to change, and the alternation puts "busway" in every
    // second record.
    static std::string Name(int i) { return i % 2 ? "busway" : "Tap-Off"; }

    CDbfTable* Open() { return CDbfTable::Open(ctx.Context(), dir.File(L"ARTICLE.DBU")); }

    TempDir dir;
    RecordingContext ctx;
};

TEST_F(CdxMaintenance, AnUpperTagFollowsAppendsAndChanges)
{
    {
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr);
        // The appended rows continue the numbering, so row 300 becomes record 301. Each append
        // first writes the record filled in the round before.
        for (int i = 300; i < 600; ++i) {
            ASSERT_EQ(t->AppendBlank(), 0);
            Put(*t, "REFERENCE", "REF" + std::to_string(1000 + i));
            Put(*t, "DESIGN_1", "Added " + std::to_string(i) + " " + Name(i));
        }
        // Every original record gets a new description, so its old entry must leave the tag and a
        // new one go in.
        for (long r = 1; r <= 300; ++r) {
            ASSERT_EQ(t->Go(r), 0);
            Put(*t, "DESIGN_1", "changed " + std::to_string(r) + " " + Name(static_cast<int>(r)));
        }
        ASSERT_EQ(t->Close(), 0);
    }
    // The table is opened again so that the checks read what the files hold, not what the first
    // table had in memory.
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->RecCount(), 600);
    t->TagSelect(t->Tag("TAG_DES"));
    for (long r = 1; r <= 600; ++r) {
        ASSERT_EQ(t->Go(r), 0);
        const std::string design = TrimmedBytes(t->Field("DESIGN_1")->Bytes());
        // The tag holds upper-case keys, so the sought text is raised too. The number is followed
        // by a blank and a word, so the text for record 1 cannot also match record 11, and each
        // seek has one right answer.
        ASSERT_EQ(t->Seek(Upper(design)), 0) << design;
        EXPECT_EQ(t->RecNo(), r) << design;
    }
    // Record 8 was "Design 7 of busway", and this beginning of its key would still find the old
    // entry had it stayed.
    EXPECT_EQ(t->Seek("DESIGN 7 OF"), kEof) << "the old keys are gone";
    EXPECT_TRUE(ctx.Codes().empty());
}

// Entries moved in place and appended records merged give the same tag as
// one built from the table, in every kind of tag.
TEST_F(CdxMaintenance, KeptTagsMatchTagsBuiltAgain)
{
    // Eight characters of "Design 1" and of "Design 10" to "Design 19" are the same, so the last
    // two tags meet many repeated keys. SOME gains and loses records as their text starts or stops
    // matching, and the random choice of "design" also takes them out.
    const std::vector<CCdxTagDef> defs = {
        {"UP", "UPPER(DESIGN_1)", "", false, false},
        {"DOWN", "LEFT(DESIGN_1, 3)+REFERENCE", "", false, true},
        {"SOME", "DESIGN_1", "DESIGN_1 = 'Design 1'", false, false},
        {"ONCE", "LEFT(DESIGN_1, 8)", "", true, false},
        {"ONCEDOWN", "UPPER(LEFT(DESIGN_1, 8))", "", true, true},
    };
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->CreateIndex(dir.File(L"MORE.CDX"), defs), nullptr);
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        // Every fifth step appends, 80 in all; the others change a record that is already there.
        if (step % 5 == 0) {
            ASSERT_EQ(t->AppendBlank(), 0);
        } else {
            // The remainder plus one gives 1 to RecCount, so records appended a moment ago are
            // changed as well.
            ASSERT_EQ(t->Go(static_cast<long>(random() % static_cast<unsigned>(t->RecCount())) + 1), 0);
        }
        Put(*t, "DESIGN_1", (random() % 2 ? "Design " : "design ") + std::to_string(random() % 50));
        if (step % 7 == 0) { // a seek between changes takes the appended records in
            // Steps divisible by 7 go round all five tags: 0, 7, 14, 21 and 28 pick tags 0, 2, 4,
            // 1 and 3. Selecting none afterwards returns the table to record order.
            t->TagSelect(t->Tag(defs[step % defs.size()].name));
            t->Seek("DESIGN 1");
            t->TagSelect(nullptr);
        }
    }
    // The last change may still be in the record buffer; it must be written before tags are built
    // from the table for comparison.
    ASSERT_EQ(t->Flush(), 0);
    for (const CCdxTagDef& def : defs) {
        CCdxTag* kept = t->Tag(def.name);
        ASSERT_NE(kept, nullptr);
        ASSERT_TRUE(kept->Refresh(nullptr));
        std::string problem;
        const std::optional<CCdxTagImage> built = CCdxTag::Build(*t, def, &problem);
        ASSERT_TRUE(built) << problem;
        // Record numbers and key bytes must agree position by position, so entries with equal keys
        // have to stand in the same order too.
        EXPECT_EQ(kept->Image().recNos, built->recNos) << def.name;
        EXPECT_EQ(kept->Image().keys, built->keys) << def.name;
    }
    EXPECT_TRUE(ctx.Codes().empty());
}

// The record count in the file: what another program, or the next start
// after a crash, takes as the table.
std::uint32_t FileCount(const std::string& bytes)
{
    // The count sits in bytes 4 to 7, low byte first, so the loop starts from the highest: 300 is
    // stored as 0x2C, 0x01, 0, 0 and comes back as 1 * 256 + 44.
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[4 + static_cast<std::size_t>(i)]);
    return n;
}

// Appended records are written in blocks; the file counts them only once
// they are written and, with an index file, once the index holds them.
TEST_F(CdxMaintenance, TheFileNeverCountsRecordsItOrItsIndexLacks)
{
    // A record takes 201 bytes with its deletion flag, so 3000 of them are about 600 KB, enough
    // for blocks to be written before the table closes.
    ASSERT_TRUE(qlm::test::WriteTable(dir.File(L"PLAIN.DBF"), {"TEXT:C:200"}, {}));
    CDbfTable* plain = CDbfTable::Open(ctx.Context(), dir.File(L"PLAIN.DBF"));
    CDbfTable* indexed = Open();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(indexed, nullptr);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(plain->AppendBlank(), 0);
        Put(*plain, "TEXT", "line " + std::to_string(i));
        ASSERT_EQ(indexed->AppendBlank(), 0);
        Put(*indexed, "REFERENCE", "NEW" + std::to_string(i));
    }
    // Read while both tables are open, as another program would find the files.
    const std::string table = dir.ReadBytes(L"PLAIN.DBF");
    // Whole records present in the file; the division drops a partly written one, so the count may
    // not include it.
    const std::size_t held = (table.size() - plain->Header().headerLength) / plain->Header().recordLength;
    EXPECT_GT(FileCount(table), 0u) << "written in blocks while appending";
    EXPECT_LE(FileCount(table), held);
    EXPECT_EQ(FileCount(dir.ReadBytes(L"ARTICLE.DBU")), 300u) << "the index file does not hold them yet";

    ASSERT_EQ(plain->Close(), 0);
    ASSERT_EQ(indexed->Close(), 0);
    EXPECT_EQ(FileCount(dir.ReadBytes(L"PLAIN.DBF")), 3000u);
    EXPECT_EQ(FileCount(dir.ReadBytes(L"ARTICLE.DBU")), 3300u);
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    t->TagSelect(t->Tag("TAG_REF"));
    // The last of the 3000 appended records follows the 300 original ones, hence number 3300.
    ASSERT_EQ(t->Seek("NEW2999"), 0);
    EXPECT_EQ(t->RecNo(), 3300);
    EXPECT_TRUE(ctx.Codes().empty());
}

// A catalogue indexed by another xBase program, whose tags are written as
// such programs write them: FIELD-> before the field, PADR, and FOR
// conditions with DELETED(), == and $. Its tags are kept up to date as the
// table changes, as tags built again from the table.
TEST_F(CdxMaintenance, TagsAsOtherProgramsWriteThemFollowChanges)
{
    // Pairs two definitions that select the same records and keys in the table as first written.
    // They need not agree later: TAG_PAD leaves out deleted records only in the first form, which
    // is equal as long as none is deleted.
    struct Foreign {
        CCdxTagDef def;  // as the other program wrote it
        CCdxTagDef same; // the same keys in the oldest words
    };
    const std::vector<Foreign> foreign = {
        {{"TAG_REF", "FIELD->REFERENCE", "", true, false}, {"TAG_REF", "REFERENCE", "", true, false}},
        {{"TAG_PAD", "PADR(ARTICLE->DESIGN_1, 12)", "!DELETED()", false, false},
         {"TAG_PAD", "LEFT(DESIGN_1, 12)", "", false, false}},
        {{"TAG_ONE", "REFERENCE", "ALLTRIM(REFERENCE) == 'REF1005'", false, false},
         {"TAG_ONE", "REFERENCE", "REFERENCE = 'REF1005'", false, false}},
        {{"TAG_BUS", "REFERENCE", "'busway' $ DESIGN_1", false, true},
         {"TAG_BUS", "REFERENCE", "RIGHT(TRIM(DESIGN_1), 6) = 'busway'", false, true}},
    };
    {
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr);
        std::vector<CCdxTagImage> images;
        for (const Foreign& f : foreign) {
            // The entries are built from the plain wording and then given the foreign definition,
            // so the file holds correct keys under expressions the engine must evaluate for itself
            // on the next change.
            std::optional<CCdxTagImage> image = CCdxTag::Build(*t, f.same, nullptr);
            ASSERT_TRUE(image) << f.def.name;
            image->def = f.def;
            images.push_back(std::move(*image));
        }
        // The table is closed before its index file is replaced, and the next Open reads the new
        // one.
        ASSERT_EQ(t->Close(), 0);
        dir.WriteBytes(L"ARTICLE.CDX", CCdxFile::Encode(images));
    }
    {
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->Go(5), 0); // REF1004
        // Record 6 already has REF1005, so the change makes a repeated key in TAG_REF and brings a
        // second record into TAG_ONE.
        Put(*t, "REFERENCE", "REF1005");
        Put(*t, "DESIGN_1", "Now a busway");
        ASSERT_EQ(t->Go(8), 0);
        // The first byte of a record is its deletion flag, and '*' marks it deleted. TAG_PAD must
        // then drop record 8, although no field of it changed.
        t->RecordBuffer()[0] = '*';
        t->Changed();
        ASSERT_EQ(t->AppendBlank(), 0);
        Put(*t, "REFERENCE", "REF9999");
        Put(*t, "DESIGN_1", "Appended busway");
        ASSERT_EQ(t->Close(), 0);
    }
    EXPECT_TRUE(ctx.Codes().empty());
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    // A deleted record stays in the table, so only the append alters the count.
    EXPECT_EQ(t->RecCount(), 301);
    for (const Foreign& f : foreign) {
        CCdxTag* kept = t->Tag(f.def.name);
        ASSERT_NE(kept, nullptr) << f.def.name;
        EXPECT_EQ(kept->Def().expression, f.def.expression);
        std::string problem;
        // Built this time from the foreign wording, since after the deletion the plain one would
        // give a different TAG_PAD.
        const std::optional<CCdxTagImage> built = CCdxTag::Build(*t, f.def, &problem);
        ASSERT_TRUE(built) << problem;
        EXPECT_EQ(kept->Image().recNos, built->recNos) << f.def.name;
        EXPECT_EQ(kept->Image().keys, built->keys) << f.def.name;
    }
    t->TagSelect(t->Tag("TAG_ONE"));
    std::vector<long> ones;
    for (int rc = t->Top(); rc == 0; rc = t->Skip())
        ones.push_back(t->RecNo());
    // Both records hold REF1005, and equal keys stand in record order.
    EXPECT_EQ(ones, (std::vector<long>{5, 6}));
    t->TagSelect(t->Tag("TAG_REF"));
    ASSERT_EQ(t->Seek("REF9999"), 0);
    EXPECT_EQ(t->RecNo(), 301);
    EXPECT_TRUE(ctx.Codes().empty());
}

TEST_F(CdxMaintenance, ATagThatCannotBeKeptRefusesTheChangeBeforeAnythingIsWritten)
{
    // An index made by another program with a function this engine does
    // not evaluate.
    {
        CDbfTable* t = Open();
        ASSERT_NE(t, nullptr);
        // The keys are valid for LEFT, but the expression is swapped for one that does not
        // compile. The index can thus be opened and read, while no new key can be worked out for a
        // changed record.
        CCdxTagImage foreign = *CCdxTag::Build(*t, {"TAG_SND", "LEFT(DESIGN_1, 4)", "", false, false}, nullptr);
        foreign.def.expression = "SOUNDEX(DESIGN_1)";
        ASSERT_EQ(t->Close(), 0);
        dir.WriteBytes(L"ARTICLE.CDX", CCdxFile::Encode({foreign}));
    }
    // Taken with the table closed, as the state both files must still have at the end.
    const std::string table = dir.ReadBytes(L"ARTICLE.DBU");
    const std::string index = dir.ReadBytes(L"ARTICLE.CDX");
    CDbfTable* t = Open();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Go(1), 0);
    Put(*t, "DESIGN_1", "other");
    // Put touched only the buffer, so the move is the first attempt to save it, and it fails
    // before writing. AppendBlank fails the same way and adds no record.
    EXPECT_EQ(t->Skip(), kErrIndex);
    EXPECT_EQ(t->AppendBlank(), kErrIndex);
    EXPECT_EQ(t->RecCount(), 300);
    t->Close();
    // Two refusals give two codes; closing with the change unsaved reports nothing more.
    EXPECT_EQ(ctx.Codes(), (std::vector<int>{kErrIndex, kErrIndex}));
    EXPECT_EQ(dir.ReadBytes(L"ARTICLE.DBU"), table);
    EXPECT_EQ(dir.ReadBytes(L"ARTICLE.CDX"), index);
}

} // namespace
