// JS part references on the sample catalogue: the prefix, element
// references, the current in amperes, accessory kinds, straight variants,
// the clean-up and pattern forms; then pricing expressions, the split-row
// corrections, made-to-measure parameters, mounting sides and SPK joints.

#include "JSRunFixture.h"

#include "platform/base/TextUtil.h"
#include "ranges/ReferenceText.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"

namespace {

using namespace qlm::test;

// Checks the texts and numbers that a JS run derives from its properties and from the elements
// hung in it. Most tests walk a table: each case gets its own run from NewRun, then the properties
// or elements that the rule reads, and then the run is asked and its answer compared. A new run
// per case matters because a run caches its default mounting side in its flags, and a reused one
// would carry that side along. References are fixed-width texts padded with blanks, so the width
// is checked apart from the trimmed text. Compute is not called here, so a reference that an
// element must carry is written into it by hand.
class JSReferences : public JSRunFixture {};

// FillRefPrefix writes into the text it is given, so it gets a blank reference; positions the
// prefix does not fill stay blank and the whole width can be compared.
std::wstring Prefix(const CRunJS& run)
{
    std::wstring reference = qlm::ref::Blank();
    run.FillRefPrefix(reference);
    return reference;
}

// --- Prefix and element references ---

TEST_F(JSReferences, ThePrefixCarriesTheNeutralIpAndTreatment)
{
    // In "JSA40  4" the rating stands at index 3 and 4 and the neutral at index 7; the two blanks
    // between them are where an element reference has its letters, as in JSA40ET4. Neutral 5 of a
    // JSA run and neutral 2 of a JSC run both come out as 4, while 3 survives in JSA and Jsc runs.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        std::wstring expected;
    } cases[] = {
        {"JSA neutral 5 is written 4", L"JSA", L"40", L"5", L"JSA40  4"},
        {"JSA neutral 3", L"JSA", L"25", L"3", L"JSA25  3"},
        {"JSC always 4", L"JSC", L"40", L"2", L"JSC40  4"},
        {"small codes in capitals", L"Jsa", L"25", L"4", L"JSA25  4"},
        {"Jsc keeps its neutral", L"Jsc", L"25", L"3", L"JSC25  3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog, c.calibre, c.neutral);
        const std::wstring prefix = Prefix(run);
        // The width is checked before trimming, because TrimRight would hide a prefix that is too
        // short or too long in blanks.
        EXPECT_EQ(prefix.size(), 22u);
        EXPECT_EQ(qlm::TrimRight(prefix), c.expected);
    }
    CRunJS& run = NewRun(L"JSA", L"40", L"4");
    run.SetProp(L"IP", L"55");
    run.SetProp(L"Treatment", L"TROPICAL-LONG");
    const std::wstring prefix = Prefix(run);
    // Nothing is trimmed here, since the text reaches the last position: 55 stands at index 13 and
    // 14, and the treatment is cut to its first three letters at index 19 to 21, which ends the 22
    // characters.
    EXPECT_EQ(prefix, L"JSA40  4     55    TRO");
}

TEST_F(JSReferences, ElementReferencesFollowTheTypeTableAndTheRatingRules)
{
    // The rating in a reference is not simply the Calibre. A JSA straight of 16 is written 25, a
    // JSC straight of 63 is written 80, and a transformer connection moves 63 to 80 but leaves 50
    // alone. For cable boxes the mounting side enters as well: at Calibre 63, side 0 gives D and
    // left gives G. Without a row in the type table the run still fills in the rating and writes Z
    // in the other places, so the result is recognisable and not empty.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        int type;
        int subtype;
        const wchar_t* mount;
        std::wstring expected;
    } cases[] = {
        {"plain end piece", L"JSA", L"40", 0, 0, nullptr, L"JSA40EK4"},
        {"straight", L"JSA", L"16", 1, 0, nullptr, L"JSA25ET4"},
        {"tee of a JSC run is of form A", L"JSC", L"40", 3, 0, nullptr, L"JSA40ET4"},
        {"cross of a JSC run is of form A", L"JSC", L"63", 4, 0, nullptr, L"JSA63ET4"},
        {"JSC straight of 63 takes 80", L"JSC", L"63", 1, 0, nullptr, L"JSC80ET4"},
        {"JSA straight of 80 takes 99", L"JSA", L"80", 1, 0, nullptr, L"JSA99ET4"},
        {"transformer connection of 63", L"JSA", L"63", 0, 7, nullptr, L"JSA80AT4"},
        {"transformer connection of 50", L"JSA", L"50", 0, 7, nullptr, L"JSA50AT4"},
        {"cable box of 63, loose start: side 0", L"JSA", L"63", 0, 2, nullptr, L"JSA63ABD4"},
        {"cable box of 63 mounted left", L"JSA", L"63", 0, 2, L"L", L"JSA63ABG4"},
        {"cable box of 40 keeps its neutral", L"JSA", L"40", 0, 2, L"L", L"JSA40AB4"},
        {"Jsa cable box of 10 on side 2", L"Jsa", L"10", 0, 2, nullptr, L"JSA10AB451"},
        {"Jsa cable box of 40 on side 0", L"Jsa", L"40", 0, 2, L"R", L"JSA50AB462"},
        {"Jsa cable box of 40 on side 1", L"Jsa", L"40", 0, 2, L"L", L"JSA50AB452"},
        {"breaker feed of 16 keeps 16", L"JSA", L"16", 0, 8, nullptr, L"JSA16BF4"},
        {"JSC in-line feed of 25 takes 40", L"JSC", L"25", 8, 3, nullptr, L"JSC40FB4"},
        {"phase swap keeps its rating", L"JSA", L"63", 8, 4, nullptr, L"JSA63PH4"},
        {"small in-line feed of 40", L"Jsa", L"40", 8, 3, nullptr, L"JSA50FB402"},
        {"no row", L"JSA", L"40", 8, 9, nullptr, L"ZZZ40ZZZZZZZZZZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog, c.calibre);
        // Type 0 is the start piece itself, so the start takes the subtype of the case and is the
        // element under test. For other types the start stays plain and only carries the element
        // hung at it.
        CDev& start = Start(run, c.type == 0 ? c.subtype : 0);
        CDev& element = c.type == 0 ? start : Hang(start, c.type, c.subtype, 1000);
        // MOUNT is set only where the case names a side, so the other cases go through the run's
        // default side, including the turned side of a loose start.
        if (c.mount)
            element.SetProp(L"MOUNT", c.mount);
        std::wstring reference = qlm::ref::Blank();
        run.BuildElementReference(element, reference);
        EXPECT_EQ(reference.size(), 22u);
        EXPECT_EQ(qlm::TrimRight(reference), c.expected);
    }
}

TEST_F(JSReferences, TheCapitalVariantsWriteTheCurrentInAmperes)
{
    // A two-digit rating code at index 3 becomes the current: 40 gives 400, 10 gives 100 and 99
    // gives 1000. The result is 0 and the text stays as it was when the digits are no known code
    // (31), when they are letters, when the text is too short, or when the catalogue is one of the
    // small ranges Jsa and Jsc.
    const struct {
        const wchar_t* catalog;
        std::wstring text;
        int result;
        std::wstring expected;
    } cases[] = {
        {L"JSA", L"JSA40ET450", 1, L"JSA400ET450"},   {L"JSA", L"JSA99ED430", 1, L"JSA1000ED430"},
        {L"JSC", L"JSC10ET4", 1, L"JSC100ET4"},       {L"JSA", L"JSA31ED430", 0, L"JSA31ED430"},
        {L"JSA", L"JSA4", 0, L"JSA4"},                {L"JSA", L"JSAxxED4", 0, L"JSAxxED4"},
        {L"Jsa", L"JSA40ET430", 0, L"JSA40ET430"},    {L"Jsc", L"JSC99ED4", 0, L"JSC99ED4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.text));
        CRunJS& run = NewRun(c.catalog);
        // ExpandRatingCode rewrites its argument in place, so each case works on a copy, and
        // HasRatingCode is asked first while the text still holds the two-digit code.
        std::wstring text = c.text;
        EXPECT_EQ(run.HasRatingCode(text), c.result == 1);
        EXPECT_EQ(run.ExpandRatingCode(text), c.result);
        EXPECT_EQ(text, c.expected);
    }
}

// --- Accessories ---

TEST_F(JSReferences, AccessoryKindsGiveTheirReferences)
{
    // Each kind has its own way of grouping ratings, so a Calibre cannot be carried from one line
    // to the next: at 63 the support is a 1000 part, while at 25 the riser guide is a 250 part and
    // the small support keeps 25. An empty expected text means that the run has no part of that
    // kind, as for a riser guide when the riser stands on springs.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* riserFix;
        int kind;
        std::wstring expected;
    } cases[] = {
        {"support of 40", L"JSA", L"40", nullptr, 0, L"JSA400ZS4"},
        {"support of 63", L"JSA", L"63", nullptr, 0, L"JSA1000ZS4"},
        {"small support of 25", L"Jsa", L"25", nullptr, 0, L"JSA25ZS1"},
        {"small support of 40", L"Jsa", L"40", nullptr, 0, L"JSA50ZS3"},
        {"riser support", L"JSA", L"40", nullptr, 1, L"JSA1000ZV1"},
        {"riser support on springs", L"JSA", L"40", L"SPRINGS", 1, L"JSB1000ZV3"},
        {"riser guide on springs: none", L"JSA", L"40", L"SPRINGS", 2, L""},
        {"riser guide of 25", L"JSA", L"25", nullptr, 2, L"JSA250ZV2"},
        {"small riser support", L"Jsa", L"40", nullptr, 1, L"JS01000ZV3"},
        {"end kit", L"JSA", L"25", nullptr, 10, L"JSA250ZJ4"},
        {"small end kit", L"Jsa", L"25", nullptr, 10, L"JSB25YA4"},
        {"feed kit of 63", L"JSA", L"63", nullptr, 11, L"JSA1000AF1"},
        {"small feed kit: none", L"Jsa", L"63", nullptr, 11, L""},
        {"SPK kit", L"JSA", L"40", nullptr, 12, L"JSB400ZB2"},
        {"SPK kit of 63", L"JSA", L"63", nullptr, 12, L"JSB1000ZB2"},
        {"kind 20", L"JSA", L"40", nullptr, 20, L"JFBCA81200"},
        {"kind 21", L"JSA", L"40", nullptr, 21, L"JSB1000ZV2"},
        {"small kind 21", L"Jsa", L"40", nullptr, 21, L"JSA80ZM52"},
        {"kind 30", L"JSA", L"25", nullptr, 30, L"JSA250ABCB4"},
        {"kind 31", L"JSA", L"40", nullptr, 31, L"JSB1000EZ1"},
        {"kind 33", L"JSA", L"40", nullptr, 33, L"JSB1000EZ3"},
        {"small kind 31", L"Jsa", L"40", nullptr, 31, L"JSB99EZ1"},
        {"small kind 33", L"Jsa", L"40", nullptr, 33, L"JSB99EZ3"},
        {"kind 99", L"JSA", L"40", nullptr, 99, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog, c.calibre);
        if (c.riserFix)
            run.SetProp(L"RISERFIX", c.riserFix);
        const std::wstring reference = run.GetPartReference(c.kind);
        EXPECT_EQ(qlm::TrimRight(reference), c.expected);
        // A kind without a part gives an empty text, not a blank one, so the width rule holds only
        // for references that exist.
        if (!reference.empty()) {
            EXPECT_EQ(reference.size(), 22u);
        }
    }
}

TEST_F(JSReferences, TheUkRiserSettingKeepsTheRiserGuide)
{
    // The setting overrides RISERFIX. With springs alone, kind 1 would be JSB1000ZV3 and kind 2
    // would be empty; with the setting, kind 1 is the ordinary riser support again and kind 2 is
    // JSA400ZV2, which also differs from the JSA250ZV2 that a run of 25 gives without springs.
    m_app.WriteSetting(L"Design", L"RiserUK", L"1");
    CRunJS& run = NewRun(L"JSA", L"25");
    run.SetProp(L"RISERFIX", L"SPRINGS");
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(1)), L"JSA1000ZV1");
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(2)), L"JSA400ZV2");
}

