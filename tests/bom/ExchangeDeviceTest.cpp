// The device codes of the exchange file: header codes, straight tokens,
// elbow pairs, the special devices, start elements and conductor positions.

#include "ExchangeFixture.h"

#include "bom/CExchangeDevice.h"
#include "bom/ExchangeFormat.h"

namespace {

using namespace qlm::test;

// The codes depend on catalog and value together: calibre 04 gives 0400 for JTA but 40 for JSA,
// and neutral 5 gives 5, 4 or 2 poles for JTA, JSA and JHF. Blanks around the neutral are ignored,
// as " 0 " shows.
TEST(ExchangeCodes, RatingPoleAndProductCodes)
{
    struct Rating {
        const wchar_t* catalog;
        const wchar_t* calibre;
        const wchar_t* code;
    } ratings[] = {
        {L"JHF", L"26", L"2200"}, {L"JHF", L"14", L"1000"}, {L"JHF", L"20", L"20"},  {L"JRA", L"12", L"1250"},
        {L"JRA", L"16", L"1600"}, {L"JRC", L"31", L"3150"}, {L"JSA", L"06", L"63"},  {L"JSA", L"04", L"40"},
        {L"JTA", L"04", L"0400"}, {L"JTA", L"25", L"2500"}, {L"JSB", L"13", L"135"}, {L"OZC", L"99", L"1000"},
    };
    for (const Rating& r : ratings)
        EXPECT_EQ(CExchangeWriter::RatingCode(r.catalog, r.calibre), r.code) << qlm::ToUtf8(r.catalog) << " "
                                                                             << qlm::ToUtf8(r.calibre);
    struct Pole {
        const wchar_t* catalog;
        const wchar_t* neutral;
        const wchar_t* code;
    } poles[] = {{L"JTA", L"0.5", L"5"}, {L"JSA", L"5", L"4"}, {L"JTA", L"5", L"5"}, {L"JHF", L"5", L"2"},
                 {L"JRA", L" 0 ", L"3"}, {L"JTA", L"1", L"4"}, {L"JTA", L"4", L"4"}};
    for (const Pole& p : poles)
        EXPECT_EQ(CExchangeWriter::PoleCode(p.catalog, p.neutral), p.code) << qlm::ToUtf8(p.catalog) << " "
                                                                           << qlm::ToUtf8(p.neutral);
    // The catalog's case does not matter, and the code comes out in capitals; JSA and JSB also get
    // a suffix.
    EXPECT_EQ(CExchangeWriter::ProductCode(L"JSA"), L"JSAnew");
    EXPECT_EQ(CExchangeWriter::ProductCode(L"Jsb"), L"JSB-APOD");
    EXPECT_EQ(CExchangeWriter::ProductCode(L"jta"), L"JTA");
}

TEST(ExchangeCodes, StraightStretchesAndNumberFormats)
{
    // A token holds four digits, so a longer stretch is cut into full S9999 tokens and a
    // remainder: 25000 = 9999 + 9999 + 5002. An exact multiple gets no S0000 after it, and a
    // length of 0 adds nothing to the path.
    const std::pair<long long, const wchar_t*> stretches[] = {
        {25000, L"S9999S9999S5002"}, {9998, L"S9998"}, {9999, L"S9999"}, {19998, L"S9999S9999"}, {5, L"S0005"}, {0, L""}};
    for (const auto& [length, tokens] : stretches) {
        std::wstring path;
        CExchangeWriter::AddStraight(path, length);
        EXPECT_EQ(path, tokens) << length;
    }
    // The width includes the sign: -5 in four places is -005, not -0005.
    EXPECT_EQ(exchange_format::Padded(-5, 4), L"-005");
    EXPECT_EQ(exchange_format::Signed(12, 6), L"+00012");
    EXPECT_EQ(exchange_format::Signed(-12, 6), L"-00012");
    EXPECT_EQ(exchange_format::Real(-57.5, 16, 1, false), L"-0000000000057.5");
    // 57.25 is exact in binary, so one decimal is a true tie, and the expected result takes the
    // even digit: 57.2.
    EXPECT_EQ(exchange_format::Real(57.25, 16, 1, false), L"00000000000057.2");
    EXPECT_EQ(exchange_format::Real(1.5, 21, 5, true), L"+00000000000001.50000");
}

// The row is the first turn and the column the second, both counted from 1. The same turn twice
// gives -1, opposite turns give 0, and a change between the L/R and U/D planes gives its own
// number from 5 to 12.
TEST(ExchangeCodes, ElbowPairsFollowTheTurnTable)
{
    // a \ d: L R U D.
    const int expected[4][4] = {{-1, 0, 5, 6}, {0, -1, 7, 8}, {9, 10, -1, 0}, {11, 12, 0, -1}};
    for (int a = 1; a <= 4; ++a)
        for (int d = 1; d <= 4; ++d)
            EXPECT_EQ(CExchangeDeviceCoder::ElbowPair(a, d), expected[a - 1][d - 1]) << a << "," << d;
    // Turn 0 means straight on, so there is no pair to look up.
    EXPECT_EQ(CExchangeDeviceCoder::ElbowPair(0, 1), -1);
}

// A JT run: a feed, a joint, two elbows turning a then d, a joint, a
// straight; the device lines of the elbows.
struct ElbowCase {
    // The turn from the first elbow into the second; the next field is the turn from the second
    // elbow into the closing joint.
    int first;
    int second;
    std::vector<std::string> devices;
};

class ExchangeElbows : public ExchangeFixture {};

TEST_F(ExchangeElbows, TwoElbowsMakeOneDeviceOrTwo)
{
    // L then U becomes one 2405 device and L then R one 2301 device. L twice has no pair in the
    // turn table and becomes two 2101 devices. A single device carries all three lengths, 500, 300
    // and 700; of two devices, the first carries 500 and 300 and the second 300 and 700, so the
    // middle length appears in both.
    const ElbowCase cases[] = {
        {1, 3, {"dev:240505/00200@@000500/00201@@000300/00202@@000700/00214@$JTA25EL01"}},
        {1, 2, {"dev:230105/00200@@000500/00201@@000300/00202@@000700/00214@$JTA25EL01"}},
        {1, 1,
         {"dev:210105/00200@@000500/00201@@000300/00212@@000001/00214@$JTA25EL01",
          "dev:210105/00200@@000300/00201@@000700/00212@@000001/00214@$JTA25EL02"}},
    };
    for (const ElbowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        CRun& run = NewRun(L"JTA");
        CDev& feed = Start(run, 2, 1, L"JTA25EA01");
        CDev& joint = Next(feed, CDev::typeJoint, 1000, L"JTA25EJ01", 0, 1u << 8);
        CDev& elbow1 = Next(joint, CDev::typeElbow, 500, L"JTA25EL01");
        CDev& elbow2 = Next(elbow1, CDev::typeElbow, 300, L"JTA25EL02", c.first);
        CDev& closing = Next(elbow2, CDev::typeJoint, 700, L"JTA25EJ02", c.second, 1u << 8);
        Next(closing, CDev::typeStraight, 2000, L"JTA25EJS", 0);
        std::vector<std::string> devices = DevLines(run);
        // Must stop the test here, because the iterators below would run past the end of a shorter
        // list.
        ASSERT_GE(devices.size(), 2u + c.devices.size()) << Joined(devices);
        // The lines of the feed and the first joint come before the elbows, hence the offset of 2.
        const std::vector<std::string> elbows(devices.begin() + 2, devices.begin() + 2 + static_cast<long>(c.devices.size()));
        EXPECT_EQ(elbows, c.devices) << Joined(devices);
    }
}

// The first two elbows turn L then U and are written as one 2405 device under the first elbow's
// reference. The third is left alone with its L turn and becomes a 2101 device. With the feed and
// the first joint that makes four lines; the last joint adds none.
TEST_F(ExchangeElbows, AThirdElbowThatJoinsNothingClosesThePair)
{
    CRun& run = NewRun(L"JTA");
    CDev& feed = Start(run, 2, 1, L"JTA25EA01");
    CDev& joint = Next(feed, CDev::typeJoint, 1000, L"JTA25EJ01", 0, 1u << 8);
    CDev& elbow1 = Next(joint, CDev::typeElbow, 500, L"JTA25EL01");
    CDev& elbow2 = Next(elbow1, CDev::typeElbow, 300, L"JTA25EL02", 1);
    CDev& elbow3 = Next(elbow2, CDev::typeElbow, 200, L"JTA25EL03", 3);
    Next(elbow3, CDev::typeJoint, 700, L"JTA25EJ02", 1, 1u << 8);
    const std::vector<std::string> devices = DevLines(run);
    ASSERT_EQ(devices.size(), 4u) << Joined(devices);
    EXPECT_TRUE(devices[2].starts_with("dev:2405")) << devices[2];
    EXPECT_NE(devices[2].find("JTA25EL01"), std::string::npos);
    EXPECT_TRUE(devices[3].starts_with("dev:2101")) << devices[3];
    EXPECT_NE(devices[3].find("JTA25EL03"), std::string::npos);
}

TEST_F(ExchangeElbows, SpecialDevicesAreWrittenAsTheirTexts)
{
    CRun& run = NewRun(L"JTA");
    CDev& open = Start(run, 0, 0, L"JTA25EOPEN");
    CDev& loose = Next(open, CDev::typeJoint, 1000, L"JTA25EJ01");
    // Marks the joint as not placed, which makes it the #Jt# device.
    loose.m_nPlaced = 0;
    CDev& joint = Next(loose, CDev::typeJoint, 1000, L"JTA25EJ02", 0, 1u << 8);
    CDev& park = Next(joint, CDev::typeStart, 0, L"JTA25EPK", 0, 4);
    (void)park;
    const std::vector<std::string> devices = DevLines(run);
    const std::string text = Joined(devices);
    // Joined ends each line with a line feed, so a match also proves that no attribute follows the
    // code.
    EXPECT_NE(text.find("dev:#00#\n"), std::string::npos) << text;
    EXPECT_NE(text.find("dev:#Jt#\n"), std::string::npos) << text;
    EXPECT_NE(text.find("dev:#Pk#\n"), std::string::npos) << text;
}

// With the default neutral 4 there are four conductors centred on zero, at 1.5 and 0.5 times the
// spacing: 80 gives 120, 40, -40 and -120, and 120 gives 180, 60, -60 and -180. The reference is
// the same in both cases, so only the calibre can make the difference.
TEST_F(ExchangeElbows, JhfFeedSpacingFollowsTheRating)
{
    // Subtype 3, end-piece kind 3, no "ENTRAX": 80 below rating 36, else 120.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"26", "/00204@.00000000000120.0/00205@.00000000000040.0/00206@.-0000000000040.0/00207@.-0000000000120.0"},
        {L"36", "/00204@.00000000000180.0/00205@.00000000000060.0/00206@.-0000000000060.0/00207@.-0000000000180.0"},
    };
    for (const auto& [calibre, positions] : cases) {
        CRun& run = NewRun(L"JHF", calibre);
        CDev& feed = Start(run, 3, 3, L"JHF26FEED");
        Next(feed, CDev::typeJoint, 1000, L"JHF26J", 0, 1u << 8);
        const std::vector<std::string> devices = DevLines(run);
        ASSERT_FALSE(devices.empty());
        EXPECT_TRUE(devices[0].starts_with("dev:0303")) << devices[0];
        EXPECT_NE(devices[0].find(positions), std::string::npos) << devices[0];
    }
}

