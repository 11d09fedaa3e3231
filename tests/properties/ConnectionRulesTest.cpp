// The rules of the feed element, cover, flexible connection and equipment
// pages as tables: what is offered, bounds, the stored texts and their
// read-back, junk from a ".run" file.
#include "properties/CCoverRules.h"
#include "properties/CEquipmentRules.h"
#include "properties/CFeedRules.h"
#include "properties/CFlexRules.h"
#include "runs/CHousingRow.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::wstring>;
using Codes = std::vector<int>;

// Supplies the texts to the rules that take a lookup function, so the expected strings are fixed
// here. The punctuation matters: a slash separates choices, as in 30076, which becomes two list
// items, a colon ends a heading, and %1 is replaced by a bound. An id without a case gives a
// question mark, which would show up in a comparison.
std::wstring Text(unsigned id)
{
    switch (id) {
    case 30038:
        return L"From below";
    case 30039:
        return L"From the side";
    case 30040:
        return L"From the end";
    case 30076:
        return L"RDH switchboard/does not take this breaker";
    case 30212:
        return L"Transformer side:left/right";
    case 30189:
        return L"Widen";
    case 30190:
        return L"at least %1";
    case 30191:
        return L"Reduce";
    case 30192:
        return L"unchanged";
    default:
        return L"?";
    }
}

std::wstring Mm(int value) { return std::to_wstring(value) + L" mm"; }

// --- Feed element ---

TEST(FeedRules, EntrySidesAndArrangements)
{
    struct Case {
        int port;
        bool at2, at3;
        int sides;
    };
    // The result is a bit mask, 7 meaning all three sides. Ports 2 and 3 mirror each other: a
    // neighbour at port 2 gives 1 and none gives 2, while at port 3 a neighbour gives 2 and none
    // gives 1. Other ports leave the mask at 7, even with neighbours on both.
    const Case sides[] = {{2, true, false, 1}, {2, false, false, 2}, {3, false, true, 2}, {3, false, false, 1},
                          {0, false, false, 7}, {1, true, true, 7}};
    for (const Case& c : sides)
        EXPECT_EQ(CFeedRules::Sides(c.port, c.at2, c.at3), c.sides) << c.port << c.at2 << c.at3;

    // The data is a code of its own and not the list position: the second switchboard text carries
    // 3 and stands before the side feed, which carries 1.
    struct Arrangement {
        int kind, sides, pack;
        bool typeZero, port23;
        Names texts;
        Codes data;
    };
    // The end feed needs typeZero as well as its side bit. A transformer with pack 0 is offered
    // nothing for mask 2, which lacks the first bit. With pack 1 the single text 30076 is split
    // into two items; with pack 2 a transformer gets just one half of 30212, right when port23 is
    // set and left otherwise, both with data 0.
    const Arrangement cases[] = {
        // Entry port 2 with a neighbour there: side 0 only, no side or end feed.
        {CFeedRules::kSwitchboard, 1, 0, true, true, {L"From below"}, {0}},
        {CFeedRules::kTransformer, 1, 0, true, true, {L"From below"}, {0}},
        {CFeedRules::kSwitchboard, 7, 0, true, false, {L"From below", L"From the side", L"From the end"}, {0, 1, 2}},
        {CFeedRules::kSwitchboard, 7, 0, false, false, {L"From below", L"From the side"}, {0, 1}},
        {CFeedRules::kTransformer, 2, 0, true, false, {}, {}},
        {CFeedRules::kSwitchboard, 7, 1, true, false,
         {L"RDH switchboard", L"does not take this breaker", L"From the side"}, {0, 3, 1}},
        {CFeedRules::kTransformer, 7, 2, true, false, {L"left"}, {0}},
        {CFeedRules::kTransformer, 7, 2, true, true, {L"right"}, {0}},
        {CFeedRules::kSwitchboard, 7, 2, true, true, {}, {}},
        {CFeedRules::kNone, 7, 0, true, false, {}, {}},
    };
    for (const Arrangement& c : cases) {
        Names texts;
        Codes data;
        for (const auto& item : CFeedRules::Arrangements(c.kind, c.sides, c.pack, c.typeZero, c.port23, Text)) {
            texts.push_back(item.text);
            data.push_back(item.data);
        }
        EXPECT_EQ(texts, c.texts) << c.kind << " " << c.sides << " " << c.pack;
        EXPECT_EQ(data, c.data) << c.kind << " " << c.sides << " " << c.pack;
    }
}

