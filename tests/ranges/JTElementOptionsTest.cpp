// The JT element options and where they live, the page list of a selected
// element, the bar spacings of feed units, breaker references and adapter
// codes.

#include "JTRunFixture.h"

#include "platform/base/TextUtil.h"
#include "ranges/JTBreakerFamilies.h"
#include "document/CPageEntry.h"
#include "runs/RunSeams.h"

#include <array>

namespace {

using namespace qlm::test;
using Spacing = std::array<int, 4>;

// Checks single CRunJT methods on small hand-built runs, without starting a calculation. A test
// makes a run of a given catalogue, rating and neutral, hangs elements on it, writes properties,
// code bits or orientation, and compares the method's answer. Several answers depend on state that
// is not an argument: the run's state, the selection held by CDevSelection, or a property kept on
// a neighbouring element. That state has to be in place before the call.
class JTElementOptions : public JTRunFixture {};

// --- Options ---

TEST_F(JTElementOptions, EH44ExistsOnlyOnJta25WithADoubleOrCleanNeutral)
{
    // The run decides, not the element: JTA, rating 25 and neutral 7 or 8 are needed together, and
    // each of the other three rows breaks one of these conditions. `written` is at once the value
    // kept, returned and read back.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int written;
    } cases[] = {
        {"JTA 25 neutral 7", L"JTA", L"25", L"7", 1},
        {"JTA 25 neutral 8", L"JTA", L"25", L"8", 1},
        {"JTA 32 neutral 7", L"JTA", L"32", L"7", 0},
        {"JTA 25 neutral 4", L"JTA", L"25", L"4", 0},
        {"JTC 25 neutral 7", L"JTC", L"25", L"7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(c.catalog, c.calibre, c.neutral);
        CDev& straight = Hang(Feed(run, 2), CDev::typeStraight, 0, 4000);
        // An argument of 1 writes and -1 just reads. The write returns what was kept, not what was
        // asked for, so the JTA 32 run answers 0 to a request for 1.
        EXPECT_EQ(run.OptionEH44(straight, 1), c.written);
        EXPECT_EQ(run.OptionEH44(straight, -1), c.written);
        EXPECT_EQ(Prop(straight, L"EH44"), c.written ? L"1" : L"<none>");
        EXPECT_EQ(run.ElementOption(L"EH44", straight, -1), c.written);
    }
}

TEST_F(JTElementOptions, APlacedJointKeepsItsOptionsOnTheStraightAtItsDirectionPort)
{
    CRunJT& run = NewRun();
    CDev& joint = Hang(Feed(run, 2), CDev::typeJoint);
    CDev& straight = Hang(joint, CDev::typeStraight, 0, 2000);

    // The joint passes the option on: the 1 lands on the straight, the joint gets no property, and
    // a read through either element finds the same value.
    EXPECT_EQ(run.OptionED31(joint, 1), 1);
    EXPECT_EQ(Prop(straight, L"ED31"), L"1");
    EXPECT_EQ(Prop(joint, L"ED31"), L"<none>");
    EXPECT_EQ(run.OptionED31(joint, -1), 1);
    EXPECT_EQ(run.OptionED31(straight, -1), 1);

    EXPECT_EQ(run.OptionED31(joint, 0), 0);
    EXPECT_NE(Prop(straight, L"ED31"), L"1");
    EXPECT_EQ(run.OptionED31(straight, -1), 0);

    // An unplaced joint owns its options.
    joint.m_nPlaced = 0;
    // ETFT has not been written before in this run, so the 0 read from the straight shows that the
    // joint's value does not reach it.
    run.OptionETFT(joint, 1);
    EXPECT_EQ(Prop(joint, L"ETFT"), L"1");
    EXPECT_EQ(run.OptionETFT(straight, -1), 0);
}

TEST_F(JTElementOptions, AnInLinePieceWithASubtypePassesED31OnButKeepsETFT)
{
    CRunJT& run = NewRun();
    // The piece gets subtype 1. Both options are set on it, but they part ways: ED31 goes to the
    // straight behind it, ETFT stays.
    CDev& kit = Hang(Feed(run, 2), CDev::typeKit, 1);
    CDev& straight = Hang(kit, CDev::typeStraight, 0, 4000);
    run.OptionED31(kit, 1);
    run.OptionETFT(kit, 1);
    EXPECT_EQ(Prop(straight, L"ED31"), L"1");
    EXPECT_EQ(Prop(kit, L"ETFT"), L"1");
    EXPECT_EQ(Prop(straight, L"ETFT"), L"<none>");
}

TEST_F(JTElementOptions, ED31ReadsZeroOnTheLargeRatingsAndOneForACleanEarthMetreStep)
{
    CRunJT& big = NewRun(L"JTA", L"50");
    CDev& set = Hang(Feed(big, 2), CDev::typeStraight, 0, 2000);
    big.OptionED31(set, 1);
    EXPECT_EQ(big.OptionED31(set, -1), 0);

    CRunJT& clean = NewRun(L"JTA", L"25", L"8");
    // Nothing writes ED31 on this element, so the 1 is derived. With code 0x100 and neutral 8 the
    // length matters: 2000 mm reads 1, the same element at 4000 mm reads 0.
    CDev& step = Hang(Feed(clean, 2), CDev::typeStraight, 0x100, 2000);
    EXPECT_EQ(clean.OptionED31(step, -1), 1);
    step.m_nLength = 4000;
    EXPECT_EQ(clean.OptionED31(step, -1), 0);
}

TEST_F(JTElementOptions, ACalculatedFirstMetreStepReadsED31FromItsPartReference)
{
    CRunJT& run = NewRun();
    // State 2 is what a completed calculation leaves. Set by hand, it makes the reader look at the
    // part reference before the property.
    run.m_nState = 2;
    CDev& step = Hang(Feed(run, 2), CDev::typeStraight, 0x300, 4000);
    // Counting from 0, the digit sits at position 12: "JTA2500ED44010" has a 1 there and
    // "JTA2500ED44000" a 0, the one place where they differ.
    step.m_strRef = L"JTA2500ED44010";
    EXPECT_EQ(run.OptionED31(step, -1), 1);
    step.m_strRef = L"JTA2500ED44000";
    step.SetProp(L"ED31", L"1");
    EXPECT_EQ(run.OptionED31(step, -1), 0);
    // A reference too short to hold the digit keeps the property.
    step.m_strRef = L"JTA2500ED44";
    EXPECT_EQ(run.OptionED31(step, -1), 1);
}

// --- Page list ---

TEST_F(JTElementOptions, ThePageListAddsTheJTPagesForABodySelectionAndEndsWithTheGroupPage)
{
    enum { kLength = 0, kJoint = 1, kType = 2, kElbow = 3, kGroup = 4, kFeed = 5 };
    // `part` 6 selects the body and 4 a port, for which no JT page but the group page is added. In
    // the feed unit 2 row the cover page comes twice, before the feed page and again after the
    // flex page. The special 6 row gains a length page behind its joint page.
    const struct {
        const char* name;
        int type;
        int subtype;
        int part;
        std::vector<int> base;
        std::vector<PageKind> expected;
    } cases[] = {
        {"a port of a feed unit", CDev::typeStart, 2, 4, {kLength, kType}, {PageKind::Length, PageKind::ElementType, PageKind::Group}},
        {"feed unit 2: the cover goes before the feed page", CDev::typeStart, 2, 6, {kType, kFeed},
         {PageKind::ElementType, PageKind::Cover, PageKind::Feed, PageKind::Flex, PageKind::Cover, PageKind::Phase, PageKind::Group}},
        {"feed unit 7", CDev::typeStart, 7, 6, {kType}, {PageKind::ElementType, PageKind::Adapter, PageKind::Phase, PageKind::Group}},
        {"feed unit 4", CDev::typeStart, 4, 6, {}, {PageKind::Phase, PageKind::Group}},
        {"special 6", CDev::typeSpecial, 6, 6, {kJoint}, {PageKind::Joint, PageKind::Length, PageKind::Group}},
        {"in-line piece", CDev::typeKit, 0, 6, {kLength, kJoint}, {PageKind::Length, PageKind::Joint, PageKind::Riser, PageKind::Group}},
        {"a group page in the base list ends it", CDev::typeKit, 0, 6, {kLength, kGroup, kJoint},
         {PageKind::Length, PageKind::Riser, PageKind::Group}},
        {"straight", CDev::typeStraight, 0, 6, {}, {PageKind::Group}},
    };
    CRunJT& run = NewRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto element = NewElement(run, c.type);
        element->m_nCode = static_cast<std::uint32_t>(c.subtype);
        std::vector<CPageEntry> base;
        for (int slot : c.base) {
            base.push_back(*run.GetElementPage(slot));
            // Mode 9 occurs in no expected result, so a page that came through with its base mode
            // untouched would fail the mode check below.
            base.back().mode = 9;
        }
        // GetElementPages is not told which part is selected; it depends on the selection, which
        // must be set first.
        CDevSelection::Set(element.get(), c.part);
        const CRunJT::PageList pages = run.GetElementPages(*element, base);
        std::vector<PageKind> kinds;
        for (const CPageEntry& page : pages)
            kinds.push_back(page.kind);
        EXPECT_EQ(kinds, c.expected);
        for (const CPageEntry& page : pages)
            EXPECT_EQ(page.mode, page.kind == PageKind::Length && c.type == CDev::typeSpecial ? 6 : 0);
        // The element belongs to this round of the loop, so the selection must let go of it before
        // it is destroyed.
        CDevSelection::Clear();
    }
}