TEST_F(ExchangeElbows, JrFeedsWriteAPositionPerConductor)
{
    // The neutral sets the number of conductors. The first four positions use consecutive ids, but
    // the fifth goes to 219, not 208.
    struct Case {
        const wchar_t* neutral;
        std::vector<int> attributes;
    } cases[] = {{L"5", {204, 205, 206, 207, 219}}, {L"4", {204, 205, 206, 207}}, {L"3", {204, 205, 206}}};
    for (const Case& c : cases) {
        CRun& run = NewRun(L"JRA", L"16", c.neutral);
        CDev& feed = Start(run, 2, 1, L"JRA16FEED");
        Next(feed, CDev::typeJoint, 1000, L"JRA16J", 0, 1u << 8);
        const std::vector<std::string> devices = DevLines(run);
        ASSERT_FALSE(devices.empty());
        std::vector<int> found;
        // The "@." ending picks out real values only, so the lengths written with "@@" are not
        // collected. Scanning the whole range also catches a position that should not be there.
        for (int id = 200; id < 230; ++id)
            if (devices[0].find("/00" + std::to_string(id) + "@.") != std::string::npos)
                found.push_back(id);
        EXPECT_EQ(found, c.attributes) << devices[0];
    }
}

// Neighbouring positions differ by the spacings in order. The zero point is the middle conductor
// for three or five (70, 30, 0, -20, -30), and halfway between the second and third for four,
// where the gap of 30 gives 15 and -15. A five-conductor feed spans 40 + 30 + 20 + 10 = 100 and so
// runs from 50 to -50.
TEST(ExchangeCodes, JrPositionsFromTheBarSpacings)
{
    const std::array<int, 4> spacings{40, 30, 20, 10};
    struct Case {
        int conductors;
        int family;
        std::array<double, 5> positions;
        int count;
    } cases[] = {
        {3, 4, {40, 0, -30, 0, 0}, 3},
        {4, 4, {55, 15, -15, -35, 0}, 4},
        {5, 4, {70, 30, 0, -20, -30}, 5},
        // Feeds (family 1) are centred between the first and last position.
        {5, 1, {50, 10, -20, -40, -50}, 5},
    };
    for (const Case& c : cases) {
        CExchangeDevice device;
        device.m_nFamily = c.family;
        CExchangeDeviceCoder::JRPositions(device, spacings, c.conductors);
        EXPECT_EQ(device.m_dPositions, c.positions) << c.conductors << " conductors, family " << c.family;
        // The count is needed because unused entries stay 0, which is also a valid position.
        EXPECT_EQ(device.m_nPositions, c.count);
    }
}