// --- Straight variants ---

TEST_F(JSReferences, StraightVariantsFollowTheLengthAndRating)
{
    // A reference such as JSA400ET430 reads as range, current, letters, neutral and length in
    // hundreds of millimetres, so 30 has to agree with a length of 3000; a length of 4000 with the
    // same text gives nothing. The variant asked for changes the letters, and for some variants
    // the current and a suffix too: variant 3 turns 160ET into 250EV. With neutral 3 the variants
    // 1 and 2 change places. An empty result means that the straight has no such variant.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int length;
        std::wstring reference;
        int variant;
        std::wstring expected;
    } cases[] = {
        {"JSA 80, 3000, variant 2", L"JSA", L"80", L"4", 3000, L"JSA800ET430", 2, L"JSA800ED43010"},
        {"JSA 40, 5000, variant 1", L"JSA", L"40", L"4", 5000, L"JSA400ET450", 1, L"JSA400ED45010"},
        {"JSA 40, 3000, variant 1", L"JSA", L"40", L"4", 3000, L"JSA400ET430", 1, L"JSA400ED4306"},
        {"JSA 40, neutral 3, variant 1 becomes 2", L"JSA", L"40", L"3", 5000, L"JSA400ET350", 1, L"JSA400ED35020"},
        {"JSA 63, neutral 3, variant 2 becomes 1", L"JSA", L"63", L"3", 3000, L"JSA630ET330", 2, L"JSA630ED3306"},
        {"JSA 99, 3000, variant 2", L"JSA", L"99", L"4", 3000, L"JSA1000ET430", 2, L"JSA1000ED4307"},
        {"JSA 40, 2000, variant 1", L"JSA", L"40", L"4", 2000, L"JSA400ET420", 1, L"JSA400ED4208"},
        {"JSA 63, 1500, variant 1", L"JSA", L"63", L"4", 1500, L"JSA630ET415", 1, L"JSA630ED4154"},
        {"JSA 16, 2000, variant 3", L"JSA", L"16", L"4", 2000, L"JSA160ET420", 3, L"JSA250EV4203"},
        {"JSA 25, 3000, variant 0", L"JSA", L"25", L"4", 3000, L"JSA250ED4306", 0, L"JSA400ET430"},
        {"JSA 50, 3000, variant 4", L"JSA", L"50", L"4", 3000, L"JSA500ET430", 4, L"JSC630TR430"},
        {"JSA, variant 0 under 3000", L"JSA", L"40", L"4", 2000, L"JSA400ED4208", 0, L""},
        {"JSC variant 1 of 5000", L"JSC", L"40", L"4", 5000, L"JSC400ET450", 1, L""},
        {"JSC variant 0 of 5000", L"JSC", L"40", L"4", 5000, L"JSC400ED450", 0, L""},
        {"variant 3 of 5000", L"JSA", L"40", L"4", 5000, L"JSA400ET450", 3, L""},
        {"Jsa variant 4", L"Jsa", L"25", L"4", 3000, L"JSA25ET430", 4, L""},
        {"Jsc variant 4", L"Jsc", L"25", L"4", 3000, L"JSC25ET430", 4, L""},
        {"Jsa 25, 3000, variant 1", L"Jsa", L"25", L"4", 3000, L"JSA25ET430", 1, L"JSA25EL430"},
        {"Jsa 40, 3000, variant 2", L"Jsa", L"40", L"4", 3000, L"JSA50ET430", 2, L"JSA40EL430"},
        {"Jsc variant 2", L"Jsc", L"40", L"4", 3000, L"JSC50ET430", 2, L""},
        {"length code disagrees", L"JSA", L"40", L"4", 4000, L"JSA400ET430", 1, L""},
        {"no straight code", L"JSA", L"40", L"4", 3000, L"JSA400DL430", 1, L""},
        {"variant 5", L"JSA", L"40", L"4", 3000, L"JSA400ET430", 5, L""},
        {"short reference", L"JSA", L"40", L"4", 3000, L"JSA", 1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog, c.calibre, c.neutral);
        CDev& start = Start(run);
        CDev& straight = Hang(start, CDev::typeStraight, 0, c.length);
        // The element must start in another variant than the one asked for, because asking for its
        // own variant returns its reference untouched and would bypass the rules under test.
        SetVariant(straight, c.variant == 0 ? 1 : 0);
        straight.m_strRef = c.reference;
        EXPECT_EQ(run.GetRefVariant(straight, c.variant), c.expected);
    }
}