TEST_F(JTElementOptions, TheElbowPageKnowsWhetherTheElbowTurnsSideways)
{
    CRunJT& run = NewRun();
    CDev& elbow = Hang(Feed(run, 2), CDev::typeElbow);
    elbow.m_nOrientation = 16;
    CDevSelection::Set(&elbow, CDevSelection::partBody);
    const struct {
        const char* name;
        int childPort; // -1: none
        int mode;
    } cases[] = {{"no child", -1, 1}, {"child at port 1", 1, 0}, {"child at port 2", 2, 1}, {"child at port 5", 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round rewrites the ports from 1 up, so at most one child is linked there. The elbow
        // serves as its own child, since the case only needs a non-null neighbour.
        for (int port = 1; port < CDev::kPorts; ++port)
            elbow.m_pNeighbour[static_cast<std::size_t>(port)] = port == c.childPort ? &elbow : nullptr;
        const CRunJT::PageList pages = run.GetElementPages(elbow, {});
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].kind, PageKind::Elbow);
        EXPECT_EQ(pages[0].mode, c.mode);
        EXPECT_EQ(pages[1].kind, PageKind::Group);
    }
    // The last round leaves the elbow linked to itself, and a walk along the neighbours would
    // circle there.
    elbow.m_pNeighbour.fill(nullptr);
}

