// JR part references on the sample catalogue: accessory kinds, the
// catalogue form with amperes, next sizes and the neutral parameter, element
// references; then made-to-measure parameters, joined lengths, straight
// variants, masses from the sample article table and the element pages.

#include "JRRunFixture.h"

#include "services/CDbfField.h"
#include "services/DbfOpen.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "document/CPageEntry.h"
#include "runs/RunSeams.h"
#include "support/TestFolders.h"

namespace {

using namespace qlm::test;

// Runs CRunJR's reference functions over tables of inputs and compares the exact text, lengths,
// masses and page orders that come back. The fixture makes each run from a catalogue code, a
// Calibre and a neutral, and those decide the letters, amperes and label of its references.
// Element templates carry a two-digit rating, which NormalizeRating turns into four digits of
// amperes. The parameter, joined-length and mass checks start from that longer form. The mass
// check also needs a calculated run and the opened article table, and the page check depends on
// the shared device selection.
class JRReferences : public JRRunFixture {};

// --- Accessory references ---

TEST_F(JRReferences, AccessoryKindsGiveTheirReferences)
{
    // Texts are compared whole, so trailing blanks count. Kinds 10 and 12 put the neutral label
    // right after 24 characters, the covers 11, 14 and 80 are padded to the same 24 without a
    // label, and the fixed parts fill 22. A kind that does not exist gives an empty string, not a
    // blank template.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        int height; // 0: the sample's housing
        int kind;
        std::wstring expected;
    } cases[] = {
        // 1200 A of variant A is 1250 A; the label of neutral option 4.
        {"joint block, JRA 12", L"JRA", L"12", 0, 10, Padded(L"JRA1250YA4", 24) + L"n=3P+N"},
        {"next-size joint block", L"JRA", L"12", 0, 12, Padded(L"JRA1600YA4", 24) + L"n=3P+N"},
        {"JRC 12 stays 1200 A", L"JRC", L"12", 0, 10, Padded(L"JRC1200YA4", 24) + L"n=3P+N"},
        {"joint cover: housing height and width", L"JRA", L"16", 0, 11, Padded(L"JRB0190EM10", 24)},
        {"next-size cover", L"JRA", L"12", 0, 14, Padded(L"JRB0190EM10", 24)},
        {"fire-barrier cover", L"JRA", L"16", 0, 80, Padded(L"JRB0190CF10", 24)},
        {"fixed part 15", L"JRA", L"16", 0, 15, Padded(L"JRB0000RH1")},
        {"fixed part 17", L"JRA", L"16", 0, 17, Padded(L"JRB0000DA1")},
        {"cover 23 at height 230", L"JRA", L"25", 0, 23, Padded(L"JRB0020CR3")},
        {"cover 23 at height 130", L"JRA", L"12", 0, 23, Padded(L"JRB0010CR3")},
        {"cover 23 at height 380", L"JRA", L"16", 380, 23, Padded(L"JRB0030CR3")},
        {"long cover 33", L"JRA", L"16", 0, 33, Padded(L"JRB0020CR3SP")},
        {"fixing 45", L"JRA", L"16", 0, 45, Padded(L"JRB0080YB112")},
        {"fixing 46", L"JRA", L"16", 0, 46, Padded(L"JRB0100YB112")},
        {"fixing 47", L"JRA", L"16", 0, 47, Padded(L"JRB0120YB112")},
        {"fixing 41", L"JRA", L"16", 0, 41, Padded(L"JRB0040YB112")},
        {"flexible bars 222", L"JRA", L"16", 0, 222, Padded(L"JRB0080YC205T")},
        {"flexible bars 341", L"JRA", L"16", 0, 341, Padded(L"JRB0120YC305B")},
        {"flexible bars 113", L"JRA", L"16", 0, 113, Padded(L"JRB0060YC110S")},
        {"no such kind", L"JRA", L"16", 0, 99, L""},
        {"no such kind 344", L"JRA", L"16", 0, 344, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case: a height set for one case lives in that run's own copy of the
        // tables and cannot reach the next case.
        CRunJR& run = NewRun(c.catalog, c.calibre);
        if (c.height != 0)
            SetHousingHeight(run, c.height);
        EXPECT_EQ(run.GetPartReference(c.kind), c.expected);
    }
}

TEST_F(JRReferences, TheCatalogueFormTakesAmperesAndTheNextSize)
{
    // With nextSize 1 the rating moves up one step of its own catalogue: 10 gives 1250 for JRA but
    // 1350 for JRC, and 63 stays at 6300. With 0 the two digits are multiplied by 100 (99 gives
    // 9900), except that JRC 13 becomes 1350. The result is 1 when the text was rewritten and 0
    // when it was left as it was, so a reference already in amperes does not get a second label.
    const struct {
        const wchar_t* catalog;
        std::wstring reference;
        int nextSize;
        int result;
        std::wstring expected;
    } cases[] = {
        {L"JRA", L"JRA10ET430", 1, 1, L"JRA1250ET430n=3P+N"},
        {L"JRC", L"JRC10ET430", 1, 1, L"JRC1350ET430n=3P+N"},
        {L"JRA", L"JRA63ET430", 1, 1, L"JRA6300ET430n=3P+N"},
        {L"JRA", L"JRA08ET430", 1, 1, L"JRA1000ET430n=3P+N"},
        {L"JRC", L"JRC13ET430", 0, 1, L"JRC1350ET430n=3P+N"},
        // Always four digits of amperes, the leading zero too.
        {L"JRA", L"JRA08ET430", 0, 1, L"JRA0800ET430n=3P+N"},
        {L"JRA", L"JRA99ET430", 0, 1, L"JRA9900ET430n=3P+N"},
        // The neutral parameter goes before the first parameter, the group
        // suffix stays last.
        {L"JRA", L"JRA16LP4C  x=500,y=600 \nGroup=2", 0, 1, L"JRA1600LP4C  n=3P+N,x=500,y=600 \nGroup=2"},
        // Without a parameter of its own, the neutral parameter still comes
        // before the group suffix.
        {L"JRA", L"JRA16ET430 \nGroup=3", 0, 1, L"JRA1600ET430n=3P+N \nGroup=3"},
        // Left alone: too short, another range letter, already in amperes,
        // an accessory without its marks.
        {L"JRA", L"JRA1", 0, 0, L"JRA1"},
        {L"JRA", L"JRX16ET4", 0, 0, L"JRX16ET4"},
        {L"JRA", L"JRA1600ET430", 0, 0, L"JRA1600ET430"},
        {L"JRA", L"JRB16EM10", 0, 0, L"JRB16EM10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        CRunJR& run = NewRun(c.catalog, L"16");
        // NormalizeRating edits its argument in place, so it works on a copy of the constant case.
        std::wstring reference = c.reference;
        EXPECT_EQ(run.NormalizeRating(reference, c.nextSize), c.result);
        EXPECT_EQ(reference, c.expected);
    }
}

TEST_F(JRReferences, EachRunGetsTheLabelOfItsOwnNeutral)
{
    // Two runs served one after the other never take each other's label,
    // whatever their table set.
    CRunJR& jra = NewRun(L"JRA", L"16", L"4");
    CRunJR& jrc = NewRun(L"JRC", L"16", L"4PE");
    CRunJR& five = NewRun(L"JRA", L"16", L"5");
    // A neutral without a label: the rating is still written in amperes, but no neutral parameter
    // follows it.
    CRunJR& unknown = NewRun(L"JRA", L"16", L"7");
    // The second round asks each run again after the other three were served, so a label
    // remembered from another run would show up here.
    for (int round = 0; round < 2; ++round) {
        // The strings are built anew in each round. NormalizeRating leaves a reference with
        // four-digit amperes alone, so strings kept from the first round would pass the second one
        // without testing anything.
        std::wstring a = L"JRA16ET430";
        std::wstring c = L"JRC16ET430";
        std::wstring f = L"JRA16ET530";
        std::wstring u = L"JRA16ET730";
        jra.NormalizeRating(a, 0);
        jrc.NormalizeRating(c, 0);
        five.NormalizeRating(f, 0);
        unknown.NormalizeRating(u, 0);
        EXPECT_EQ(a, L"JRA1600ET430n=3P+N");
        EXPECT_EQ(c, L"JRC1600ET430n=3P+N+PE");
        EXPECT_EQ(f, L"JRA1600ET530n=3P+N+PE(5bars)");
        EXPECT_EQ(u, L"JRA1600ET730");
    }
}

// --- Element references ---

TEST_F(JRReferences, ElementsBuildTheirTemplates)
{
    // A null entrax leaves the property unset, which is a different input from an empty value. An
    // elbow fills only the prefix and the neutral digit and leaves blanks between them, and a
    // subtype without a row gives a row of Z instead of an empty text.
    const struct {
        const char* name;
        int type;
        int subtype;
        int form;
        const wchar_t* entrax;
        std::wstring expected;
    } cases[] = {
        {"plain end piece", 0, 0, 0, nullptr, L"JRA16EK4"},
        {"end unit of form 2", 0, 2, 2, L"100/100", L"JRA16ER43"},
        {"end unit of form 1 without centre distances", 0, 2, 1, nullptr, L"JRA16ER41"},
        {"end unit of form 3", 0, 2, 3, L"100", L"JRA16ER47"},
        {"side unit of form 1", 0, 3, 1, nullptr, L"JRA16EL44"},
        {"centre unit of form 2", 0, 6, 2, nullptr, L"JRA16ER43"},
        {"straight", 1, 0, 0, nullptr, L"JRA16ET4"},
        {"elbow keeps the prefix", 2, 0, 0, nullptr, L"JRA16  4"},
        {"fire barrier", 7, 1, 0, nullptr, L"JRA16ET4CF"},
        {"no row", 8, 99, 0, nullptr, L"ZZZZZZZZZZZZZZZZ"},
    };
    CRunJR& run = NewRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDev element;
        element.m_pRun = &run;
        element.m_nType = c.type;
        // The code packs the subtype into the low bits and the form from bit 20 up: subtype 2 with
        // form 2 is 0x200002.
        element.m_nCode = static_cast<std::uint32_t>(c.subtype) | (static_cast<std::uint32_t>(c.form) << 20);
        if (c.entrax)
            element.SetProp(L"ENTRAX", c.entrax);
        // The builder writes into a template the caller supplies, so it starts from 22 blanks, and
        // the expected text is padded to the same length.
        std::wstring reference = Padded(L"");
        run.BuildElementReference(element, reference);
        EXPECT_EQ(reference, Padded(c.expected));
    }
}

// The basis a pass reads once builds what the run builds reading itself,
// whatever the run's neutral and the text already in the reference.
TEST_F(JRReferences, ABasisBuildsWhatTheRunBuilds)
{
    // The last two runs have an empty neutral and an empty Calibre, so the basis must also agree
    // with the run where a property gives it nothing to use.
    const struct {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
    } runs[] = {{L"JRA", L"16", L"4"}, {L"JRC", L"25", L"4PE"}, {L"JRA", L"16", L""}, {L"JRA", L"", L"5"}};
    const std::pair<int, int> kinds[] = {{0, 0},  {0, 2},  {0, 3},  {0, 6},  {0, 7},
                                         {0, 102}, {1, 0},  {2, 0},  {7, 1},  {8, 7},
                                         {8, 13}, {8, 15}, {8, 99}, {CDev::typeJoint, 0}};
    // Besides a blank template, these hold a character where the neutral digit goes (index 7), two
    // where the Calibre digits go (3 and 4), a text shorter than a template and one longer than
    // 22.
    const std::wstring buffers[] = {Padded(L""), Padded(L"       X"), Padded(L"   40"), L"JR", Padded(L"", 30)};
    for (const auto& r : runs) {
        CRunJR& run = NewRun(r.catalog, r.calibre, r.neutral);
        // Read once before the loops. It stays usable for all the elements below because the run's
        // catalogue, Calibre and neutral do not change in between.
        const CRunJR::ReferenceBasis basis = run.GetReferenceBasis();
        for (const auto& [type, subtype] : kinds) {
            CDev element;
            element.m_pRun = &run;
            element.m_nType = type;
            element.m_nCode = static_cast<std::uint32_t>(subtype) | (2u << 20);
            for (const std::wstring& buffer : buffers) {
                SCOPED_TRACE(qlm::Narrow(std::wstring(r.catalog) + L"/" + r.calibre + L"/" + r.neutral + L" " +
                                         std::to_wstring(type) + L"." + std::to_wstring(subtype) + L" [" + buffer +
                                         L"]"));
                // Two equal copies, one for each way of building. The test only asks that both
                // ways agree; the expected texts themselves are checked in the test above.
                std::wstring read = buffer;
                std::wstring given = buffer;
                run.BuildElementReference(element, read);
                run.BuildElementReference(element, given, &basis);
                EXPECT_EQ(given, read);
            }
        }
        // A plain reference, one with a group suffix and one with parameters. Each is tried on
        // every run, also where its range letter is not that of the run's catalogue.
        for (const wchar_t* reference : {L"JRA16ET430", L"JRC16ET430 \nGroup=2", L"JRA16LP4B x=400,y=500"}) {
            std::wstring read = reference;
            std::wstring given = reference;
            EXPECT_EQ(run.NormalizeRating(given, 0, &basis), run.NormalizeRating(read, 0));
            EXPECT_EQ(given, read);
        }
    }
}

// --- Parameters, joined lengths and variants ---

TEST_F(JRReferences, MadeToMeasurePartsTakeTheirSplitRowsLengths)
{
    CRunJR& run = NewRun(L"JRA", L"16", L"4");
    // Patterns carry the two-digit Calibre, while the references below ask with four digits. The
    // rows go in front of the sample's own split rows. A leg written as a pair gives a length when
    // both values are equal (1000-1000 gives x=1000); the unequal pairs 400-500 and 200-300 leave
    // the whole result empty.
    AddSplitRows(run, {{L"JRA16LP4D", L"1000-1000", L"500-500"},
                       {L"JRA16TD4D", L"1000", L"500"},
                       {L"JRA16ZP4D", L"1000", L"500", L"200"},
                       {L"JRA16ZC4D", L"1000", L"500", L"200-300"},
                       {L"JRA16LP4E", L"1000", L"400-500"},
                       {L"JRA16ER41", L"900"},
                       {L"JRA16EL59", L"700"},
                       {L"JRA16ER31", L"800"}});
    // For connection-unit elbows, z is the first leg and the letters from p on are the bar
    // spacings, one fewer than the digit after ER or EL: ER31 gives p and q, ER41 p to r, EL59 p
    // to s. That digit counts, not the run's neutral, which is 4 throughout.
    const struct {
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {L"JRA1600LP4D", L"x=1000,y=500"},
        {L"JRA1600LP4D          n=3P+N", L"n=3P+N,x=1000,y=500"},
        {L"JRA1600LP4D          n=3P+N,w=45", L"n=3P+N,x=1000,y=500,w=45"},
        {L"JRA1600LP4D          w=45", L"x=1000,y=500,w=45"},
        // Without a third leg only elbow forms keep their lengths.
        {L"JRA1600TD4D", L""},
        {L"JRA1600ZP4D", L"x=1000,y=500,z=200"},
        {L"JRA1600ZC4D", L""},
        {L"JRA1600LP4E", L""},
        // Elbows of connection units: the bar lengths and the flat bar
        // width of the rating (1600 A of variant A counts as 18: 160).
        {L"JRA1600ER41", L"z=900,p=115,q=115,r=115,u=150,v=160"},
        {L"JRA1600EL59", L"z=700,p=100,q=100,r=100,s=100,u=70,v=160"},
        {L"JRA1600ER31", L"z=800,p=115,q=115,u=150,v=160"},
        {L"JRA1600XX99", L""},
        {L"JRA16", L""},
        {L"JTA1600LP4D", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(run.GetMadeToMeasureParams(c.reference), c.expected);
    }
}

// The length is the sum of x and the parameters after it: 1000 + 100 + 115 + 150 = 1365. Zero
// means a joined reference without a usable x, and -1 means that the text is not a joined
// reference at all, so callers must keep the two apart.
TEST_F(JRReferences, JoinedReferencesGiveTheirLength)
{
    const struct {
        std::wstring reference;
        int length;
    } cases[] = {
        {L"JRA1600ET430-JRAET4 x=3000,y=1000", 4000},
        {L"JRA1600ET430-JRAET4 x=3000,y=1000,z=250", 4250},
        {L"JRA1600ET430-JRAER1 x=1000,p=100,q=115,u=150", 1365},
        {L"JRA1600ET430-JRAEL1 x=1000,p=100", 1100},
        {L"JRA1600ET430-JRAET4 y=1000", 0},
        {L"JRA1600ET430-JRAET4", 0},
        {L"JRA1600ET430 x=3000", -1},
        {L"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(JoinedRefLengthJR(c.reference), c.length);
        // The general function of CRun must give the same answer as the JR one, including -1 for
        // an empty text.
        EXPECT_EQ(CRun::JoinedRefLength(c.reference), c.length);
    }
    // A joined reference of another range is not JR's.
    EXPECT_EQ(JoinedRefLengthJR(L"JTA2500ET401-JTAET4 x=3000"), -1);
}

TEST_F(JRReferences, StraightVariantsOfWholeLengths)
{
    // The run's neutral is 5 while the straight's reference carries a 4, so a variant that
    // rebuilds the digit can be told from one that returns the stored text.
    CRunJR& run = NewRun(L"JRA", L"16", L"5");
    CDev& start = AddStart(run);
    CDev& straight = Hang(start, CDev::typeStraight, 0, 4000);
    straight.m_strRef = L"JRA1600ET430";
    straight.m_nCode = 0x100; // variant 1
    EXPECT_EQ(run.GetRefVariant(straight, 1), L"JRA1600ET430");
    EXPECT_EQ(run.GetRefVariant(straight, 0), L"JRA1600ET530");
    EXPECT_EQ(run.GetRefVariant(straight, 2), L"");
    straight.m_strRef = L"JRA1600ET430-JRAET4 x=3000,y=1000";
    EXPECT_EQ(run.GetRefVariant(straight, 0), L"JRA1600E5430-JRAET4 x=3000,y=1000");
    // Only the element's length changes and the stored reference still adds up to 4000, so the
    // empty result comes from the length and not from the text.
    straight.m_nLength = 3000;
    EXPECT_EQ(run.GetRefVariant(straight, 0), L"");
}

// --- Masses ---

TEST_F(JRReferences, MassesComeFromTheArticleTableOrTheWeightPerMetre)
{
    qlm::CDbfContext& context = *m_app.GetDbfContext();
    const std::wstring folder = qlm::FromUtf8(qlm::test::ShareDir() + "/BD/");
    qlm::CDbfTable* article = OpenTableChecked(context, folder + L"ARTICLE.DBU");
    // Stops the test here if the table did not open, since the following lines use the pointer.
    ASSERT_NE(article, nullptr);
    article->OpenIndex(folder + L"ARTICLE.CDX");
    // Selects the reference tag, so that lookups in the table go by part reference.
    article->TagSelect(article->Tag("TAG_REF"));
    CDbfField key(article, "REFERENCE");
    CDbfField mass(article, "MASSE");

    CRunJR& run = NewRun(L"JRA", L"16", L"4");
    // This has to come before the state is set: the same reference gives 3600 once the run counts
    // as calculated.
    EXPECT_EQ(run.GetRefMass(L"JRA1600YA4", article, &key, &mass), -1); // not calculated
    run.m_nState = 2;
    // The joined straight is 3000 + 1000 = 4 m at 24000 per metre, hence 96000. A neutral
    // parameter does not change the mass found for a joint block, and an article the table lacks
    // gives -1.
    const struct {
        std::wstring reference;
        int mass;
    } cases[] = {
        // The per-metre mass of the first twelve characters times 4 m.
        {L"JRA1600ET430-JRAET4 x=3000,y=1000", 96000},
        // No split row: a joint block keeps its article mass.
        {L"JRA1600YA4", 3600},
        {L"JRA1600YA4 n=3P+N", 3600},
        {L"JRA1600ZZ99", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.reference));
        EXPECT_EQ(run.GetRefMass(c.reference, article, &key, &mass), c.mass);
    }
    // Without a table the answer is -1, even for a reference that was found just before.
    EXPECT_EQ(run.GetRefMass(L"JRA1600YA4", nullptr, nullptr, nullptr), -1);
    context.Close(article);
}

// --- Element pages ---

TEST_F(JRReferences, ConnectionUnitsShowTheirPagesOnlyForTheirBody)
{
    CRunJR& run = NewRun();
    CDev& feed = Feed(run, 2, 2);
    std::vector<CPageEntry> base;
    // Copies the pages of three slots in this order; the run must have a page in each of them, as
    // the pointer is dereferenced at once.
    for (int slot : {0, 5, 4})
        base.push_back(*run.GetElementPage(slot));
    // Translates pages back to slot numbers so that orders can be compared as plain lists. Slots
    // without a page are skipped, and a page that matches no slot drops out, which shows up as a
    // shorter list.
    auto slots = [&](const CRunJR::PageList& pages) {
        std::vector<int> found;
        for (const CPageEntry& page : pages)
            for (int slot = 0; slot < CRun::kElementPageSlots; ++slot)
                if (const CPageEntry* own = run.GetElementPage(slot); own && own->SamePage(page))
                    found.push_back(slot);
        return found;
    };
    // The selection is shared state outside the run. The fixture's destructor clears it before the
    // runs are destroyed, so it does not keep pointing at an element that is gone.
    CDevSelection::Set(&feed, CDevSelection::partBody);
    // The feed page moves behind the cover and bars pages.
    EXPECT_EQ(slots(run.GetElementPages(feed, base)), (std::vector<int>{0, 7, 11, 5, 10, 9, 6, 4}));
    // With port 1 selected instead of the body, the base list keeps its order and gains no pages.
    // The port number lands in the mark of the second page, slot 5, and the first page stays at 0.
    CDevSelection::Set(&feed, 1);
    const CRunJR::PageList ported = run.GetElementPages(feed, base);
    EXPECT_EQ(slots(ported), (std::vector<int>{0, 5, 4}));
    EXPECT_EQ(ported[1].mark, 1);
    EXPECT_EQ(ported[0].mark, 0);
    // For subtype 7 the feed page keeps its second place and slots 12 and 6 are added behind it,
    // unlike subtype 2, where slots 7 and 11 come before it.
    CDev& adapter = Feed(run, 7);
    CDevSelection::Set(&adapter, CDevSelection::partBody);
    EXPECT_EQ(slots(run.GetElementPages(adapter, base)), (std::vector<int>{0, 5, 12, 6, 4}));
}

} // namespace
