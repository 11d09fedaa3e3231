// The JX run's reference operations and its engine's rules on hand-made
// elements: the prefix, the support and joint kit, the dimensions of OZSC
// parts, the final OZS references, the straight splitting with 1800 and 1200
// mm pieces, the stock program and the joint kits of a pass.

#include "ThreeRangesFixture.h"

#include "ranges/CRunJX.h"
#include "ranges/CSplitEngineJX.h"
#include "runs/CSplitLink.h"

#include <array>

namespace {

using namespace qlm::test;

using JXReferences = ThreeRangesFixture;

TEST_F(JXReferences, TheCatalogueCodeNamesTheTablePrefix)
{
    // The final X of the code is not part of the catalogue name, which comes back as OZC. A run
    // made without a code has the name "0" and the prefix JX0.
    CRunJX copper(L"OZCX", nullptr);
    copper.SetProp(L"Calibre", L"25");
    EXPECT_EQ(copper.GetCatalog(), L"OZC");
    EXPECT_EQ(copper.m_strTablePrefix, L"JX1");
    CRunJX plain;
    EXPECT_EQ(plain.GetCatalog(), L"0");
    EXPECT_EQ(plain.m_strTablePrefix, L"JX0");

    // References are 22 characters wide, so the text is made that long before it is filled. The
    // prefix takes places 0 to 4, JX1 and the calibre 25, and the 5 goes to place 7. Places 5 and
    // 6 stay blank; the two letters of the part kind, such as TR, stand there in full references.
    std::wstring reference(22, L' ');
    copper.FillRefPrefix(reference);
    EXPECT_EQ(qlm::TrimRight(reference), L"JX125  5");
}

TEST_F(JXReferences, SupportAndJointKit)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5", false);
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(0)), L"OZSC630GS42FB01E");
    run.SetProp(L"SupportH", L"1");
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(0)), L"OZSC630GS42FB02E") << "the high support";
    run.SetProp(L"SupportH", L"high");
    EXPECT_EQ(qlm::TrimRight(run.GetPartReference(0)), L"OZSC630GS42FB01E") << "no number: not high";

    struct Case {
        const wchar_t* stock;
        const wchar_t* ip;
        const wchar_t* neutral;
        const wchar_t* kit;
    };
    // The first two rows differ in STOCK alone: the stock program gives GS42 in spite of IP 54 and
    // neutral 4, where a free run gives ES54. Neutral 5 brings GS back. In the last row "x" does
    // not switch the stock program on, and an IP that is no number is written as 00.
    const Case cases[] = {{L"1", L"54", L"4", L"OZSC250GS42JKE"},
                          {L"0", L"54", L"4", L"OZSC250ES54JKE"},
                          {L"0", L"42", L"5", L"OZSC250GS42JKE"},
                          {L"x", L"IP", L"5", L"OZSC250GS00JKE"}};
    // One run serves all the rows, so each kit must follow the properties as they are now and keep
    // nothing from the row before.
    for (const Case& c : cases) {
        run.SetProp(L"STOCK", c.stock);
        run.SetProp(L"IP", c.ip);
        run.SetProp(L"Neutral", c.neutral);
        EXPECT_EQ(qlm::TrimRight(run.GetPartReference(10)), c.kit) << qlm::Narrow(c.stock) << " " << qlm::Narrow(c.ip);
    }
    // A part number the run does not know gives an empty text, not a blank-filled one.
    EXPECT_EQ(run.GetPartReference(11), L"");
}