TEST_F(JSReferences, TheElementsOwnVariantGivesItsOwnReference)
{
    // The length 1234 and a text that is no reference would both fail the variant rules, so
    // getting the text back shows that the element's own variant is answered before anything is
    // parsed.
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& straight = Hang(Start(run), CDev::typeStraight, 0, 1234);
    straight.m_strRef = L"anything";
    EXPECT_EQ(run.GetRefVariant(straight, 0), L"anything");
}

// --- Buffers ---

TEST_F(JSReferences, CleanReferenceSqueezesNullsAndPads)
{
    CRunJS& run = NewRun();
    // The explicit count keeps the embedded nulls, which would otherwise end the text. The literal
    // is split before 40 because \0 followed by 40 in one literal would be read as the single
    // octal escape \040.
    std::wstring buffer(L"JSA\0\0" L"40", 7);
    // The buffer is 46 long and comes back as 45: the two inner nulls are squeezed out, so 40
    // moves up behind JSA, and the trailing nulls turn into blanks.
    buffer.resize(46, L'\0');
    run.CleanReference(buffer);
    EXPECT_EQ(buffer, L"JSA40" + std::wstring(40, L' '));

    // Of these 31 characters only the first 23 survive, up to "pa"; blanks then fill the text to
    // the same 45 characters.
    std::wstring full(L"JSA400ET450 trailing parameters");
    run.CleanReference(full);
    EXPECT_EQ(full.size(), 45u);
    EXPECT_EQ(qlm::TrimRight(full), L"JSA400ET450 trailing pa");
}

