// The parts of the exchange walk that hang on single elements: the JHF tee
// made of a tee and a bent piece (its offset pair, and the length it
// carries when its main line is resumed), the JHF line turned over, the JS
// kit positions and turned double elbows, and the tee that ends its main
// line on a labelled path. Every file made goes through the grammar checker.

#include "ExchangeFixture.h"
#include "ExchangeGrammar.h"

#include <functional>

namespace {

using namespace qlm::test;

constexpr std::uint32_t kJointVariant1 = 1u << 8;
constexpr std::uint32_t kMark = 1u << 12;

class ExchangeWalk : public ExchangeFixture {
protected:
    // The CAD file's lines from the first path line on (the header is
    // checked elsewhere), after the grammar check of both files.
    static std::vector<std::string> Body(CRun& run)
    {
        const std::string bim = CExchangeWriter(run, true).WriteBytes();
        EXPECT_EQ(ExchangeGrammar::Check(bim, true), "") << bim;
        const std::string bytes = CExchangeWriter(run, false).WriteBytes();
        EXPECT_EQ(ExchangeGrammar::Check(bytes, false), "") << bytes;
        std::vector<std::string> lines = Lines(bytes);
        std::size_t first = 0;
        while (first < lines.size() && !lines[first].starts_with("pos:"))
            ++first;
        return std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end());
    }
    static std::string CountLine(CRun& run)
    {
        for (const std::string& line : Lines(CExchangeWriter(run, false).WriteBytes()))
            if (line.starts_with("nbdev:"))
                return line;
        return {};
    }
};

// A JHF run: an end, a joint, then a tee whose branch leaves to the left
// (walked first) to a joint and an end, while its main line goes on to a
// joint and an end.
struct JhfTeeRun {
    CDev* tee = nullptr;
    CDev* branchJoint = nullptr;
};

JhfTeeRun BuildJhfTee(CRun& run, const std::wstring& teeRef, int branchTurn, int teeLength, int branchLength,
                      const std::wstring& branchJointRef = L"JHF26J3")
{
    JhfTeeRun r;
    CDev& feed = ExchangeFixture::Start(run, 1, 0, L"JHF26FEED");
    CDev& joint = ExchangeFixture::Next(feed, CDev::typeJoint, 2000, L"JHF26J1", 0, kJointVariant1);
    r.tee = &ExchangeFixture::Next(joint, 3, teeLength, teeRef);
    r.branchJoint =
        &ExchangeFixture::Next(*r.tee, CDev::typeJoint, branchLength, branchJointRef, branchTurn, kJointVariant1);
    ExchangeFixture::Next(*r.branchJoint, CDev::typeStart, 0, L"JHF26END3", 0, 1);
    CDev& main = ExchangeFixture::Next(*r.tee, CDev::typeJoint, 3000, L"JHF26J2", 0, kJointVariant1);
    ExchangeFixture::Next(main, CDev::typeStart, 0, L"JHF26END2", 0, 1);
    return r;
}

TEST_F(ExchangeWalk, JhfBentTeeWritesItsOffsetAndCarriesItsLengthIntoTheMainLine)
{
    CRun& run = NewRun(L"JHF", L"26");
    BuildJhfTee(run, L"JHF26PB01", 1, 500, 1500);
    const std::vector<std::string> expected = {
        "pos:?0000",
        "dev:070000/00200@@002000/00214@$JHF26FEED",
        "pos:S2000",
        // The tee (branch to the left: sub code 2, variant "Calibre" / 10),
        // then the offset to the left by Q - P and back, an end, and an
        // elbow whose two legs are the tee's first leg.
        "dev:410202/00214@$JHF26PB01",
        "pos:gt001L0090S1000L0090",
        "dev:070000",
        "pos:L0090L0090",
        "dev:210100/00200@@000500/00201@@000500",
        "pos:S0500L0090S0500",
        "dev:070000/00214@$JHF26END3",
        "pos:end",
        // Resumed at the tee: no "#st#", no straight token; the tee's 500 mm
        // go into the next part's first leg.
        "dev:120000/00200@@003500/00214@$JHF26J2",
        "pos:st001S3000",
        "dev:070000/00214@$JHF26END2",
        "pos:end",
    };
    EXPECT_EQ(Body(run), expected) << Joined(Body(run));
    EXPECT_EQ(CountLine(run), "nbdev:00007");
}

