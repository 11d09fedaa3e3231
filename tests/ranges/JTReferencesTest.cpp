// JT part references on the sample catalogue: accessory kinds, the
// four-digit rating form, element references and straight variants; then
// pricing expressions, made-to-measure parameters, joined lengths and unit
// masses from the sample article table.

#include "JTRunFixture.h"

#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "ranges/ReferenceText.h"
#include "runs/RunSeams.h"
#include "support/TestFolders.h"

namespace {

using namespace qlm::test;

// Checks the text and numbers that JT runs derive from part references, comparing them with fixed
// values for the sample catalogue. Tests build a run through the fixture, set the properties or
// housing height a case needs, call one operation and compare the result. Most walk a table of
// cases and put the case's name or input in the trace, so a failure shows which row broke. The
// fixture owns the runs until the test ends, so references to them stay valid across loop turns.
// The mass test also opens the article table itself and passes it to each lookup.
class JTReferences : public JTRunFixture {};

// --- Accessory references ---

TEST_F(JTReferences, AccessoryKindsGiveTheirReferences)
{
    // The first two rows sit on either side of a height limit: the sample's 124 gives JTB0230BC01,
    // while 125 gives JTB0350BC01. An empty expected text means that the kind has no reference for
    // that run, which is a normal answer and not an error.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int height; // 0: the sample's housing
        const wchar_t* ral;
        int kind;
        std::wstring expected;
    } cases[] = {
        {"kind 12, height 124", L"JTA", L"16", L"4", 0, nullptr, 12, L"JTB0230BC01"},
        {"kind 12, height 125", L"JTA", L"16", L"4", 125, nullptr, 12, L"JTB0350BC01"},
        {"kind 12, height 618", L"JTA", L"50", L"4", 0, nullptr, 12, L"JTB0726BC01"},
        {"kind 11 on JTA 50 is priced as 2500", L"JTA", L"50", L"4", 0, nullptr, 11, L"JTA2500FJ4"},
        {"kind 10 keeps 5000", L"JTA", L"50", L"4", 0, nullptr, 10, L"JTA5000YA4"},
        {"kind 10 in grey", L"JTA", L"25", L"4", 0, L"7035", 10, L"JTA2500YA4G"},
        {"kind 10 three-bar stays plain", L"JTA", L"25", L"3", 0, L"7035", 10, L"JTA2500YA3"},
        {"kind 5, height 150", L"JTA", L"25", L"4", 150, nullptr, 5, L"JTB0164ZA52"},
        {"kind 5, tall housing", L"JTA", L"50", L"4", 0, nullptr, 5, L""},
        {"kind 4, low housing", L"JTA", L"10", L"4", 0, nullptr, 4, L"JTB0074ZA4"},
        {"kind 4", L"JTA", L"25", L"4", 0, nullptr, 4, L"JTB0404ZA4"},
        {"kind 1 from the table", L"JTA", L"25", L"4", 0, nullptr, 1, L"JTB0164ZA1"},
        {"kind 1, low housing", L"JTA", L"25", L"4", 100, nullptr, 1, L"JTB0164ZA1"},
        {"kind 1, tall housing", L"JTA", L"50", L"4", 0, nullptr, 1, L"JTB0244ZA1"},
        {"kind 62: the table wins", L"JTA", L"25", L"4", 0, nullptr, 62, L"JTB0164CS9"},
        {"kind 17, tall", L"JTA", L"50", L"4", 0, nullptr, 17, L"JTB0001CR5"},
        {"kind 17", L"JTA", L"25", L"4", 0, nullptr, 17, L"JTB0000CR4"},
        {"kind 20", L"JTA", L"25", L"4", 0, nullptr, 20, L"JTB0164TT01"},
        {"kind 80 in JTA", L"JTA", L"25", L"4", 0, nullptr, 80, L"JTB0164CF6"},
        {"kind 80 in JTC, height 244", L"JTC", L"32", L"4", 0, nullptr, 80, L"JTB0244CF7"},
        {"kind 80 in JTC, height 618", L"JTC", L"63", L"4", 0, nullptr, 80, L"JTB0622CF7"},
        {"kind 80 in JTC, height 300", L"JTC", L"32", L"4", 300, nullptr, 80, L"JTB0300CF9"},
        {"kind 91 takes at least 350", L"JTA", L"16", L"4", 0, nullptr, 91, L"JTB0350HT01"},
        {"kind 93, neutral 7", L"JTA", L"25", L"7", 0, nullptr, 93, L"JTB0350HT13"},
        {"kind 93, neutral 7, grey", L"JTA", L"25", L"7", 0, L"7035", 93, L"JTB0350HT13G"},
        {"kind 100", L"JTA", L"25", L"4", 0, nullptr, 100, L"QLM-FX0100"},
        {"kind 104 has none", L"JTA", L"25", L"4", 0, nullptr, 104, L""},
        {"kind 152", L"JTA", L"25", L"4", 0, nullptr, 152, L"JTB0120YC305B"},
        {"kind 173", L"JTA", L"25", L"4", 0, nullptr, 173, L"JTB0350CR73"},
        {"kind 203", L"JTA", L"25", L"4", 0, nullptr, 203, L"JTB0000YP23"},
        {"kind 999", L"JTA", L"25", L"4", 0, nullptr, 999, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new run, because a replaced housing height or a RAL colour would
        // otherwise carry over into the cases after it.
        CRunJT& run = NewRun(c.catalog, c.calibre, c.neutral);
        // The new height goes into every housing row of a copy of the tables, so whichever row the
        // run picks has it and the shared sample tables keep their own heights.
        if (c.height)
            SetHousingHeight(run, c.height);
        if (c.ral)
            run.SetProp(L"RAL", c.ral);
        const std::wstring reference = run.GetPartReference(c.kind);
        // References come back padded with blanks, so the padding is cut before the comparison.
        // The length check below then holds a non-empty reference to its full 22 characters, while
        // an empty one must stay without padding.
        EXPECT_EQ(qlm::TrimRight(reference), c.expected);
        if (!reference.empty()) {
            EXPECT_EQ(reference.size(), 22u);
        }
    }
}

// ExpandRatingCode edits the text in place and returns 1 when it changed it, 0 when it left it
// alone. JTA25ED41 becomes JTA2500ED41 with 1; JTA2500ED41, already in the long form, stays as it
// is with 0, so a second call does no harm. Codes without a long form, such as 99, and texts that
// are too short also pass through unchanged.
TEST_F(JTReferences, TheRatingCodeBecomesFourDigits)
{
    const struct {
        std::wstring in;
        std::wstring out;
        int result;
    } cases[] = {
        {L"JTA25ED41", L"JTA2500ED41", 1}, {L"JTA05ED41", L"JTA05ED41", 0}, {L"JTA08ED41", L"JTA0800ED41", 1},
        {L"JTB25CR1", L"JTB0164CR1", 1},   {L"JTC13XX", L"JTC1350XX", 1},   {L"JTA2500ED41", L"JTA2500ED41", 0},
        {L"JTX25ED", L"JTX25ED", 0},       {L"JT", L"JT", 0},               {L"JTA4", L"JTA4", 0},
        {L"JTA99", L"JTA99", 0},           {L"JTA25", L"JTA2500", 1},
    };
    // One JTA run serves all the cases: the letters in the reference choose the long code, not the
    // run's catalogue. The same 25 becomes 2500 after JTA but 0164 after JTB.
    CRunJT& run = NewRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.in));
        // The case table is const and the call rewrites its argument, so it works on a copy.
        std::wstring reference = c.in;
        EXPECT_EQ(run.ExpandRatingCode(reference), c.result);
        EXPECT_EQ(reference, c.out);
    }
}