TEST_F(JSReferences, ToPatternMarksTheNullsAndKeepsTwentyTwoCharacters)
{
    CRunJS& run = NewRun();
    // Eight characters plus fifteen X make 23, one more than a pattern holds, so the expected text
    // ends after fourteen X. The nulls at index 3 and 4 become question marks.
    std::wstring buffer(L"JSA\0\0ET4", 8);
    buffer.resize(23, L'X');
    EXPECT_EQ(run.ToPattern(buffer), L"JSA??ET4XXXXXXXXXXXXXX");
    // Positions beyond the end of a short text count as open too: two letters are followed by
    // twenty question marks.
    EXPECT_EQ(run.ToPattern(L"JS"), L"JS????????????????????");
}

// --- Prices ---

TEST_F(JSReferences, PriceFormulasTakeTheRatingGroup)
{
    {
        SCOPED_TRACE("two references of the prefix, one never rewritten");
        CRunJS& run = NewRun(L"JSA", L"40");
        const auto formula = run.GetPriceFormula(L"JS feed unit at the side");
        // The optional is asserted before it is read, because dereferencing an empty one is
        // undefined behaviour.
        ASSERT_TRUE(formula.has_value());
        // Calibre 40 belongs to the price group 50, so two of the references are written with 50,
        // while the third keeps its 10.
        EXPECT_EQ(*formula, L"JSA50AL4 JSA50ZJ4 JSA10AB4");
    }
    {
        SCOPED_TRACE("a cable box of rating 25 ends in 42");
        CRunJS& run = NewRun(L"JSA", L"25");
        // The start of subtype 2 carries the same reference as the one being priced, and it has to
        // be in the run before the formula is asked for.
        Start(run, 2).m_strRef = L"JS feed unit with cable box";
        const auto formula = run.GetPriceFormula(L"JS feed unit with cable box");
        ASSERT_TRUE(formula.has_value());
        EXPECT_EQ(*formula, L"JSA25AB42");
    }
    {
        SCOPED_TRACE("a cable box of rating 63 gets 52");
        CRunJS& run = NewRun(L"JSA", L"63");
        Start(run, 2).m_strRef = L"JS feed unit with cable box";
        const auto formula = run.GetPriceFormula(L"JS feed unit with cable box");
        ASSERT_TRUE(formula.has_value());
        EXPECT_EQ(*formula, L"JSA80AB452");
    }
    CRunJS& run = NewRun(L"JSA", L"40");
    EXPECT_FALSE(run.GetPriceFormula(L"no such reference").has_value());
}