TEST(FeedRules, PowersRotationsAndTopByte)
{
    // Data 0 marks the power that goes with the rating: position 0 for rating 8, position 1 for 13
    // and the last for 63. The other entries checked carry their position plus one. With pack 2
    // the list goes on to 3150 KVA, which takes the 0, so 2500 KVA at position 6 now carries 7.
    const auto powers = CFeedRules::Powers(63, 1);
    ASSERT_EQ(powers.size(), 7u);
    EXPECT_EQ(powers.front().text, L"630 KVA");
    EXPECT_EQ(powers.back().text, L"2500 KVA");
    EXPECT_EQ(powers.back().data, 0);
    EXPECT_EQ(powers[0].data, 1);
    const auto pack2 = CFeedRules::Powers(63, 2);
    ASSERT_EQ(pack2.size(), 8u);
    EXPECT_EQ(pack2.back().text, L"3150 KVA");
    EXPECT_EQ(pack2.back().data, 0);
    EXPECT_EQ(pack2[6].data, 7);
    EXPECT_EQ(CFeedRules::Powers(13, 1)[1].data, 0);
    EXPECT_EQ(CFeedRules::Powers(8, 1)[0].data, 0);

    // Four steps return to the first rotation; arrangement 2 jumps 1 to 3.
    int r = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(r = CFeedRules::Rotation(r, 1, false, 0));
    EXPECT_EQ(seen, (Codes{1, 2, 3, 0}));
    seen.clear();
    // The first loop left r at 0, so this one starts from the same rotation.
    for (int i = 0; i < 3; ++i)
        seen.push_back(r = CFeedRules::Rotation(r, 1, false, 2));
    EXPECT_EQ(seen, (Codes{1, 3, 0}));
    EXPECT_EQ(CFeedRules::Rotation(1, 1, false, 2), 3);
    EXPECT_EQ(CFeedRules::Rotation(1, 1, true, 2), 3);
    // The flag makes the turn two steps, 3 + 2 = 5, which wraps round to 1. The second argument is
    // not a step count, since 2 takes rotation 3 to 0; a 0 there leaves the rotation as it is.
    EXPECT_EQ(CFeedRules::Rotation(3, 1, true, 0), 1);
    EXPECT_EQ(CFeedRules::Rotation(3, 2, false, 0), 0);
    EXPECT_EQ(CFeedRules::Rotation(2, 0, false, 0), 2);
    // The four values are packed side by side: 3 in bits 0 and 1, 2 shifted by two (8), 1 shifted
    // by four (16) and 3 shifted by five (96), 123 in total.
    EXPECT_EQ(CFeedRules::TopByte(3, 2, 1, 3), 3u + 8u + 16u + 96u);
    // 20 is 16 + 4, so the further bit raises the mode from 1 to 2. A value of 2 has neither bit,
    // and a JRA run gets 0 even with the 4.
    EXPECT_EQ(CFeedRules::PackMode(ElementPageTraitsOf(L"JTA"), 4), 1);
    EXPECT_EQ(CFeedRules::PackMode(ElementPageTraitsOf(L"JTA"), 20), 2);
    EXPECT_EQ(CFeedRules::PackMode(ElementPageTraitsOf(L"JRA"), 4), 0);
    EXPECT_EQ(CFeedRules::PackMode(ElementPageTraitsOf(L"JTA"), 2), 0);
}

TEST(FeedRules, BreakerModelsOfThePackSwitchboard)
{
    auto codes = [](bool second, int arrangement) {
        Names list;
        for (const auto& b : CFeedRules::Breakers(second, arrangement, L"QA25", false))
            list.push_back(b.code);
        return list;
    };
    // First choice: the first family and the second without its first model.
    EXPECT_EQ(codes(false, 0), (Names{L"QA10_D", L"QA12_D", L"QA16_D", L"QA20_D", L"QA25_D", L"QA32_D", L"QA40_D",
                                      L"QA50_D", L"QB20_D", L"QB25_D", L"QB32_D", L"QB40_D"}));
    // Second choice, arrangement 0: every family without its last model.
    EXPECT_EQ(codes(true, 0).size(), 7u + 4u + 4u);
    EXPECT_EQ(codes(true, 3).size(), 18u);
    EXPECT_EQ(codes(true, 3)[13], L"QC06H_D");
    // The selected model is passed without its suffix, and its entry alone gets data 0. The last
    // argument chooses the suffix, _F here and _D in the lists above.
    const auto models = CFeedRules::Breakers(true, 3, L"QC10", true);
    for (const auto& b : models)
        EXPECT_EQ(b.data, b.code == L"QC10_F" ? 0 : 1) << b.code;
    EXPECT_EQ(models[15].label, L"QC1000");
    // The code travels inside the list text, behind a > that stands 63 characters after the end of
    // the label; BreakerCode reads it back from there.
    const std::wstring text = CFeedRules::BreakerText(models[0]);
    EXPECT_EQ(text.find(L'>'), models[0].label.size() + 63);
    EXPECT_EQ(CFeedRules::BreakerCode(text), L"QA10_F");
}