TEST_F(JXReferences, DimensionsOfOzscParts)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5", false);
    struct Case {
        const wchar_t* reference;
        const wchar_t* params;
    };
    // The length of a straight is read from its own digits, ST3000 giving l=3000. Text after the
    // reference is treated by kind: on the tee "c=9" is added behind the standard legs, on the
    // straight "x=5" leaves no dimensions at all. End pieces and keys still in JX form give none
    // either.
    const Case cases[] = {{L"OZSC250GS42ST3000E", L"l=3000"},
                          {L"OZSC250GS42ST3000E x=5", L""},
                          {L"OZSC250GS42EIE", L"a=280,b=280"},
                          {L"OZSC250GS42TAE c=9", L"a=280,b=280,c=280,c=9"},
                          {L"OZSC250GS42EK", L""},
                          {L"JX125TR530", L""}};
    for (const Case& c : cases)
        EXPECT_EQ(run.GetMadeToMeasureParams(c.reference), c.params) << qlm::Narrow(c.reference);
}

TEST_F(JXReferences, FinalReferences)
{
    struct Case {
        bool stock;
        const wchar_t* reference;
        const wchar_t* final;
        const wchar_t* ip = L"42";
        int length = 1000;
    };
    // In the first row 25 becomes rating 250, the 5 after TR becomes GS, the IP is 42 and the
    // element's 1000 mm is written as ST1000. A 4 in place of the 5 gives ES, and the stock
    // program turns rating 250 into 400. The made-to-measure rows carry the length behind the
    // reference as "l=". A key whose third character is not 1, or one that ends after the prefix,
    // gives an empty reference.
    const Case cases[] = {{false, L"JX125TR530", L"OZSC250GS42ST1000E"},
                          {false, L"JX125TR530", L"OZSC250GS05ST0600E", L"5", 600}, // zeros before short numbers
                          {false, L"JX125TR51B", L"OZSC250GS42STBE        l=60", L"42", 60},
                          {true, L"JX125TR530", L"OZSC400GS42ST1000E"},
                          {false, L"JX125TR430", L"OZSC250ES42ST1000E"},
                          {false, L"JX140EK5", L"OZSC400GS42EK"},
                          {false, L"JX163LP5A2", L"OZSC630GS42EIE"},
                          {false, L"JX163LP5A1", L"OZSC630GS42EOE"},
                          {false, L"JX125TP52", L"OZSC250GS42TAE"},
                          {false, L"JX125ER51", L"OZSC250GS42FO0530E"},
                          {false, L"JX125BC52", L"OZSC250GS42BONNM1E"},
                          {false, L"JX125YA5", L"OZSC250GS42JKE"},
                          {false, L"JX125FA5", L"OZSC250GS42COE"},
                          {false, L"JX125FA4", L"OZSC250GS42COE"},
                          {false, L"JX125TR51A", L"OZSC250GS42STAE        l=1000"},
                          {false, L"JX025TR530", L""},
                          {false, L"JX1", L""}};
    for (const Case& c : cases) {
        // Every row gets a fresh run with one straight between two end pieces, because the length
        // in the final reference comes from the element and not from the key.
        auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
        run.SetProp(L"IP", c.ip);
        run.SetProp(L"STOCK", c.stock ? L"1" : L"0");
        CDev& start = *run.GetOrigin();
        CDev& element = Link(run, start, start.m_nEntryPort, CDev::typeStraight, c.length);
        Link(run, element, element.m_nEntryPort, CDev::typeStart, 0);
        CSplitEngineJX engine(run);
        EXPECT_EQ(engine.FinalReference(element, c.reference), c.final) << qlm::Narrow(c.reference);
    }
}