TEST(ExchangeCodes, EntraxPositions)
{
    // In subtype 1 the numbers are gaps: 80/60/50 puts the middle pair at 30 and -30, then 30 + 80
    // = 110 and -30 - 50 = -80. A single number serves for every gap. In subtype 2 they are the
    // positions themselves, the last two negated, and an empty field leaves itself and what
    // follows at 0. Three conductors take the first three of the four positions without being
    // centred again.
    struct Case {
        const wchar_t* entrax;
        int sub;
        int conductors;
        std::array<double, 5> positions;
    } cases[] = {
        {L"80", 1, 4, {120, 40, -40, -120, 0}},
        {L"80/60/50", 1, 4, {110, 30, -30, -80, 0}},
        {L"80/60/50/40", 2, 4, {80, 60, -50, -40, 0}},
        {L"80/60//40", 2, 4, {80, 60, 0, 0, 0}},
        {L"80", 1, 3, {120, 40, -40, 0, 0}},
    };
    for (const Case& c : cases) {
        CExchangeDevice device;
        device.m_nSub = c.sub;
        CExchangeDeviceCoder::EntraxPositions(device, c.entrax, c.conductors);
        EXPECT_EQ(device.m_dPositions, c.positions) << qlm::ToUtf8(c.entrax);
    }
}

} // namespace