// --- Bar spacings ---

TEST_F(JTElementOptions, BarSpacingsFollowTheSpacingTextTheSubtypeAndTheCover)
{
    // Mode 'A' asks for the spacings, mode 'C' for the cover's dimensions. In form 1 a single 120
    // is repeated for each gap, three for four bars and two for three. Form 2 turns it into 180
    // (120 * 3 / 2) outside and 60 (120 / 2) inside. For a cover the third value is the height:
    // kind 10 gives 200 + 350 = 550 as the fourth value, kind 11 keeps its 500. Orientation 64
    // swaps the first two.
    const struct {
        const char* name;
        const wchar_t* calibre;
        const wchar_t* neutral;
        int subtype;
        int form;
        const wchar_t* entrax;
        const wchar_t* kva;
        const wchar_t* capot;
        int orientation;
        wchar_t mode;
        Spacing expected;
    } cases[] = {
        {"transformer feed, no KVA, Calibre 16", L"16", L"4", 20, 0, nullptr, nullptr, nullptr, 16, L'A', {150, 150, 150, 0}},
        {"transformer feed, KVA 1250", L"16", L"4", 20, 0, nullptr, L"1250", nullptr, 16, L'A', {170, 170, 170, 0}},
        {"transformer feed, no KVA, Calibre 25", L"25", L"4", 20, 0, nullptr, nullptr, nullptr, 16, L'A', {170, 170, 170, 0}},
        {"five numbers fill four", L"25", L"4", 2, 0, L"100/110/120/130/140", nullptr, nullptr, 16, L'A', {100, 110, 120, 130}},
        {"a zero ends reading", L"25", L"4", 2, 0, L"100/0/120", nullptr, nullptr, 16, L'A', {100, 0, 0, 0}},
        {"letters read as nothing", L"25", L"4", 5, 0, L"abc", nullptr, nullptr, 16, L'A', {115, 115, 115, 0}},
        {"one number, form 1", L"25", L"4", 2, 1, L"120", nullptr, nullptr, 16, L'A', {120, 120, 120, 0}},
        {"one number, form 1, three bars", L"25", L"3", 2, 1, L"120", nullptr, nullptr, 16, L'A', {120, 120, 0, 0}},
        {"one number, form 2", L"25", L"4", 2, 2, L"120", nullptr, nullptr, 16, L'A', {180, 60, 60, 180}},
        {"centre feed, form 3", L"25", L"4", 6, 3, nullptr, nullptr, nullptr, 16, L'A', {3, 470, 235, 0}},
        {"other elements", L"25", L"4", 4, 1, L"120", nullptr, nullptr, 16, L'A', {0, 0, 0, 0}},
        {"cover 11 with its length", L"25", L"4", 5, 0, L"100/200/50", nullptr, L"11/500", 16, L'C', {250, 300, 350, 500}},
        {"cover 10 adds the height", L"25", L"4", 5, 0, L"100/200/50", nullptr, L"10/200", 16, L'C', {250, 300, 350, 550}},
        {"cover 10 turned the other way", L"25", L"4", 5, 0, L"100/200/50", nullptr, L"10/200", 64, L'C', {300, 250, 350, 550}},
        {"cover 11 on a JTA 50 is 720 high", L"50", L"4", 5, 0, L"100/200/50", nullptr, L"11/500", 16, L'C', {250, 300, 720, 500}},
        {"cover without a length", L"25", L"4", 5, 0, L"100", nullptr, L"11", 16, L'C', {0, 0, 0, 0}},
        {"cover '/80'", L"25", L"4", 5, 0, L"100", nullptr, L"/80", 16, L'C', {0, 0, 0, 0}},
        {"cover kind 9", L"25", L"4", 5, 0, L"100", nullptr, L"9/500", 16, L'C', {0, 0, 0, 0}},
        {"cover kind 18", L"25", L"4", 5, 0, L"100", nullptr, L"18/500", 16, L'C', {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(L"JTA", c.calibre, c.neutral);
        CDev& feed = Feed(run, c.subtype, c.form);
        feed.m_nOrientation = c.orientation;
        if (c.entrax)
            feed.SetProp(L"ENTRAX", c.entrax);
        if (c.kva)
            feed.SetProp(L"KVA", c.kva);
        if (c.capot)
            feed.SetProp(L"CAPOT", c.capot);
        EXPECT_EQ(run.GetBarSpacing(feed, c.mode), c.expected);
    }
}

// --- Breaker references ---

TEST_F(JTElementOptions, BreakerReferencesComeFromTheTypedBreakerOrTheRating)
{
    const std::wstring family(kJTBreakerFamilies[0].m_code);
    const std::wstring suffix(kJTBreakerSuffix);
    // The low two bits of `upstream` are the kind (1 switchboard, 2 transformer) and the next is
    // the side: 3 | 4 is kind 3, side 1, which moves JTA 40 from size 32 to 40. DISJ "3" picks
    // size 16, while "12" falls back on the rating. A long typed name shrinks to four characters,
    // plus its "_D" if it has one.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        int subtype;
        const wchar_t* disj;
        std::uint32_t upstream; // code bits 24 to 27
        std::wstring expected;
    } cases[] = {
        {"DISJ 3", L"JTA", L"25", 4, L"3", 1, family + L"16" + suffix},
        {"DISJ 12 is no choice", L"JTA", L"25", 4, L"12", 1, family + L"25" + suffix},
        {"no DISJ, JTA 50", L"JTA", L"50", 4, nullptr, 1, family + L"25" + suffix},
        {"no DISJ, JTC 63", L"JTC", L"63", 4, nullptr, 1, family + L"32" + suffix},
        {"no DISJ, JTA 13", L"JTA", L"13", 4, nullptr, 1, family + L"12" + suffix},
        {"JTA 40, kind 3, side 0", L"JTA", L"40", 4, nullptr, 3, family + L"32" + suffix},
        {"JTA 40, kind 3, side 1", L"JTA", L"40", 4, nullptr, 3 | 4, family + L"40" + suffix},
        {"JTC 50 is large", L"JTC", L"50", 4, nullptr, 1, family + L"40" + suffix},
        {"typed breaker", L"JTA", L"25", 4, L"QB16N3", 1, L"QB16N3"},
        {"long typed breaker keeps its _D", L"JTA", L"25", 4, L"QB16N3_D", 1, L"QB16_D"},
        {"long typed breaker", L"JTA", L"25", 4, L"QC1234567", 1, L"QC12"},
        {"a transformer has no breaker", L"JTA", L"25", 4, L"3", 2, L""},
        {"another feed unit", L"JTA", L"25", 2, L"3", 1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(c.catalog, c.calibre);
        CDev& feed = Feed(run, c.subtype);
        feed.m_nCode |= c.upstream << 24;
        if (c.disj)
            feed.SetProp(L"DISJ", c.disj);
        EXPECT_EQ(run.GetBreakerRef(feed, true, -1, -1), c.expected);
        EXPECT_EQ(BreakerRefJT(feed), c.expected);
    }
    CRunJT& run = NewRun();
    CDev& feed = Feed(run, 4);
    feed.SetProp(L"DISJ", L"3");
    // The second argument decides whether DISJ counts: false ignores the "3" and takes 25 from the
    // rating, true gives 16. The 1 and 0 stand where the table passes -1.
    EXPECT_EQ(run.GetBreakerRef(feed, false, 1, 0), family + L"25" + suffix);
    EXPECT_EQ(JTBreakerSize(run.GetBreakerRef(feed, true, 1, 0)), 16);
    EXPECT_EQ(JTBreakerFamilyOf(L"QB16_D"), 2);
}

// --- Adapter codes ---

TEST_F(JTElementOptions, AdapterCodesFollowTheRatingAndTheChosenAdapter)
{
    // The codes come as one text of four-character pieces, and `out` tells which applies. With
    // request 0 it is an index: "JH26" in "JH28JH26" is 1, "JH48" in "JG46JH56JH48" is 2. With
    // request 2 "JH26" gives its digit 2, and in the JTA 40 row "JH46" gives 4 - 2 = 2. A result
    // of -2 means that codes exist but not for this direction, -1 that there are none.
    const struct {
        const char* name;
        const wchar_t* catalog;
        const wchar_t* calibre;
        int subtype;
        const wchar_t* chosen;
        int orientation;
        int in;
        std::wstring expected;
        int out;
    } cases[] = {
        {"JTA 25", L"JTA", L"25", 7, nullptr, 16, 0, L"JH28JH26", 0},
        {"JTA 25, second adapter", L"JTA", L"25", 7, L"JH26", 16, 0, L"JH28JH26", 1},
        {"JTA 25, its digit", L"JTA", L"25", 7, L"JH26", 16, 2, L"JH28JH26", 2},
        {"JTA 40, digit less two", L"JTA", L"40", 7, nullptr, 64, 1, L"JH46JH38", 2},
        {"JTC 50, three adapters", L"JTC", L"50", 7, L"JH48", 16, 0, L"JG46JH56JH48", 2},
        {"a direction without adapter", L"JTA", L"25", 7, nullptr, 32, 0, L"JH28JH26", -2},
        {"JTC 63 has none", L"JTC", L"63", 7, nullptr, 16, 0, L"", -1},
        {"subtype 9 on JTA 32 has none", L"JTA", L"32", 9, nullptr, 16, 0, L"", -1},
        {"subtype 9, no neighbour", L"JTA", L"25", 9, nullptr, 16, 1, L"JH28JH26", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(c.catalog, c.calibre);
        CDev& feed = Feed(run, c.subtype);
        feed.m_nOrientation = c.orientation;
        if (c.chosen)
            feed.SetProp(L"JRACC", c.chosen);
        // The argument is read as the request and overwritten with the answer, so a copy is passed
        // instead of the constant table entry.
        int inOut = c.in;
        EXPECT_EQ(run.GetAdapterRef(feed, inOut), c.expected);
        EXPECT_EQ(inOut, c.out);
    }
}

} // namespace