TEST_F(JXReferences, StraightLengthsOfThreeMetresCompletedByShorterPieces)
{
    struct Case {
        int length;
        std::array<std::int32_t, 4> lengths;
        bool stock;
        const wchar_t* codes;
        int rest;
    };
    // Each digit in the codes is the place of a length in the list, counted from 1, with the
    // shorter pieces in front: 4800 is 1800 + 3000, so "21". 4205 is within 5 mm of 4200 and
    // leaves no rest; 4206 is not, and its 1206 mm after the 3000 piece come out as 1210. For 5400
    // the stock program takes 1200 twice, "221", where a free run leaves 2400 to be made to
    // measure.
    const Case cases[] = {
        {4800, {3000, 1800, 0, 0}, false, L"21", 0},
        {4810, {3000, 1800, 0, 0}, false, L"1", 1810},
        {4810, {3000, 1800, 0, 0}, true, L"21", 10},
        {3600, {3000, 1800, 0, 0}, false, L"22", 0},
        {4205, {3000, 1800, 1200, 0}, false, L"31", 0},
        {4206, {3000, 1800, 1200, 0}, false, L"1", 1210},
        {5400, {3000, 1200, 0, 0}, true, L"221", 0},
        {5400, {3000, 1200, 0, 0}, false, L"1", 2400},
        {6000, {3000, 0, 0, 0}, false, L"11", 0},
    };
    for (const Case& c : cases) {
        auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5", false);
        run.SetProp(L"STOCK", c.stock ? L"1" : L"0");
        CSplitEngineJX engine(run);
        std::wstring codes;
        const int rest = engine.SplitLength(c.length, c.lengths, 0, codes);
        EXPECT_EQ(codes, c.codes) << c.length << (c.stock ? " stock" : "");
        EXPECT_EQ(rest, c.rest) << c.length << (c.stock ? " stock" : "");
    }
}

TEST_F(JXReferences, TheStockProgramRefusesElbowsAndKeepsItsOwnShortPieces)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    run.SetProp(L"STOCK", L"1");
    CDev& start = *run.GetOrigin();
    CDev& elbow = Link(run, start, start.m_nEntryPort, CDev::typeElbow, 1000);
    CSplitEngineJX engine(run);
    // The link is filled in by hand with nothing but its element, which is enough for the refusal:
    // the key begins with a marker word and a remark of code 1 is the first in the list.
    CSplitLink link;
    link.m_pDev = &elbow;
    EXPECT_TRUE(qlm::StartsWith(engine.MakeReference(link, 0), L"YENAPAS"));
    EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_nCode, 1);

    // "1A" becomes a short piece of the stock program and "1B" goes; an
    // "18" row goes when its rating is "??", not when it asks for digits.
    std::vector<std::wstring> rows;
    for (const CSplitLegRow& row : engine.GetLegList(4))
        rows.push_back(qlm::TrimRight(row.m_strRef));
    // The order is compared too: the replaced row keeps the place of "1A" between the 18 and 12
    // rows.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"JX1??TR?30", L"JX1##TR?18", L"JX1??TR?!!", L"JX1##TR?12"}));

    // The same list without the stock program, from a run and an engine of its own, shows the rows
    // before any of them is replaced or dropped.
    auto& free = NewRun<CRunJX>(L"OZC", L"25", L"5", false);
    CSplitEngineJX open(free);
    rows.clear();
    for (const CSplitLegRow& row : open.GetLegList(4))
        rows.push_back(qlm::TrimRight(row.m_strRef));
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"JX1??TR?30", L"JX1##TR?18", L"JX1??TR?1A", L"JX1??TR?1B",
                                         L"JX1##TR?12"}));
}

TEST_F(JXReferences, JointKitsForTheJointsAwayFromEndPieces)
{
    auto& run = NewRun<CRunJX>(L"OZC", L"25", L"5");
    run.SetProp(L"IP", L"42");
    CDev& start = *run.GetOrigin();
    start.m_nCode = start.m_nBaseCode = 2; // a feed unit: its joint counts
    // The pointer moves on to each new joint, so the three form one line behind the feed unit
    // instead of all hanging on it.
    CDev* previous = &start;
    for (int i = 0; i < 3; ++i)
        previous = &Link(run, *previous, 1, CDev::typeJoint, 1000);
    Link(run, *previous, 1, CDev::typeStart, 1000, 0, 1); // an end closure: its joint does not
    CSplitEngineJX engine(run);
    engine.OnPassEnd();
    // Three joints, less the one beside the end closure, leave two kits. OnPassEnd adds them
    // without a call of BuildChains before it.
    EXPECT_EQ(Count(Bom(run), L"OZSC250GS42JKE"), 2) << Describe(Bom(run));
}

} // namespace