TEST_F(JTReferences, ElementReferencesTakeTheTypeRowAndTheFeedPosition)
{
    const struct {
        const char* name;
        int type;
        // The subtype sits in the low bits and the connection form starts at bit 20, with 0x1000
        // as the mirrored flag. Shifts bind tighter than the bitwise or, so 6 | 2u << 20 | 0x1000
        // is 0x201006: feed 6, form 2, mirrored.
        std::uint32_t code;
        const wchar_t* entrax;
        std::wstring expected;
    } cases[] = {
        {"feed 2, form 1", CDev::typeStart, 2 | 1u << 20, nullptr, L"JTA25EA41"},
        {"feed 2, form 1, spacings", CDev::typeStart, 2 | 1u << 20, L"100", L"JTA25EA42"},
        {"feed 3, form 1", CDev::typeStart, 3 | 1u << 20, nullptr, L"JTA25AC42"},
        {"feed 2, form 2", CDev::typeStart, 2 | 2u << 20, nullptr, L"JTA25EA47"},
        {"feed 2, no form", CDev::typeStart, 2, nullptr, L"JTA25EA4"},
        {"feed 6, form 3", CDev::typeStart, 6 | 3u << 20, nullptr, L"JTA25EC45"},
        {"feed 6, form 2, mirrored", CDev::typeStart, 6 | 2u << 20 | 0x1000, nullptr, L"JTA25EC43"},
        {"feed 6, form 1", CDev::typeStart, 6 | 1u << 20, nullptr, L"JTA25EC42"},
        {"feed 10 without neighbour", CDev::typeStart, 10, nullptr, L"JTA25AS42"},
        {"an elbow keeps the prefix", CDev::typeElbow, 0, nullptr, L"JTA25  4"},
        {"a joint reads the straight row", CDev::typeJoint, 0, nullptr, L"JTA25ET4"},
        {"a special without row", CDev::typeSpecial, 3, nullptr, L"ZZZZZZZZZZZZZZZZ"},
    };
    CRunJT& run = NewRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = NewElement(run, c.type);
        element->m_nCode = c.code;
        // ENTRAX is set only where the case gives spacings, since its presence alters the result:
        // the same feed and form end in 41 without it and in 42 with it.
        if (c.entrax)
            element->SetProp(L"ENTRAX", c.entrax);
        // The reference is filled into a blank text supplied by the caller. Only blanks at the end
        // are trimmed afterwards, so those inside count: the elbow must give JTA25, two blanks and
        // then 4.
        std::wstring reference = qlm::ref::Blank();
        run.BuildElementReference(*element, reference);
        EXPECT_EQ(qlm::TrimRight(reference), c.expected);
    }
}