// --- Equipment dialog ---

TEST(EquipmentRules, Cap8TextLimitsPackOffsetsAndPresets)
{
    using Dims = CEquipmentRules::Dims;
    // The text does not follow the array order: its parts go to d1, d0, d2, d4 and d3. The last
    // value, d5, has no place in the text and reads as 0.
    const Dims d = CEquipmentRules::ParseCap8(L"400/300/200/50/20");
    EXPECT_EQ(d, (Dims{300, 400, 200, 20, 50, 0}));
    EXPECT_EQ(CEquipmentRules::FormatCap8(d), L"400/300/200/50/20");
    struct Case {
        const wchar_t* text;
        Dims dims;
    };
    // A part that is no number or is missing becomes 0 without stopping the rest, so x/300/y still
    // yields d0 = 300. Parts after the fifth are dropped.
    const Case junk[] = {{L"", {}}, {L"400", {0, 400, 0, 0, 0, 0}}, {L"x/300/y", {300, 0, 0, 0, 0, 0}},
                         {L"1/2/3/4/5/6/7", {2, 1, 3, 5, 4, 0}}, {L"///", {}}};
    for (const Case& c : junk)
        EXPECT_EQ(CEquipmentRules::ParseCap8(c.text), c.dims);

    // The flag changes the limits of the offsets: with it d3 starts at 0, so -5 becomes 0, and d4
    // may be 40000, whereas without it both stop at 25000 either way. d5 stays within 20000 in
    // both directions.
    EXPECT_EQ(CEquipmentRules::Clamp({50, 60000, 30000, -30000, 30000, 30000}, false),
              (Dims{100, 50000, 20000, -25000, 25000, 20000}));
    EXPECT_EQ(CEquipmentRules::Clamp({500, 500, 500, -5, 40000, -30000}, true), (Dims{500, 500, 500, 0, 40000, -20000}));

    // A pack box d0 600, d3 -300 shows 0; typing 100 stores -200.
    const Dims box{600, 800, 400, -300, 100, 50};
    const Dims shown = CEquipmentRules::ToShown(box, false);
    EXPECT_EQ(shown[3], 0);
    EXPECT_EQ(shown[4], 300);
    EXPECT_EQ(shown[5], 50);
    EXPECT_EQ(CEquipmentRules::ToShown(box, true)[5], 350);
    Dims typed = shown;
    typed[3] = 100;
    EXPECT_EQ(CEquipmentRules::FromShown(typed, false)[3], -200);
    EXPECT_EQ(CEquipmentRules::FromShown(CEquipmentRules::ToShown(box, true), true), box);

    CHousingRow row;
    row.m_nWidth = 700;
    row.m_nHeight = 2000;
    row.m_nEdgeWidth = 600;
    row.m_nEdgeDeep = 120;
    // The one length holds two values: 250000 splits into 50000 for d4 and 2 for d5. Exactly
    // 100000 gives 0 for d5, not 1.
    row.m_nJunctionLength = 250000;
    EXPECT_EQ(CEquipmentRules::FromHousing(row), (Dims{700, 2000, 600, 120, 50000, 2}));
    row.m_nJunctionLength = 100000;
    EXPECT_EQ(CEquipmentRules::FromHousing(row)[5], 0);
    // Just the third character changes, to b for 1 and m for 2; with 3 the key stays as it is.
    EXPECT_EQ(CEquipmentRules::PresetKey(L"DRM0QA25N3", 1), L"DRb0QA25N3");
    EXPECT_EQ(CEquipmentRules::PresetKey(L"DRM0QA25N3", 2), L"DRm0QA25N3");
    EXPECT_EQ(CEquipmentRules::PresetKey(L"DRM0QA25N3", 3), L"DRM0QA25N3");
}

// --- Flexible connection ---