// --- Split rows ---

TEST_F(JSReferences, CapitalSplitRowsAreCorrectedOnACopy)
{
    // The corrections replace whole numbers in the leg texts: 695 and 745 become 750, but 1695
    // must not turn into 1750. An M at index 9 of the key marks a made-to-measure part, where 250
    // becomes 200 in the first leg only, so 200-750 stands beside an unchanged 250-750. The key
    // JSA40ET4 has no form letter and keeps its 1995.
    const struct {
        const char* name;
        const wchar_t* catalog;
        std::wstring key;
        std::wstring leg1;
        std::wstring leg2;
        std::wstring leg3;
    } cases[] = {
        {"elbow of 695", L"JSA", L"JSA40DLC4A", L"750", L"750", L""},
        {"1695 is another number", L"JSA", L"JSA40DLC4B", L"1695", L"1695", L""},
        {"elbow of 745", L"JSA", L"JSA40DLE4A", L"750", L"750", L""},
        {"M at 9: 250 becomes 200 in LEG1", L"JSA", L"JSA40DLC4M", L"200-750", L"250-750", L"250"},
        {"made-to-measure elbow: M at 9", L"JSA", L"JSA40DL4AM", L"200", L"250", L""},
        {"straight of form AF", L"JSA", L"JSA40ET4AF", L"400-1500", L"400", L""},
        {"straight of form A", L"JSA", L"JSA40ET4A", L"500-1900", L"0", L""},
        {"short pattern unchanged", L"JSA", L"JSA40ET4", L"500-1995", L"0", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog);
        std::wstring key = c.key;
        // The key is brought to the full 22 characters of a reference, so that short and long
        // patterns are looked up in the same form.
        key.resize(22, L' ');
        const CSplitRow row = run.FindSplitRow(key);
        // A row with an empty part reference is the answer for a key that was not found, so the
        // legs are compared only after this.
        ASSERT_FALSE(row.m_strPartRef.empty());
        EXPECT_EQ(row.m_strLeg[0], c.leg1);
        EXPECT_EQ(row.m_strLeg[1], c.leg2);
        EXPECT_EQ(row.m_strLeg[2], c.leg3);
        const CSplitRow* shared = run.LookUpSplitRow(key);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->m_strLeg, row.m_strLeg) << "the look-up without a copy answers the same row";
    }
    CRunJS& run = NewRun(L"JSA");
    std::wstring key = L"JSA40DLC4A";
    key.resize(22, L' ');
    // Asking for the corrected row first means that a correction written into the table itself
    // would already show in the check of the raw row below.
    EXPECT_EQ(run.FindSplitRow(key).m_strLeg[0], L"750");
    const auto& rows = run.GetRangeTables()->m_arrSplitRows;
    // The raw row is found by its stored text, in which question marks stand for the third letter
    // and the rating.
    const auto shared = std::find_if(rows.begin(), rows.end(),
                                     [](const CSplitRow& r) { return qlm::StartsWith(r.m_strPartRef, L"JS???DLC4A"); });
    ASSERT_NE(shared, rows.end());
    EXPECT_EQ(shared->m_strLeg[0], L"695");
}