TEST_F(JTReferences, StraightVariantsRewriteTheCodeTheNeutralAndTheStepDigit)
{
    // Counting from 0, the variant letter stands at position 8 and the neutral digit at 9, with
    // the step digits from 11 on. Variant 1 of a 4000 length turns T into D, writes 03 at 11 and
    // 12 and blanks position 13, giving "JTA2500ED7403 ".
    const std::wstring own = L"JTA2500ET74012";
    const struct {
        const char* name;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int length;
        const wchar_t* option;
        const wchar_t* ral;
        int variant;
        // Compared without trimming, so trailing blanks are part of the result: a variant keeps
        // the length of the reference it came from, and grey puts its G in the last place.
        std::wstring expected;
    } cases[] = {
        {"its own variant", L"25", L"7", 4000, nullptr, nullptr, 0, own},
        {"D, 4000 with EH44", L"25", L"7", 4000, L"EH44", nullptr, 1, L"JTA2500ED7404 "},
        {"D, 4000", L"25", L"7", 4000, nullptr, nullptr, 1, L"JTA2500ED7403 "},
        {"D, 2000 with ED31", L"25", L"7", 2000, L"ED31", nullptr, 1, L"JTA2500ED7401 "},
        {"B, 4000", L"25", L"7", 4000, nullptr, nullptr, 2, L"JTA2500EB740  "},
        {"B, 2000 in grey", L"25", L"7", 2000, nullptr, L"7035", 2, L"JTA2500EB740 G"},
        {"H, 4000 with EH44", L"25", L"7", 4000, L"EH44", nullptr, 4, L"JTA2500EH744 2"},
        {"H, 2000", L"25", L"7", 2000, nullptr, nullptr, 4, L"JTA2500EH740 2"},
        {"B with a clean earth", L"25", L"8", 4000, nullptr, nullptr, 2, L"JTA2500EB640  "},
        {"no variant for 3000", L"25", L"7", 3000, nullptr, nullptr, 2, L""},
        {"no variant 3", L"25", L"7", 4000, nullptr, nullptr, 3, L""},
        {"no H on the large rating", L"50", L"4", 4000, nullptr, nullptr, 4, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(L"JTA", c.calibre, c.neutral);
        if (c.ral)
            run.SetProp(L"RAL", c.ral);
        CDev& straight = Hang(Feed(run, 2), CDev::typeStraight, 0, c.length);
        // No split has run here, so the straight gets its reference by hand. Variants are
        // rewritten from this text, and variant 0 must hand it back unchanged.
        straight.m_strRef = own;
        if (c.option)
            straight.SetProp(c.option, L"1");
        EXPECT_EQ(run.GetRefVariant(straight, c.variant), c.expected);
    }

    // Two more refusals: first a run with a group index, then a straight whose reference carries
    // LP in place of ET. The group is emptied before the second check so that it cannot be the
    // reason for the empty result.
    CRunJT& grouped = NewRun(L"JTA", L"50");
    grouped.SetProp(L"INDEXGRP", L"a1");
    CDev& straight = Hang(Feed(grouped, 2), CDev::typeStraight, 0, 4000);
    straight.m_strRef = own;
    EXPECT_EQ(grouped.GetRefVariant(straight, 2), L"");
    straight.m_strRef = L"JTA2500LP74012";
    grouped.SetProp(L"INDEXGRP", L"");
    EXPECT_EQ(grouped.GetRefVariant(straight, 2), L"");
}

TEST_F(JTReferences, ShortReferencesReadAsEmpty)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"7");
    // A new run answers -1 even for a reference whose mass is on file, and gives the mass once in
    // state 2, so the state is set before the short texts are tried.
    run.m_nState = 2;
    CDev& straight = Hang(Feed(run, 2), CDev::typeStraight, 0, 4000);
    // The lengths are 0, 1, 5 and 8. The two-letter code takes positions 7 and 8, so the longest
    // of these breaks off in the middle of it and must still be refused, not read past its end.
    for (const std::wstring reference : {L"", L"J", L"JTA25", L"JTA2500E"}) {
        SCOPED_TRACE(qlm::Narrow(reference));
        straight.m_strRef = reference;
        EXPECT_EQ(run.GetRefVariant(straight, 1), L"");
        EXPECT_EQ(run.GetMadeToMeasureParams(reference), L"");
        EXPECT_EQ(JoinedRefLengthJT(reference), -1);
        EXPECT_EQ(run.GetRefMass(reference, nullptr, nullptr, nullptr), -1);
    }
    // The joining mark alone is not enough: the second part stops after JT, without a code to take
    // a length from.
    EXPECT_EQ(JoinedRefLengthJT(L"JTA2500ET401-JT"), -1);
    // The shortest straight reference that carries a code: the variant is
    // cut to its length.
    straight.m_strRef = L"JTA2500ET";
    EXPECT_EQ(run.GetRefVariant(straight, 2), L"JTA2500EB");
}