TEST(FlexRules, ConnectionsOffered)
{
    struct Case {
        int upstream;
        const wchar_t* catalog;
        int calibre, subtype, endPiece;
        Codes codes;
    };
    // Most rows change one or two values of the first to show what each rule depends on: upstream
    // 3 acts like 1, upstream 2 swaps codes 0 and 1 for 3 and 6, and a small rating or no end
    // piece empties the list. Subtype 6 narrows it to code 5, even with upstream 0. JRA is offered
    // nothing but code 8.
    const Case cases[] = {
        {1, L"JTA", 25, 2, 1, {0, 1, 5}}, {3, L"JTA", 25, 2, 1, {0, 1, 5}}, {2, L"JTA", 25, 2, 1, {3, 5, 6}},
        {0, L"JTA", 25, 2, 1, {}},        {1, L"JTA", 8, 2, 1, {}},         {1, L"JTC", 10, 2, 1, {}},
        {1, L"JTA", 25, 2, 0, {}},        {2, L"JTA", 50, 6, 1, {5}},       {0, L"JTC", 63, 6, 1, {5}},
        {2, L"JTA", 50, 2, 1, {3, 5, 6}}, {1, L"JRA", 25, 2, 1, {8}},       {0, L"JRA", 25, 2, 1, {}},
        {2, L"JRA", 25, 3, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFlexRules::Offered(c.upstream, c.catalog, c.calibre, c.subtype, c.endPiece), c.codes)
            << c.upstream << " " << c.calibre << " " << c.subtype;
    // These are the codes that appear in the table above; 2 is never offered there and has no
    // picture.
    for (int code : {0, 1, 3, 5, 6, 8})
        EXPECT_FALSE(CFlexRules::PictureName(code).empty()) << code;
    EXPECT_EQ(CFlexRules::PictureName(8), L"CLQJR_YC2");
    EXPECT_TRUE(CFlexRules::PictureName(2).empty());
}

TEST(FlexRules, BarCombinationsOptionsAndLengths)
{
    // The first entry is enough to tell the lists apart. The rating alone does not decide: 32
    // starts with YE for code 3 but with YB4 for code 6. A code of -1, no connection, gives an
    // empty list.
    EXPECT_EQ(CFlexRules::BarCombinations(1, 2, 1, 0, 16).size(), 4u);
    EXPECT_EQ(CFlexRules::BarCombinations(3, 2, 1, 0, 16)[0], L"1 YB4");
    EXPECT_EQ(CFlexRules::BarCombinations(3, 6, 1, 0, 32)[0], L"1 YE");
    EXPECT_EQ(CFlexRules::BarCombinations(5, 6, 1, 0, 16)[0], L"1 YB4");
    EXPECT_EQ(CFlexRules::BarCombinations(6, 6, 3, 2, 16)[0], L"1 YE");
    EXPECT_EQ(CFlexRules::BarCombinations(6, 6, 3, 0, 32)[0], L"1 YB4");
    EXPECT_TRUE(CFlexRules::BarCombinations(-1, 2, 1, 0, 16).empty());

    struct Case {
        int code;
        const wchar_t* catalog;
        Codes data;
    };
    const std::wstring copper = L"Connection:bolted/clamped/plain/tinned/spare";
    // The catalogue matters for code 5, where JTA may also take option 0. The label comes back
    // through the last argument and keeps its colon.
    const Case cases[] = {{1, L"JTA", {2, 3}}, {3, L"JTC", {2, 3}}, {5, L"JTC", {2}}, {5, L"JTA", {0, 2}}};
    for (const Case& c : cases) {
        std::wstring label;
        Codes data;
        for (const auto& option : CFlexRules::Options(copper, true, c.code, c.catalog, label))
            data.push_back(option.data);
        EXPECT_EQ(data, c.data) << c.code;
        EXPECT_EQ(label, L"Connection:");
    }
    std::wstring label;
    // The JR connection uses the first three of the four texts.
    const auto jr = CFlexRules::Options(L"Side:a/b/c/d", false, 8, L"JRA", label);
    ASSERT_EQ(jr.size(), 3u);
    EXPECT_EQ(jr[2].text, L"c");

    int lower = 0, upper = 0;
    EXPECT_TRUE(CFlexRules::LengthBounds(1, lower, upper));
    EXPECT_EQ(lower, 300);
    EXPECT_EQ(upper, 600);
    EXPECT_TRUE(CFlexRules::LengthBounds(8, lower, upper));
    EXPECT_EQ(lower, 310);
    EXPECT_EQ(upper, 500);
    // False means the length cannot be edited; FixedLength then supplies it, 1000 for code 5.
    EXPECT_FALSE(CFlexRules::LengthBounds(5, lower, upper));
    EXPECT_EQ(CFlexRules::FixedLength(5), 1000);
    EXPECT_EQ(CFlexRules::FixedLength(6), 400);
}

TEST(FlexRules, StoredTextsReadBackAndLegacyCodes)
{
    struct Case {
        const wchar_t* text;
        int code, length, combination, option;
        const wchar_t* dims;
    };
    // The first number is the code plus one, so text that is no number reads as 0 and gives -1, no
    // connection. The numbers 3, 5, 8 and 10 are older codes folded onto 1, 3 and 8. For 5 the
    // option becomes 2 although the text says 1, and a 3 without dimensions gets the legacy ones.
    // Code 5 keeps no dimensions, and fields after the option are ignored.
    const Case cases[] = {
        {L"", -1, 0, 0, 0, L""},
        {L"3/450/2", 1, 450, 2, 2, CFlexRules::kLegacyDims},
        {L"5/450/2/1:a=1", 3, 450, 2, 2, L":a=1"},
        {L"8/400/1/0", 8, 400, 1, 0, L""},
        {L"10/400/1/2:e=20", 8, 400, 1, 2, L":e=20"},
        {L"2/500/3/3:a=40,b=20", 1, 500, 3, 3, L":a=40,b=20"},
        {L"6/1000/4/2:junk", 5, 1000, 4, 2, L""},
        {L"x/y", -1, 0, 0, 0, L""},
        {L"1", 0, 0, 0, 0, L""},
        {L"7/400/2/9/9/9", 6, 400, 2, 9, L""},
    };
    for (const Case& c : cases) {
        const CFlexRules::Stored s = CFlexRules::Parse(c.text);
        EXPECT_EQ(s.code, c.code) << c.text;
        EXPECT_EQ(s.length, c.length) << c.text;
        EXPECT_EQ(s.combination, c.combination) << c.text;
        EXPECT_EQ(s.option, c.option) << c.text;
        EXPECT_EQ(s.dims, c.dims) << c.text;
    }
    // Format writes what each code uses: code 5 loses its dimensions and code 6 its option as
    // well. Older numbers do not come back as they were, since 3 is read as code 1 and written as
    // 2, so the round trip below uses current ones.
    EXPECT_EQ(CFlexRules::Format({1, 450, 3, 2, L":a=50"}), L"2/450/3/2:a=50");
    EXPECT_EQ(CFlexRules::Format({5, 1000, 4, 2, L":a=50"}), L"6/1000/4/2");
    EXPECT_EQ(CFlexRules::Format({6, 400, 1, 2, L""}), L"7/400/1");
    EXPECT_EQ(CFlexRules::Format({-1, 400, 1, 2, L""}), L"");
    for (const wchar_t* text : {L"2/450/3/2:a=50", L"9/400/1/1:e=1", L"1/0/1"})
        EXPECT_EQ(CFlexRules::Format(CFlexRules::Parse(text)), text);
}

TEST(FlexRules, DimensionTexts)
{
    // The fifth value is written under l, between h and j, so the letters do not run straight from
    // e to k.
    const int etok[7] = {20, 40, 3, 25, 50, 2, 12};
    EXPECT_EQ(CFlexRules::EtoK(etok), L":e=20,f=40,g=3,h=25,l=50,j=2,k=12");
    const int atof[6] = {50, 25, 25, 50, 2, 2};
    // The flag brings in further fields, among them y, which the plain a to f text below does not
    // have.
    EXPECT_EQ(CFlexRules::AtoF(atof, true, 25), CFlexRules::kLegacyDims);
    EXPECT_EQ(CFlexRules::AtoF(atof, false, 25), L":a=50,b=25,c=25,d=50,e=2,f=2");
    const std::wstring text = CFlexRules::kLegacyDims;
    EXPECT_EQ(CFlexRules::DimValue(text, L'a'), 50);
    EXPECT_EQ(CFlexRules::DimValue(text, L'y'), 25);
    EXPECT_EQ(CFlexRules::DimValue(text, L'k'), 0);
    // A key has to match whole, so ea is not taken for a. A missing key and an unreadable value
    // both give 0 and cannot be told apart.
    EXPECT_EQ(CFlexRules::DimValue(L":ea=5,a=7", L'a'), 7);
    EXPECT_EQ(CFlexRules::DimValue(L":a=x", L'a'), 0);
}

// --- End piece and cover ---

TEST(CoverRules, EndPiecesAndCoversOffered)
{
    // A third argument of 4 adds an end piece on subtype 2, where 3 gives two; on subtype 3 there
    // are still two.
    EXPECT_EQ(CCoverRules::EndPieceNames(false, 2, 3).size(), 2u);
    EXPECT_EQ(CCoverRules::EndPieceNames(false, 2, 4).size(), 3u);
    EXPECT_EQ(CCoverRules::EndPieceNames(false, 3, 4).size(), 2u);
    EXPECT_EQ(CCoverRules::EndPieceNames(false, 6, 4)[0], L"EMBOUT_EL1");
    EXPECT_EQ(CCoverRules::EndPieceNames(true, 3, 4)[2], L"ER6_JR");
    EXPECT_TRUE(CCoverRules::EndPieceNames(true, 4, 4).empty());

    using C = CCoverRules::JtCoverCase;
    struct Case {
        C c;
        Codes codes;
    };
    // On subtype 2 an end piece, or the last flag, narrows the covers to 12, and port 0 offers 10
    // for rating 16 but nothing for 32. On subtype 6 without an end piece the last flag turns the
    // rating rule round: 13 goes with 16 when it is off and with 32 when it is on. With end piece
    // 1 and rating 32 the port decides, 14 for port 0 and 13 for port 2.
    const Case cases[] = {
        {{2, 0, 0, 2, 16, true, false}, {11, 12, 20}},
        {{2, 0, 1, 3, 16, false, false}, {11, 12}},
        {{2, 1, 0, 2, 16, true, false}, {12}},
        {{2, 0, 0, 0, 16, true, false}, {10}},
        {{2, 0, 0, 0, 32, true, false}, {}},
        {{2, 0, 2, 0, 32, true, false}, {12}},
        {{2, 0, 3, 2, 16, true, false}, {}},
        {{2, 0, 0, 2, 16, true, true}, {12}},
        {{6, 0, 0, 0, 16, false, false}, {13}},
        {{6, 1, 0, 0, 32, false, false}, {14}},
        {{6, 1, 0, 2, 32, false, false}, {13}},
        {{6, 0, 0, 2, 32, false, false}, {}},
        {{6, 2, 0, 0, 16, false, false}, {15}},
        {{6, 2, 0, 0, 32, false, false}, {}},
        {{6, 0, 0, 0, 32, false, true}, {13}},
        {{6, 0, 0, 0, 16, false, true}, {}},
        {{6, 1, 0, 0, 16, false, true}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCoverRules::JtCovers(c.c), c.codes)
            << c.c.subtype << " k" << c.c.endPiece << " pos" << c.c.position << " port" << c.c.directionPort;
    EXPECT_EQ(CCoverRules::CoverPicture(11), L"CAPOT_CR2");
    EXPECT_EQ(CCoverRules::CoverPicture(20), L"CAPOT_CS0");
    EXPECT_EQ(CCoverRules::CoverPicture(25), L"CAPJR_CR5");
    // The double blank and the blank after CR3 belong to the text and are compared; the CS0
    // heading has no blank at its end.
    EXPECT_EQ(CCoverRules::CoverHeading(12, false, false), L"JTB  CR3 ");
    EXPECT_EQ(CCoverRules::CoverHeading(13, true, false), L"JTB  CR5 ");
    EXPECT_EQ(CCoverRules::CoverHeading(23, false, true), L"JRB  CR4 ");
    EXPECT_EQ(CCoverRules::CoverHeading(20, false, false), L"JTB  CS0");
}

TEST(CoverRules, JtCoverBoundsAndCapotRoundTrip)
{
    const int base = CCoverRules::JtBase(L"JTA", 20);
    EXPECT_EQ(base, 350);
    EXPECT_EQ(CCoverRules::JtBase(L"JTA", 10), 230);
    EXPECT_EQ(CCoverRules::JtBase(L"JTC", 20), 350);
    EXPECT_EQ(CCoverRules::JtBase(L"JTC", 32), 350);
    EXPECT_EQ(CCoverRules::JtBase(L"JTA", 40), 510);
    EXPECT_EQ(CCoverRules::JtBase(L"JTA", 50), 726);
    // Cover 10 is stored as the excess over the base: 500 - 350 = 150, and its lower bound of 430
    // is 80 over the base. Cover 11 stores the full 500. Reading therefore needs the same base as
    // writing, or the length comes out wrong.
    const CCoverRules::Bounds z = CCoverRules::ZBounds(10, base, false);
    EXPECT_EQ(z.lower, 430);
    EXPECT_EQ(z.upper, 800);
    EXPECT_EQ(CCoverRules::JtCapot(10, 500, base, false), L"10/150");
    EXPECT_EQ(CCoverRules::ReadCapot(L"10/150", false, base, false).z, 500);
    EXPECT_EQ(CCoverRules::ReadCapot(CCoverRules::JtCapot(15, 600, base, false), false, base, false).z, 600);
    EXPECT_EQ(CCoverRules::JtCapot(11, 500, base, false), L"11/500");
    EXPECT_EQ(CCoverRules::JtCapot(9, 500, base, false), L"");
    EXPECT_EQ(CCoverRules::ZBounds(12, 726, true).lower, 500);
    EXPECT_EQ(CCoverRules::ZBounds(15, 350, false).upper, 650);
    // 80 on top of 726 would be 806, but the length reads back as 800.
    EXPECT_EQ(CCoverRules::ReadCapot(L"10/80", false, 726, true).z, 800);
}

TEST(CoverRules, StoredCoversFromAFile)
{
    struct Case {
        const wchar_t* text;
        bool jr;
        int code;
        bool even;
        std::array<int, 6> values;
        const wchar_t* dims;
    };
    // An even number is the cover code plus one and sets the flag, so 24 is cover 23. The first
    // value after it belongs at index 2 and is kept for even numbers; the odd 21 drops its 120.
    // Bad or empty parts become 0 and surplus ones are ignored. An empty text gives -1, while junk
    // gives 0.
    const Case cases[] = {
        {L"", true, -1, false, {}, L""},
        {L"24/120/300/250/400/410/0:e=1", true, 23, true, {300, 250, 120, 400, 410, 0}, L":e=1"},
        {L"21/120/300/250", true, 21, false, {300, 250, 0, 0, 0, 0}, L""},
        {L"25/x/300//400/410/200/9/9", true, 25, false, {300, 0, 0, 400, 410, 200}, L""},
        {L"junk", true, 0, false, {}, L""},
    };
    for (const Case& c : cases) {
        const CCoverRules::Cover cover = CCoverRules::ReadCapot(c.text, c.jr, 350, false);
        EXPECT_EQ(cover.code, c.code) << c.text;
        EXPECT_EQ(cover.even, c.even) << c.text;
        EXPECT_EQ(cover.values, c.values) << c.text;
        EXPECT_EQ(cover.dims, c.dims) << c.text;
    }
    const std::wstring stored = L"24/120/300/250/400/410/0:e=1";
    // The base is 0 here and 350 above with the same result, because JR covers store their lengths
    // in full.
    const CCoverRules::Cover back = CCoverRules::ReadCapot(stored, true, 0, false);
    EXPECT_EQ(CCoverRules::JrCapot(back.code, back.even, back.values, back.dims), stored);
}

TEST(CoverRules, SpacingsAndSides)
{
    // 115 is the standard spacing and is stored as an empty text. A third spacing of 0 counts as
    // standard when the flag is set; otherwise the three values are written out.
    EXPECT_EQ(CCoverRules::EntraxEdge(115, 115, 115, false), L"");
    EXPECT_EQ(CCoverRules::EntraxEdge(115, 115, 0, true), L"");
    EXPECT_EQ(CCoverRules::EntraxEdge(115, 115, 0, false), L"115/115/0");
    EXPECT_EQ(CCoverRules::EntraxEdge(120, 115, 115, false), L"120/115/115");
    EXPECT_EQ(CCoverRules::EntraxFour(400, 200, 300, 100), L"400/200/300/100");
    // S = 100, R = 300 with a neutral is the second flat end piece.
    EXPECT_EQ(CCoverRules::FlatChoice(1, 300, 100, true), 2);
    EXPECT_EQ(CCoverRules::FlatChoice(1, 300, 100, false), 1);
    EXPECT_EQ(CCoverRules::FlatChoice(1, 100, 300, true), 1);
    // Swapped values or an S of 0 do not count as the second flat piece, and choice 0 is never
    // changed.
    EXPECT_EQ(CCoverRules::FlatChoice(1, 300, 0, true), 1);
    EXPECT_EQ(CCoverRules::FlatChoice(0, 300, 100, true), 0);
    EXPECT_EQ(CCoverRules::CoverSides(true, {400, 200, 300, 100}, false), (std::array<int, 2>{400, 500}));
    EXPECT_EQ(CCoverRules::CoverSides(false, {120, 100, 130, 0}, false), (std::array<int, 2>{280, 270}));
    EXPECT_EQ(CCoverRules::CoverSides(false, {120, 100, 130, 0}, true), (std::array<int, 2>{270, 270}));
}

TEST(CoverRules, JrBoundsWidthsAndRefusals)
{
    // Choice 0 with thickness 10: spacings from 70, the sum up to 700.
    const CCoverRules::Bounds b0 = CCoverRules::JrSpacingBounds(0, 1, 10, 100);
    EXPECT_EQ(b0.lower, 70);
    EXPECT_EQ(b0.upper, 700);
    EXPECT_EQ(CCoverRules::JrSpacingBounds(1, 3, 10, 100).upper, 700);
    // Here the bar's width counts, 100 + 25 = 125, with sums up to 1100. The second argument can
    // turn that round: 3 brings choice 1 back to 700, and choice 2 reaches 2100 with 1 but stays
    // at 1100 with 2.
    EXPECT_EQ(CCoverRules::JrSpacingBounds(1, 1, 10, 100).lower, 125);
    EXPECT_EQ(CCoverRules::JrSpacingBounds(1, 1, 10, 100).upper, 1100);
    EXPECT_EQ(CCoverRules::JrSpacingBounds(2, 1, 10, 100).upper, 2100);
    EXPECT_EQ(CCoverRules::JrSpacingBounds(2, 2, 10, 100).upper, 1100);

    // The spacings add up to 1100. The bar counts with its width of 100 on subtype 2 and with its
    // thickness of 10 on subtype 6, which makes the difference of 90.
    EXPECT_EQ(CCoverRules::JrTotalWidth({300, 300, 300, 200}, 2, 2, 100, 10, false), 1300);
    EXPECT_EQ(CCoverRules::JrTotalWidth({300, 300, 300, 200}, 2, 6, 100, 10, false), 1210);
    EXPECT_EQ(CCoverRules::JrTotalWidth({300, 300, 300, 200}, 1, 2, 100, 10, true), 1200);
    EXPECT_EQ(CCoverRules::JrEndWidth(2, 1, 200, 180, 100, 10, 4), 180);
    EXPECT_EQ(CCoverRules::JrEndWidth(2, 3, 200, 180, 100, 10, 4), 20 + 168 + 38);
    EXPECT_EQ(CCoverRules::JrEndWidth(3, 2, 200, 180, 100, 10, 5), 150);
    EXPECT_EQ(CCoverRules::JrEndWidth(3, 3, 200, 400, 100, 10, 4), 480);
    EXPECT_EQ(CCoverRules::JrEndWidth(6, 2, 200, 180, 100, 10, 4), 340);

    // B with A = 150, end width 100, H 600: 100 to 450.
    const CCoverRules::Bounds b = CCoverRules::JrCoverBounds(1, 300, 100, 500, true, 150);
    EXPECT_EQ(b.lower, 100);
    EXPECT_EQ(b.upper, 450);
    // Without the flag A is not taken off, so the upper bound is 500 instead of 600 - 150 = 450.
    EXPECT_EQ(CCoverRules::JrCoverBounds(1, 300, 100, 500, false, 150).upper, 500);
    EXPECT_EQ(CCoverRules::JrCoverBounds(0, 400, 100, 500, false, 0).upper, 600);
    EXPECT_EQ(CCoverRules::JrCoverBounds(5, 300, 100, 500, true, 400).upper, 900);
    EXPECT_EQ(CCoverRules::JrCoverBounds(4, 300, 100, 500, false, 0).lower, 300);

    // The function gets the bounds but no bar size, so the bounds have to tell the cases apart:
    // {125, 1100} gives the V formula and {70, 700} the T formula. With {125, 2100} the formula
    // line is left out. The second argument chooses between too small and too large, and %1 is
    // filled with the lower bound.
    const std::wstring below = CCoverRules::JrRefusal(1, true, {125, 1100}, Mm, Text);
    EXPECT_EQ(below, L"Q - V < 25 mm !\nWiden\nat least 125 mm");
    EXPECT_EQ(CCoverRules::JrRefusal(0, true, {70, 700}, Mm, Text), L"P - T < T + 50 mm !\nWiden\nat least 70 mm");
    EXPECT_EQ(CCoverRules::JrRefusal(2, true, {125, 2100}, Mm, Text), L"Widen\nat least 125 mm");
    EXPECT_EQ(CCoverRules::JrRefusal(2, false, {70, 700}, Mm, Text), L"P+Q+R+S + T > 700 mm !\nReduce\nunchanged");
}

} // namespace