TEST_F(ExchangeWalk, JhfTeePairNamesAnEndJointWithoutLength)
{
    struct Case {
        int turn;
        const wchar_t* jointRef;
        int jointLength;
        std::vector<std::string> lines; // from the tee's line on, four lines
    } cases[] = {
        // Branch to the right: sub code 1, the offset goes right; the joint
        // after the tee is a flange adapter without length, so the end
        // names it.
        {2, L"JHF26FA01", 0,
         {"dev:410102/00214@$JHF26PB01", "pos:gt001R0090S0000R0090", "dev:070000/00214@$JHF26FA01",
          "pos:L0090L0090"}},
        // A joint with length is not named.
        {2, L"JHF26FA01", 400,
         {"dev:410102/00214@$JHF26PB01", "pos:gt001R0090S0400R0090", "dev:070000", "pos:L0090L0090"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jointLength);
        CRun& run = NewRun(L"JHF", L"26");
        BuildJhfTee(run, L"JHF26PB01", c.turn, 0, c.jointLength, c.jointRef);
        const std::vector<std::string> body = Body(run);
        ASSERT_GE(body.size(), 9u) << Joined(body);
        EXPECT_EQ(std::vector<std::string>(body.begin() + 3, body.begin() + 7), c.lines) << Joined(body);
        EXPECT_EQ(body[7], "dev:210200");
        EXPECT_EQ(body[8], "pos:S0000R0090S0000");
    }
}

TEST_F(ExchangeWalk, ResumedTeesWriteTheirLengthUnlessBent)
{
    // A plain JHF tee with its branch upwards: the resumption is written
    // and the tee's length leads the main line; the next part keeps its leg.
    CRun& run = NewRun(L"JHF", L"26");
    BuildJhfTee(run, L"JHF26TE01", 3, 500, 1500);
    const std::vector<std::string> body = Body(run);
    const std::vector<std::string> resumed = {"dev:#st#", "pos:st001S0500", "dev:120000/00200@@003000/00214@$JHF26J2",
                                              "pos:S3000"};
    ASSERT_GE(body.size(), 9u) << Joined(body);
    EXPECT_EQ(body[3], "dev:220309/00200@@000500/00201@@001500/00202@@003000/00214@$JHF26TE01");
    EXPECT_EQ(std::vector<std::string>(body.end() - 6, body.end() - 2), resumed) << Joined(body);
}

TEST_F(ExchangeWalk, JhfLineTurnedOverFlipsThePathAndTheEndVariant)
{
    // end, joint, straight, joint, feed of subtype 3: the straight and the
    // feed carry the turned-over mark or not. Each change of the mark
    // between neighbours (passing joints) turns the path over and flips the
    // side the feed's variant reads.
    struct Case {
        bool straightMarked;
        bool feedMarked;
        int turnOvers;
        const char* feed;
    } cases[] = {
        {false, false, 0, "dev:030106"},
        {true, true, 1, "dev:030105"},
        {true, false, 2, "dev:030106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.straightMarked) + std::to_string(c.feedMarked));
        CRun& run = NewRun(L"JHF", L"26");
        CDev& end = Start(run, 1, 0, L"JHF26END");
        CDev& joint = Next(end, CDev::typeJoint, 2000, L"JHF26J1", 0, kJointVariant1);
        CDev& straight = Next(joint, CDev::typeStraight, 0, L"JHF26S", 0, c.straightMarked ? kMark : 0);
        CDev& closing = Next(straight, CDev::typeJoint, 3000, L"JHF26J2", 0, kJointVariant1);
        Next(closing, CDev::typeStart, 0, L"JHF26FEED", 0, 3u | (1u << 20) | (c.feedMarked ? kMark : 0));
        const std::vector<std::string> body = Body(run);
        int turnOvers = 0;
        std::string feed;
        for (const std::string& line : body) {
            for (std::size_t at = line.find("T0180n0180"); at != std::string::npos;
                 at = line.find("T0180n0180", at + 1))
                ++turnOvers;
            if (line.find("JHF26FEED") != std::string::npos)
                feed = line;
        }
        EXPECT_EQ(turnOvers, c.turnOvers) << Joined(body);
        EXPECT_TRUE(feed.starts_with(c.feed)) << feed;
    }
}

TEST_F(ExchangeWalk, JsKitPositionByTheDeviceItSitsIn)
{
    // An end and a joint, then the layout; the kit piece (placed flag 2)
    // is 200 mm long, the joint after the layout 500 mm.
    using Layout = std::function<void(CDev& joint, const std::wstring& elbowRef)>;
    const Layout kitAfterElbow = [](CDev& joint, const std::wstring& ref) {
        CDev& elbow = Next(joint, CDev::typeElbow, 300, ref);
        CDev& kit = Next(elbow, CDev::typeKit, 200, L"JSA25KIT", 1);
        kit.m_nPlaced = 2;
        Next(kit, CDev::typeJoint, 500, L"JSA25J2", 0, kJointVariant1);
    };
    const Layout kitAfterTwoElbows = [](CDev& joint, const std::wstring& ref) {
        CDev& elbow = Next(joint, CDev::typeElbow, 300, ref);
        CDev& second = Next(elbow, CDev::typeElbow, 250, L"JSA25EL02", 1);
        CDev& kit = Next(second, CDev::typeKit, 200, L"JSA25KIT", 3);
        kit.m_nPlaced = 2;
        Next(kit, CDev::typeJoint, 500, L"JSA25J2", 0, kJointVariant1);
    };
    const Layout kitBeforeElbow = [](CDev& joint, const std::wstring& ref) {
        CDev& kit = Next(joint, CDev::typeKit, 200, L"JSA25KIT");
        kit.m_nPlaced = 2;
        CDev& elbow = Next(kit, CDev::typeElbow, 300, ref);
        Next(elbow, CDev::typeJoint, 500, L"JSA25J2", 1, kJointVariant1);
    };
    struct Case {
        const char* name;
        const Layout* layout;
        const wchar_t* ref;
        const char* device;
    } cases[] = {
        // In an elbow: 256. The kit piece is a chain link, so the elbow's
        // second leg runs through it to the joint.
        {"elbow", &kitAfterElbow, L"JSA25CF01", "dev:210100/00200@@000300/00201@@000700/00256@@000200/00214@$JSA25CF01"},
        {"elbow, no kit named", &kitAfterElbow, L"JSA25EL01", "dev:210100/00200@@000300/00201@@000700/00214@$JSA25EL01"},
        // In a pair of elbows: 512.
        {"elbow pair", &kitAfterTwoElbows, L"JSA2541F1",
         "dev:240500/00200@@000300/00201@@000250/00202@@000700/00512@@000200/00214@$JSA2541F1"},
        // Before an elbow, nothing open: 128 on the elbow, whose first leg
        // runs back through the kit piece.
        {"before an elbow", &kitBeforeElbow, L"JSA25CF01",
         "dev:210100/00200@@000500/00201@@000500/00128@@000200/00214@$JSA25CF01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRun& run = NewRun(L"JSA");
        CDev& end = Start(run, 1, 0, L"JSA25END");
        CDev& joint = Next(end, CDev::typeJoint, 1000, L"JSA25J1", 0, kJointVariant1);
        (*c.layout)(joint, c.ref);
        const std::vector<std::string> devices = DevLines(run);
        ASSERT_GE(devices.size(), 2u) << Joined(devices);
        EXPECT_EQ(devices[1], c.device) << Joined(devices);
        Body(run); // the grammar check
    }
}

TEST_F(ExchangeWalk, JsDoubleElbowTurnedOverByItsReference)
{
    // An end, a joint of 1000 mm, an elbow of 300 mm (then a second one
    // when `second` is set), a joint of 500 mm and an end.
    struct Case {
        const wchar_t* ref;
        int turn;
        int second;
        bool turnedOver;
    } cases[] = {
        {L"JSA25EL a=250", 3, 0, true},   // up: a double elbow, a= other than P
        {L"JSA25EL A=250", 4, 0, true},   // "A=" when there is no "a="
        {L"JSA25EL a=300", 3, 0, false},  // a= equal to P
        {L"JSA25EL a=0", 3, 0, false},    // not positive
        {L"JSA25EL a=250", 1, 0, false},  // a plain elbow to the left
        {L"JSA25EL", 3, 0, false},
        {L"JSA25EL a=250", 1, 2, true},   // left then right: family 23, sub code 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qlm::ToUtf8(c.ref) + " " + std::to_string(c.turn) + std::to_string(c.second));
        CRun& run = NewRun(L"JSA");
        CDev& end = Start(run, 1, 0, L"JSA25END");
        CDev& joint = Next(end, CDev::typeJoint, 1000, L"JSA25J1", 0, kJointVariant1);
        CDev* last = &Next(joint, CDev::typeElbow, 300, c.ref);
        int lastTurn = c.turn;
        if (c.second != 0) {
            last = &Next(*last, CDev::typeElbow, 300, L"JSA25EL02", c.turn);
            lastTurn = c.second;
        }
        CDev& closing = Next(*last, CDev::typeJoint, 500, L"JSA25J2", lastTurn, kJointVariant1);
        Next(closing, CDev::typeStart, 0, L"JSA25END2", 0, 1);
        const std::vector<std::string> body = Body(run);
        ASSERT_GE(body.size(), 5u) << Joined(body);
        // The mark goes on the path line before the elbow's device and
        // into the path after it.
        EXPECT_EQ(body[2], c.turnedOver ? "pos:S1000n0180" : "pos:S1000") << Joined(body);
        EXPECT_EQ(body[4].ends_with("n0180"), c.turnedOver) << body[4];
        EXPECT_TRUE(body[3].starts_with(c.second != 0 ? "dev:2301" : "dev:210" + std::to_string(c.turn))) << body[3];
    }
}

TEST_F(ExchangeWalk, TeeEndingItsMainLineOnALabelledPath)
{
    // end, joint, a straight with two exits (to the left a tee whose main
    // line ends and whose branch goes up; straight on a joint and an end).
    CRun& run = NewRun(L"JSA");
    CDev& end = Start(run, 1, 0, L"JSA25FEED");
    CDev& joint = Next(end, CDev::typeJoint, 1000, L"JSA25J1", 0, kJointVariant1);
    CDev& straight = Next(joint, CDev::typeStraight, 0, L"JSA25S1");
    CDev& onward = Next(straight, CDev::typeJoint, 700, L"JSA25J5", 0, kJointVariant1);
    Next(onward, CDev::typeStart, 0, L"JSA25END5", 0, 1);
    CDev& tee = Next(straight, 3, 400, L"JSA25TE01", 1);
    CDev& branch = Next(tee, CDev::typeJoint, 600, L"JSA25J4", 3, kJointVariant1);
    Next(branch, CDev::typeStart, 0, L"JSA25END4", 0, 1);
    const std::vector<std::string> expected = {
        "pos:?0000",
        "dev:070000/00200@@001000/00214@$JSA25FEED",
        "pos:S1000",
        // The move round the tee (R + Q = 0 + 600), then the tee's device
        // and its path led by the label turned into "s0".
        "dev:#Te#",
        "pos:gt001L0090S0400U0090S0600R0090R0090S0600L0090L0090",
        "dev:220300/00200@@000400/00201@@000600/00214@$JSA25TE01",
        "pos:s0001gt001L0090S0400U0090S0600",
        "dev:070000/00214@$JSA25END4",
        "pos:end",
        "dev:#st#",
        "pos:st001",
        "dev:120300/00200@@000700/00214@$JSA25J5",
        "pos:S0700",
        "dev:070000/00214@$JSA25END5",
        "pos:end",
    };
    EXPECT_EQ(Body(run), expected) << Joined(Body(run));
    EXPECT_EQ(CountLine(run), "nbdev:00005");
}

} // namespace