// --- Prices ---

TEST_F(JTReferences, JT0TermsTakeTheNextRatingInJtaOnly)
{
    // The first term keeps the run's own rating, while JT0 terms move up one step in JTA: 25
    // prices as 032 and 12 as 016. Rating 63 stays at 063, and JTC keeps 025 for 25.
    const struct {
        const wchar_t* catalog;
        const wchar_t* calibre;
        std::wstring expected;
    } cases[] = {
        {L"JTA", L"25", L"JTA25EA01 JT032CS1 JT032CS2"},
        {L"JTA", L"12", L"JTA12EA01 JT016CS1 JT016CS2"},
        {L"JTA", L"63", L"JTA63EA01 JT063CS1 JT063CS2"},
        {L"JTC", L"25", L"JTC25EA01 JT025CS1 JT025CS2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.expected));
        CRunJT& run = NewRun(c.catalog, c.calibre);
        EXPECT_EQ(run.GetPriceFormula(L"JT end feed unit"), std::optional<std::wstring>(c.expected));
    }
    CRunJT& run = NewRun();
    // GetRefFormula returns the formula with the run's own rating, 025 here, before the step up
    // that GetPriceFormula applies. An unknown part gives a null pointer from the one and an empty
    // optional from the other, so callers must test before reading.
    const std::wstring* plain = run.GetRefFormula(L"JT end feed unit");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(*plain, L"JTA25EA01 JT025CS1 JT025CS2");
    EXPECT_EQ(run.GetPriceFormula(L"no such part"), std::nullopt);
    EXPECT_EQ(run.GetRefFormula(L"no such part"), nullptr);
}

TEST_F(JTReferences, MadeToMeasureParametersComeFromTheSplitRow)
{
    // Values come from the row that matches the reference, and text after the blank is appended
    // behind them, as with x=5,y=6. Without a matching row, or with text that is no reference at
    // all, the result is empty.
    const struct {
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {L"JTA2500ER41", L"a=600,j=115,k=115,m=115"},
        {L"JTA2500ER41 x=5,y=6", L"a=600,j=115,k=115,m=115,x=5,y=6"},
        {L"JTA2500LP41B", L"a=400,b=600"},
        {L"JTA2500FP41B", L"a=400,b=600"},
        {L"JTA2500ZP41", L"a=500,b=300,c=200"},
        {L"JTA2500EL45", L"a=1500"},
        {L"JTA2500ZZ41", L""},
        {L"a=", L""},
        {L"l=x", L""},
        {L"", L""},
        {L"JT", L""},
    };
    CRunJT& run = NewRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(run.GetMadeToMeasureParams(c.reference), c.expected);
    }
}