TEST_F(JSReferences, MadeToMeasureParametersComeFromTheSplitRow)
{
    // The lower-case values come from the legs of the split row after its correction, so a
    // standard DLC4A elbow gives 750 and not the 695 of the table. Parameters already behind the
    // reference are appended unchanged: DL4AM has the legs 200 and 250, so A=300 comes third.
    // Texts that are too short, of another range, or without a part before the equals sign give an
    // empty result.
    const struct {
        const char* name;
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {"old parameters follow", L"JSA400DL4AM A=300", L"a=200,b=250,A=300"},
        {"standard elbow", L"JSA400DLC4A", L"a=750,b=750"},
        {"four-digit current", L"JSA1000ED4306", L"a=3000"},
        {"made-to-measure range", L"JSA400DLC40", L""},
        {"straight of 3000", L"JSA400ET430", L"a=3000"},
        {"too short", L"JSA400ET", L""},
        {"other range", L"JTA400ET430", L""},
        {"parameter without number", L"JSA400DL4AM x=a", L"a=200,b=250,x=a"},
        {"a lone equals sign", L"=", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA");
        EXPECT_EQ(run.GetMadeToMeasureParams(c.reference), c.expected);
    }
}

// --- Mounting side ---

TEST_F(JSReferences, TheMountPropertyDecidesUnlessIgnored)
{
    // This straight has the default side 1, as the case without a property shows. L and R name a
    // side by their first letter, X turns the default to 0, and mode -1 skips the property, so R
    // still gives 1.
    const struct {
        const char* name;
        const wchar_t* mount;
        int mode;
        int expected;
    } cases[] = {
        {"L", L"L", 0, 1},       {"R", L"R", 0, 0},       {"Left word", L"LEFT", 0, 1},
        {"X: the other side", L"X", 0, 0}, {"ignored", L"R", -1, 1}, {"none", nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& straight = Hang(Start(run), CDev::typeStraight, 0, 1000);
        if (c.mount)
            straight.SetProp(L"MOUNT", c.mount);
        // The side is asked through the pointer form of CRunJS and then through the reference form
        // of CRun; both have to follow the same JS rule, or pages and references would disagree
        // about an element.
        EXPECT_EQ(run.GetMountSide(&straight, c.mode), c.expected);
        // The element pages ask through the run's base.
        const CRun& base = run;
        EXPECT_EQ(base.GetMountSide(straight, c.mode), c.expected);
    }
}

TEST_F(JSReferences, TheDefaultSideIsCachedInTheRunFlags)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& start = Start(run);
    CDev& straight = Hang(start, CDev::typeStraight, 0, 1000);
    EXPECT_EQ(run.GetMountSide(nullptr, 0), 1);
    // Two flag bits hold the cache: side 1 leaves 0x40 and side 0 leaves 0xC0, so 0x40 is present
    // once a side is known and 0x80 tells which one.
    EXPECT_EQ(run.m_nFlags & 0xC0u, 0x40u);
    // Moving the entry port changes what a new calculation would give, but does not drop the
    // cached side; code that changes the start has to ask with a mode above 0 to see the effect.
    start.m_nEntryPort = 2;
    EXPECT_EQ(run.GetMountSide(&straight, 0), 1) << "the cached side stays";
    EXPECT_EQ(run.GetMountSide(&straight, 1), 0) << "a mode above 0 computes it again";
    EXPECT_EQ(run.m_nFlags & 0xC0u, 0xC0u);
    EXPECT_EQ(run.GetMountSide(nullptr, 0), 0);
    // A MOUNT text that is neither L nor R turns the default side, and as the cached side is now 0
    // the answer is 1.
    straight.SetProp(L"MOUNT", L"?");
    EXPECT_EQ(run.GetMountSide(&straight, 0), 1);
}

TEST_F(JSReferences, SpecialSides)
{
    {
        SCOPED_TRACE("Jsa cable box of 10: side 2");
        CRunJS& run = NewRun(L"Jsa", L"10");
        EXPECT_EQ(run.GetMountSide(&Start(run, 2), 0), 2);
    }
    {
        SCOPED_TRACE("Jsc cable box of 10: a plain side");
        CRunJS& run = NewRun(L"Jsc", L"10");
        CDev& start = Start(run, 2);
        EXPECT_EQ(run.GetMountSide(&start, 0), 0) << "a loose start turns the side";
        // The straight goes to the start's entry port, not to the default port 4 of Hang, because
        // the start counts as loose until something is connected there.
        Hang(start, CDev::typeStraight, 0, 1000, start.m_nEntryPort);
        EXPECT_EQ(run.GetMountSide(&start, 0), 1);
    }
    {
        SCOPED_TRACE("a joint of riser variant");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& joint = Hang(Start(run), CDev::typeJoint, 0, 1000);
        // The variant sits in the bits from 8 upwards, so 0x300 is variant 3 and gives side 0,
        // while 0x200 is variant 2 and keeps the default side 1.
        joint.m_nBaseCode = 0x300;
        EXPECT_EQ(run.GetMountSide(&joint, 0), 0);
        joint.m_nBaseCode = 0x200;
        EXPECT_EQ(run.GetMountSide(&joint, 0), 1);
    }
}

// --- SPK joints ---

TEST_F(JSReferences, JointsNeedTheSpkKitOnlyInJsaRuns)
{
    // SPK 1 asks for the kit at a joint with a length, SPK 2 only when the next element has SPK
    // set as well. Zero, a text that is no number, a joint of length 0 and the other catalogue
    // codes give 0.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* spk;
        const wchar_t* nextSpk;
        int jointLength;
        int expected;
    } cases[] = {
        {"SPK 1", L"JSA", L"1", nullptr, 1000, 1},
        {"SPK 2, next without", L"JSA", L"2", nullptr, 1000, 0},
        {"SPK 2, next with", L"JSA", L"2", L"1", 1000, 1},
        {"SPK 0", L"JSA", L"0", nullptr, 1000, 0},
        {"SPK not a number", L"JSA", L"yes", nullptr, 1000, 0},
        {"joint without length", L"JSA", L"1", nullptr, 0, 0},
        {"JSC", L"JSC", L"1", nullptr, 1000, 0},
        {"Jsa", L"Jsa", L"1", nullptr, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog, L"40");
        // The property of the run applies to the joint, while the next element needs its own,
        // which is set below only where the case has one.
        run.SetProp(L"SPK", c.spk);
        CDev& joint = Hang(Start(run), CDev::typeJoint, 0, c.jointLength);
        CDev& next = Hang(joint, CDev::typeStraight, 0, 2000);
        if (c.nextSpk)
            next.SetProp(L"SPK", c.nextSpk);
        EXPECT_EQ(run.JointNeedsSpk(joint), c.expected);
    }
}

TEST_F(JSReferences, TheSpkWalkPassesPlacedJointsAndEndsAtTheRunsEnd)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    run.SetProp(L"SPK", L"2");
    CDev& joint = Hang(Start(run), CDev::typeJoint, 0, 1000);
    // The second joint has no length and lies between the first joint and the straight, so the
    // walk has to go past it to reach the element whose SPK decides.
    CDev& second = Hang(joint, CDev::typeJoint, 0, 0);
    CDev& last = Hang(second, CDev::typeStraight, 0, 0);
    last.SetProp(L"SPK", L"1");
    EXPECT_EQ(run.JointNeedsSpk(joint), 0) << "no length after the joint";
    // Only m_nLength is changed and the drawn length stays 0, so the walk goes by m_nLength.
    last.m_nLength = 500;
    EXPECT_EQ(run.JointNeedsSpk(joint), 1);
    second.m_nPlaced = 0;
    EXPECT_EQ(run.JointNeedsSpk(joint), 0) << "an unplaced joint stops the walk without SPK";
}

} // namespace