TEST_F(JTReferences, JoinedReferencesEncodeTheirLength)
{
    // The length depends on the part code after the dash as well as on the parameters: l=1000
    // gives 3050 for EL1 but 3090 for EL3. An empty value counts as 0, whereas -1 means that the
    // text is no joined JT reference.
    const struct {
        std::wstring reference;
        int length;
    } cases[] = {
        {L"JTA2500ET401-JTAEL1 l=1000", 3050},
        {L"JTA2500ET401-JTAEL5 a=500,b=300,e=100", 1250},
        {L"JTA2500ET401-JTAEL3 l=1000", 3090},
        {L"JTA2500ET401-JTAER7 l=1000,p=300", 1500},
        {L"JTA2500ET401-JTAER1 a=1000,j=115,k=115", 1295},
        {L"JTA2500ET401-JTAER1 a=1000,j=115,k=115,m=115", 1315},
        {L"JTA2500ET401-JTAET1 l=2000", 2000},
        {L"JTA2500ET401-JTAET1 l=", 0},
        {L"JTA2500ET401", -1},
        {L"JRA2500ET401-JRAEL1 l=1000", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(JoinedRefLengthJT(c.reference), c.length);
    }
    // The general entry point in CRun must give the same length as the JT function for a JT
    // reference.
    EXPECT_EQ(CRun::JoinedRefLength(L"JTA2500ET401-JTAEL1 l=1000"), 3050);
}

// --- Masses ---

TEST_F(JTReferences, MassesComeFromTheArticleTableOrTheWeightPerMetre)
{
    qlm::CDbfContext& context = *m_app.GetDbfContext();
    const std::wstring folder = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
    qlm::CDbfTable* article = OpenTableChecked(context, folder + L"ARTICLE.DBU");
    ASSERT_NE(article, nullptr);
    article->OpenIndex(folder + L"ARTICLE.CDX");
    // The index file has to be open before its tag can be found; selecting the tag puts the table
    // in reference order for the lookups.
    article->TagSelect(article->Tag("TAG_REF"));
    CDbfField key(article, "REFERENCE");
    CDbfField mass(article, "MASSE");

    const struct {
        std::wstring reference;
        // In grams: 30 kg/m equals 30 g per mm, so 915 mm weighs 27450 and the joined length of
        // 3050 mm weighs 91500. A reference with no mass to be found gives -1.
        int mass;
    } cases[] = {
        // Article mass of the first twelve characters times 3.05 m.
        {L"JTA2500ET401-JTAEL1 l=1000", 91500},
        // 30 kg/m over 600 + 200 + 460 / 4 mm.
        {L"JTA2500ER41 a=600,j=115,k=115,m=115", 27450},
        // A shorter given length: 30 kg/m over 400 + 200 + 300 / 4 mm.
        {L"JTA2500ER41 a=400,k=300", 20250},
        // 30 kg/m over 1500 + (2 x 300 + 200) / 4 + 200 mm.
        {L"JTA2500EL45 a=1500,e=300,n=200", 57000},
        {L"JTA2500HC41", 3200},
        {L"JTA2500YA4", 1500},
        {L"JTA2500ZZ99", -1},
    };
    CRunJT& run = NewRun();
    // Same reference and table as the 3200 case, but before the state is set: the run's state
    // alone turns the answer into -1.
    EXPECT_EQ(run.GetRefMass(L"JTA2500HC41", article, &key, &mass), -1);
    run.m_nState = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(run.GetRefMass(c.reference, article, &key, &mass), c.mass);
    }
    // Without a table the answer is -1 again, even in state 2 and for a reference that has just
    // been found.
    EXPECT_EQ(run.GetRefMass(L"JTA2500HC41", nullptr, nullptr, nullptr), -1);
    // The test opened the table, so it closes it, after the last lookup that reads from it.
    context.Close(article);
}

} // namespace
