// The JT engine's element pass: support positions, the lines of the
// double-bar ratings, feed-unit accessories and transformer packages (with
// their message), fire barriers between joints, end closures, thermal
// accessories and the RAL 7035 references.

#include "JTEngineFixture.h"

#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"

namespace {

using namespace qlm::test;

// Runs the JT engine's steps one at a time on hand-built chains of elements and checks what each
// leaves behind: accessories, properties, rewritten references, counters, remarks and messages.
// Some tests call SetSupportPositions or SplitDoubleBar directly. The others open a pass with
// OnPassStart, hand over elements through ProcessElement, and call OnPassEnd where the result
// depends on the end of the pass. What an engine writes lands partly in the engine and partly on
// the run's own elements, so both are inspected.
class JTElementPass : public JTEngineFixture {
protected:
    // A joint measured from: start, then a joint at `port` carrying the
    // reference, then the part's end (a joint of `length` mm).
    struct Measured {
        CDev* joint;
        CDev* end;
    };
    // Hangs the chain on the run's start piece. Reference and measure lie on different elements:
    // the near joint gets the reference, the far one the length and the orientation. Both joints
    // use the same port number, so the part runs on in one direction.
    Measured PartAt(CRunJT& run, int port, int length, int orientation, const std::wstring& reference)
    {
        CDev& start = StartOf(run);
        CDev& joint = Put(start, port, CDev::typeJoint, 0, 500, reference);
        CDev& end = Put(joint, port, CDev::typeJoint, 0, length);
        end.m_nOrientation = orientation;
        return {&joint, &end};
    }
};

TEST_F(JTElementPass, SupportPositionsOfStraightParts)
{
    struct Case {
        int port;
        int length;
        int orientation;
        const wchar_t* text;
        int count;
    };
    // Each item reads port:position, and the count is the number of items. With orientation 32,
    // 3600 mm gives 300, 1800 and 3300, that is 300 mm from each end and the middle. With
    // orientation 16 it gives the thirds, 1200 and 2400. The 700 mm part has one support in its
    // middle, at 350.
    const Case cases[] = {
        {0, 2400, 32, L"0:300/0:2100", 2},
        {2, 2400, 32, L"2:1700", 1},
        {0, 3600, 16, L"0:1200/0:2400", 2},
        {0, 3600, 32, L"0:300/0:1800/0:3300", 3},
        {4, 700, 32, L"4:350", 1},
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        const Measured part = PartAt(run, c.port, c.length, c.orientation, Padded(L"JTA2500ET420"));
        CTestEngineJT engine(run);
        engine.SetSupportPositions(*part.joint);
        EXPECT_EQ(Prop(*part.joint, L"SUPP"), c.text) << c.port << " " << c.length;
        EXPECT_EQ(engine.GetSupports(), c.count) << c.port << " " << c.length;
    }
}

TEST_F(JTElementPass, SupportPositionsOfElbowsAndCombinedParts)
{
    // `u` is the length of the leg into the elbow and `m` that of the leg out of it. With 700 and
    // 700 the supports stand at 533 and 167, and 533 + 167 = 700, the length of a leg. A first leg
    // without a support still keeps its place, hence the text that starts with a slash.
    struct Case {
        const wchar_t* reference;
        int u;
        int m;
        const wchar_t* text;
        int count;
    };
    // Housing width 135: both legs lose 67.
    const Case cases[] = {
        {L"JTA2500LP4A2", 400, 700, L"/41:167", 1}, // the short leg has no support of its own
        {L"JTA2500LP4A2", 700, 700, L"4:533/41:167", 2},
        {L"JTA2500ZP4", 400, 150, L"41:0/416:0", 1}, // two items count as one
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& start = StartOf(run);
        CDev& joint = Put(start, 4, CDev::typeJoint, 0, 500);
        CDev& elbow = Put(joint, 4, CDev::typeElbow, 0, c.u, Padded(c.reference));
        Put(elbow, 1, CDev::typeJoint, 0, c.m);
        CTestEngineJT engine(run);
        // The engine is handed the elbow, but the text has to end up on the joint before it.
        engine.SetSupportPositions(elbow);
        EXPECT_EQ(Prop(joint, L"SUPP"), c.text) << qlm::Narrow(c.reference) << " " << c.u;
        EXPECT_EQ(engine.GetSupports(), c.count) << qlm::Narrow(c.reference) << " " << c.u;
    }
}

TEST_F(JTElementPass, DoubleBarPartsAddTheirBarSupportsAndCountTwice)
{
    CRunJT& run = NewRun(L"JTC", L"63", L"4");
    const Measured part = PartAt(run, 0, 3000, 32, Padded(L"JTC6300ET411") + L"l=3000");
    CTestEngineJT engine(run);
    ASSERT_EQ(engine.m_bDoubleBar, 1);
    int group = 0;
    engine.SplitDoubleBar(*part.joint, group);
    // Kind 85 is the bar support: two for 3000 mm, kept apart from the supports of the run that
    // are counted below.
    EXPECT_EQ(Accessories(engine, 85), 2);
    engine.SetSupportPositions(*part.joint);
    EXPECT_EQ(engine.GetSupports(), 6) << "three supports, twice";
}

TEST_F(JTElementPass, AnEHPartDoesNotExistInADoubleBarRating)
{
    // JTA 50 is a double-bar rating as well. Instead of a split the part leaves remark 3, and both
    // of its values hold the rating in its four-digit form, 5000.
    CRunJT& run = NewRun(L"JTA", L"50", L"4");
    const Measured part = PartAt(run, 0, 2000, 32, Padded(L"JTA5000EH440"));
    CTestEngineJT engine(run);
    int group = 0;
    engine.SplitDoubleBar(*part.joint, group);
    const CCalcRemark* remark = Remark(engine, 3);
    ASSERT_NE(remark, nullptr);
    EXPECT_EQ(remark->m_nValue1, 5000);
    EXPECT_EQ(remark->m_nValue2, 5000);
}

// In letter mode the two single-bar lines are listed: an "LC" part's "a="
// above 300 is lowered by 188 on the first bar and raised by 376 on the
// second.
TEST_F(JTElementPass, TheTwoBarsOfADoubleBarElbow)
{
    struct Case {
        int a;
        const wchar_t* first;
        const wchar_t* second;
    };
    // The second bar starts from the value the first was given. 600 - 188 = 412 is still above
    // 300, so the second becomes 412 + 376 = 788. 400 - 188 = 212 is not, so the second stays at
    // 212.
    const Case cases[] = {{600, L"a=412", L"a=788"}, {400, L"a=212", L"a=212"}};
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTC", L"63", L"4");
        run.SetProp(L"INDEXGRP", L"2aa"); // "2a" after the set-up: letter mode
        const std::wstring reference = Padded(L"JTC6300LC4B") + qlm::FormatText(L"a=%d,b=250", c.a);
        const Measured part = PartAt(run, 0, 1000, 32, reference);
        CTestEngineJT engine(run);
        int group = 0;
        engine.SplitDoubleBar(*part.joint, group);
        std::vector<std::wstring> bars;
        // Each bar is listed under rating 32 although the run has 63, so "JTC3200LC" picks out the
        // two lines. They are taken in list order, the first bar before the second.
        for (const auto& accessory : engine.GetAccessories())
            if (accessory.m_nKind == -1 && qlm::StartsWith(accessory.m_strText, L"JTC3200LC"))
                bars.push_back(accessory.m_strText);
        ASSERT_EQ(bars.size(), 2u) << c.a;
        EXPECT_NE(bars[0].find(c.first), std::wstring::npos) << qlm::Narrow(bars[0]);
        EXPECT_TRUE(bars[0].ends_with(L"a")) << "first bar";
        EXPECT_NE(bars[1].find(c.second), std::wstring::npos) << qlm::Narrow(bars[1]);
        EXPECT_TRUE(bars[1].ends_with(L"b")) << "second bar";
        EXPECT_TRUE(part.joint->m_strRef.ends_with(L"!")) << qlm::Narrow(part.joint->m_strRef);
        EXPECT_NE(part.joint->m_strRef.find(L" \nGroup=1"), std::wstring::npos);
    }
}

TEST_F(JTElementPass, FeedUnitsAddTheirCoversAndGiveBackAnUnusedGroup)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    CDev& feed = StartOf(run, 2);
    feed.m_nCode |= 1u << 20;
    feed.SetProp(L"CAPOT", L"12");
    feed.SetProp(L"CLINQ", L"1"); // one set: no flexible bars
    CTestEngineJT engine(run);
    engine.OnPassStart();
    engine.ProcessElement(feed, 1);
    EXPECT_EQ(Accessories(engine, 16), 1);
    EXPECT_EQ(engine.GetGroup(), 1);
    const std::wstring pos1 = Prop(feed, L"POS1");
    EXPECT_TRUE(qlm::StartsWith(pos1, L"03" + run.GetPartReference(16))) << qlm::Narrow(pos1);
    EXPECT_TRUE(pos1.ends_with(L" \nGroup=1"));
    for (int kind = 141; kind <= 164; ++kind)
        EXPECT_EQ(Accessories(engine, kind), 0) << kind;

    // Nothing to add: the group number is given back; a plain start piece
    // counts as a feed.
    CRunJT& plain = NewRun(L"JTA", L"25", L"4");
    CDev& bare = StartOf(plain, 2);
    bare.m_nCode |= 1u << 20;
    CDev& end = Put(bare, 4, CDev::typeStart, 0, 2000, plain.GetDeviceLabel(CDev::typeStart, 0));
    CTestEngineJT other(plain);
    other.OnPassStart();
    other.ProcessElement(bare, 1);
    EXPECT_EQ(other.GetGroup(), 0);
    // The bare feed unit leaves the count at -1, and the plain start piece brings it to 0.
    EXPECT_EQ(other.GetFeedCount(), -1);
    other.ProcessElement(end, 2);
    EXPECT_EQ(other.GetFeedCount(), 0);
}

// A transformer feed on a JTA run of rating 25: "KVA" 0 takes the 1600 kVA
// entry; "KVA" 3 (1000 kVA) suits ratings 16 and 20 only, and the message
// shows in an interactive calculation without remarks only.
TEST_F(JTElementPass, TransformerPackagesAndTheirMessage)
{
    struct Case {
        const wchar_t* kva;
        int mode;
        bool remark;
        std::size_t messages;
        bool package;
    };
    // The third and fourth rows each change one thing against the second: mode 0 is not
    // interactive, and a remark already present silences the message. "99" matches no entry and is
    // reported like an unsuitable one.
    const Case cases[] = {{L"0", 1, false, 0, true},
                          {L"3", 1, false, 1, false},
                          {L"3", 0, false, 0, false},
                          {L"3", 1, true, 0, false},
                          {L"99", 1, false, 1, false}};
    for (const Case& c : cases) {
        // The messages gather in the application object, which outlives the cases, so each case
        // has to start from an empty list.
        m_app.m_arrMessages.clear();
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& feed = StartOf(run, 20);
        feed.m_nCode |= 2u << 24; // fed from a transformer
        feed.SetProp(L"KVA", c.kva);
        CTestEngineJT engine(run, c.mode);
        engine.OnPassStart();
        if (c.remark) {
            // The remark has to be in place before ProcessElement runs, since that is where the
            // message is decided.
            engine.AddRemark(&feed, 5, L"", 0, 0);
            engine.CommitRemark();
        }
        engine.ProcessElement(feed, 1);
        const std::string what = qlm::Narrow(c.kva) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(m_app.m_arrMessages.size(), c.messages) << what;
        int packages = 0;
        for (int kind = 171; kind <= 184; ++kind)
            packages += Accessories(engine, kind);
        EXPECT_EQ(packages > 0, c.package) << what;
        if (c.package) {
            EXPECT_TRUE(qlm::StartsWith(Prop(feed, L"POS1"), L"07")) << what;
            EXPECT_GT(Accessories(engine, 151), 0) << "the package's flexible bars";
        }
    }
}

// Flexible bar sets from "CLINQ" (sets n, length a, bars b, step code c, then
// an optional parameter text) on a JTA 25 feed unit with four conductors.
TEST_F(JTElementPass, FlexibleBarSets)
{
    struct Case {
        const wchar_t* clinq;
        int kind;
        int first;
        const wchar_t* firstText;
        int second;
        const wchar_t* secondText;
    };
    // Twelve pieces come out of each row. The third splits them into 8 and 4, and the c of its
    // second line is 30 = 10 + 20, the first line's c plus its d. "2/300" leaves out the last two
    // numbers and is still read. "8/0/0/0" yields no parameters, so its text is just the group.
    const Case cases[] = {
        {L"3/500/0/0", 143, 12, L"l=500,a=50,b=25,c=25,d=50,e=2,f=2,y=25", 0, nullptr},
        {L"2/300", 141, 12, L"l=300,e=0,f=0,y=25", 0, nullptr},
        {L"4/400/0/0:c=10,d=20,f=3,y=25", 151, 8, L"l=400,c=10,d=20,f=3,y=25", 4, L"l=400,c=30,d=20,f=3,y=25"},
        {L"8/0/0/0", 31, 12, L"", 0, nullptr},
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& feed = StartOf(run, 2);
        feed.m_nCode |= 1u << 20;
        feed.SetProp(L"CLINQ", c.clinq);
        CTestEngineJT engine(run);
        engine.OnPassStart();
        engine.ProcessElement(feed, 1);
        const std::string what = qlm::Narrow(c.clinq);
        std::vector<std::pair<int, std::wstring>> sets;
        for (const auto& accessory : engine.GetAccessories())
            if (accessory.m_nKind == c.kind)
                sets.emplace_back(accessory.m_nCount, accessory.m_strText);
        ASSERT_EQ(sets.size(), c.second ? 2u : 1u) << what;
        EXPECT_EQ(sets[0].first, c.first) << what;
        EXPECT_EQ(sets[0].second, std::wstring(c.firstText) + L" \nGroup=1") << what;
        if (c.second) {
            EXPECT_EQ(sets[1].first, c.second) << what;
            EXPECT_EQ(sets[1].second, std::wstring(c.secondText) + L" \nGroup=1") << what;
        }
        EXPECT_TRUE(qlm::StartsWith(Prop(feed, L"POS2"), L"02")) << what;
    }
}

// "JTPackage" elements: a transformer package takes the language file's
// reference and its "NEEDREF"; a switchboard package its accessories. A JTC
// run of rating 50 shows message 30188 (interactive, without remarks).
TEST_F(JTElementPass, PackagesOfTransformersAndSwitchboards)
{
    m_app.m_arrMessages.clear();
    CRunJT& run = NewRun(L"JTC", L"50", L"4");
    CDev& package = StartOf(run, 0);
    package.m_strRef = L"JTPackage";
    package.m_nCode |= 2u << 24;
    CTestEngineJT engine(run, 1);
    engine.OnPassStart();
    engine.ProcessElement(package, 1);
    // "JTPackage" only marks the element and must be replaced by a real reference, here
    // "JTTRPACK7P4", for the switchboard below one that starts with "QLM-FX".
    EXPECT_EQ(qlm::TrimRight(package.m_strRef), L"JTTRPACK7P4");
    EXPECT_EQ(Prop(package, L"NEEDREF"), L"SELVIC4P7");
    EXPECT_EQ(m_app.m_arrMessages.size(), 1u);

    CRunJT& board = NewRun(L"JTA", L"25", L"4");
    CDev& fed = StartOf(board, 4);
    fed.m_strRef = L"JTPackage";
    fed.m_nCode |= 1u << 24; // a switchboard, breaker side 0
    fed.SetProp(L"DISJ", L"QA16N3");
    CTestEngineJT other(board, 1);
    other.OnPassStart();
    other.ProcessElement(fed, 1);
    EXPECT_EQ(Accessories(other, 20), 1);
    EXPECT_EQ(Accessories(other, 100), 1);
    EXPECT_EQ(Accessories(other, 71), 0) << "no neutral pole with neutral 4";
    EXPECT_TRUE(qlm::StartsWith(fed.m_strRef, L"QLM-FX")) << qlm::Narrow(fed.m_strRef);
    // The list is not cleared between the two runs, so the 1 is still the message of the JTC run.
    EXPECT_EQ(m_app.m_arrMessages.size(), 1u) << "no message for JTA";
}

TEST_F(JTElementPass, FireBarriersBetweenJointsTakeTheirLengthCode)
{
    struct Case {
        const wchar_t* reference;
        int length;
        int joint;
        const wchar_t* expected;
        const wchar_t* parameter;
    };
    // The length that counts is the piece plus the joint behind it; the 500 mm joint before it
    // stays out. 1200 + 300 = 1500 gets a length code of its own and "l=1500". 1700 + 300 = 2000
    // and 3700 + 300 = 4000 are standard lengths, so no "l=" is written.
    const Case cases[] = {
        {L"JTA25ET4CF", 1200, 300, L"JTA2500ET41A", L"l=1500"}, {L"JTA25ET4CF", 1700, 300, L"JTA2500ET420", nullptr},
        {L"JTA25ET4CF", 3700, 300, L"JTA2500ET440", nullptr},   {L"JTA25ET4CF", 3500, 300, L"JTA2500ET43F", L"l=3800"},
        {L"JTA25ET4CF", 4000, 200, L"JTA2500ET43E", L"l=4200"}, {L"JTA25ED4CF", 2500, 300, L"JTA2500ED4302", L"l=2800"},
    };
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        CDev& start = StartOf(run);
        CDev& before = Put(start, 4, CDev::typeJoint, 0, 500);
        CDev& piece = Put(before, 4, CDev::typeKit, 1, c.length, Padded(c.reference));
        CDev& after = Put(piece, 4, CDev::typeJoint, 0, c.joint);
        Put(after, 4, CDev::typeStart, 0, 1000);
        CTestEngineJT engine(run);
        engine.OnPassStart();
        engine.ProcessElement(piece, 3);
        const std::string what = qlm::Narrow(c.reference) + " " + std::to_string(c.length + c.joint);
        EXPECT_TRUE(qlm::StartsWith(piece.m_strRef, c.expected)) << what << ": " << qlm::Narrow(piece.m_strRef);
        if (c.parameter)
            EXPECT_TRUE(piece.m_strRef.ends_with(c.parameter)) << what;
        else
            EXPECT_EQ(piece.m_strRef.find(L"l="), std::wstring::npos) << what;
        // The piece was made with subtype 1; rewriting its reference has to reset that too.
        EXPECT_EQ(piece.GetSubtype(), 0);
    }
}

TEST_F(JTElementPass, EndClosuresAndThermalAccessoriesComeOncePerPass)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    run.SetProp(L"THERMAL", L"1");
    CDev& start = StartOf(run);
    CDev* previous = &start;
    std::vector<CDev*> joints;
    // With 25 joints each of the three thermal kinds comes out above zero: 25 of kind 130, 2 of
    // 131 and 1 of 132 in a pass.
    for (int i = 0; i < 25; ++i) {
        previous = &Put(*previous, 4, CDev::typeJoint, 0, 1000);
        joints.push_back(previous);
    }
    CDev& tee1 = Put(*previous, 4, 3, 0, 500);
    CDev& tee2 = Put(tee1, 4, 3, 0, 500);
    Put(tee2, 4, CDev::typeStraight, 0, 500);

    CTestEngineJT engine(run);
    // The counters start again with each OnPassStart, so the second pass finds -2 and 25 once
    // more. The accessories are kept from pass to pass, which is why their expected counts grow
    // with `pass`.
    for (int pass = 0; pass < 2; ++pass) {
        engine.OnPassStart();
        for (CDev* element : {&tee1, &tee2, &start})
            engine.ProcessElement(*element, 1);
        for (CDev* joint : joints)
            engine.ProcessElement(*joint, 1);
        EXPECT_EQ(engine.GetFeedCount(), -2);
        EXPECT_EQ(engine.GetPlugJoints(), 25);
        engine.OnPassEnd();
        EXPECT_EQ(Accessories(engine, 10), 2 * (pass + 1)) << "two end closures a pass";
        EXPECT_EQ(Accessories(engine, 130), 25 * (pass + 1));
        EXPECT_EQ(Accessories(engine, 131), 2 * (pass + 1));
        EXPECT_EQ(Accessories(engine, 132), 1 * (pass + 1));
    }
}

TEST_F(JTElementPass, ThermalTextsThatAreNotNumbers)
{
    struct Case {
        const wchar_t* text;
        int k130;
        int k131;
        int k132;
    };
    // The first entry is not a count; the next three are the counts of kinds 130, 131 and 132. An
    // unreadable first entry cancels everything, as "x/5/5/5" shows. An unreadable count reads as
    // 0 and the one after it is still used: "3/4/b/2" gives 4, 0 and 2.
    const Case cases[] = {{L"x/5/5/5", 0, 0, 0}, {L"2", 0, 0, 0}, {L"2/7", 7, 0, 0}, {L"3/4/b/2", 4, 0, 2}};
    for (const Case& c : cases) {
        CRunJT& run = NewRun(L"JTA", L"25", L"4");
        run.SetProp(L"THERMAL", c.text);
        StartOf(run);
        CTestEngineJT engine(run);
        engine.OnPassStart();
        engine.OnPassEnd();
        EXPECT_EQ(Accessories(engine, 130), c.k130) << qlm::Narrow(c.text);
        EXPECT_EQ(Accessories(engine, 131), c.k131) << qlm::Narrow(c.text);
        EXPECT_EQ(Accessories(engine, 132), c.k132) << qlm::Narrow(c.text);
    }
}

// The options a user sets on a part rewrite the letters of its reference
// they stand for, before its rating is written in four digits; a part the
// option does not name keeps its letters.
TEST_F(JTElementPass, OptionsRewriteThePartsTheyName)
{
    // For EH44 two things have to agree. The part's own reference must be JTA 25 with a fitting
    // ending: on the same run of rating 25, "JTA40EH740" keeps its letters. The run's neutral must
    // have the option: with neutral 4, "JTA25EH740" keeps them too. Where both hold, the last
    // digit becomes 4 (740 to 744, 7403 to 7404). ETFT turns "ET" into "FT".
    const struct {
        const char* name;
        const wchar_t* neutral;
        const wchar_t* option;
        const wchar_t* reference;
        const wchar_t* rewritten;
    } cases[] = {
        {"EH44 on an H 40 part", L"7", L"EH44", L"JTA25EH740", L"JTA2500EH744"},
        {"EH44 on a D 403 part", L"7", L"EH44", L"JTA25ED7403", L"JTA2500ED7404"},
        {"EH44 on another H part", L"7", L"EH44", L"JTA25EH750", L"JTA2500EH750"},
        {"EH44 on another D part", L"7", L"EH44", L"JTA25ED7404", L"JTA2500ED7404"},
        {"EH44 on a JTA 40 part", L"7", L"EH44", L"JTA40EH740", L"JTA4000EH740"},
        {"EH44 where the neutral has none", L"4", L"EH44", L"JTA25EH740", L"JTA2500EH740"},
        {"no option", L"7", nullptr, L"JTA25EH740", L"JTA2500EH740"},
        {"ETFT on a straight part", L"4", L"ETFT", L"JTA25ET4200", L"JTA2500FT4200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJT& run = NewRun(L"JTA", L"25", c.neutral);
        CDev& start = StartOf(run);
        CDev& part = Put(start, 4, CDev::typeStraight, 0, 1000, Padded(c.reference));
        // The property is written directly and not through OptionEH44, which would refuse it on
        // the neutral 4 run; that row would then no longer test the engine's own check.
        if (c.option)
            part.SetProp(c.option, L"1");
        CTestEngineJT engine(run);
        engine.OnPassStart();
        engine.ProcessElement(part, 2);
        EXPECT_EQ(qlm::TrimRight(part.m_strRef), c.rewritten);
    }
}

TEST_F(JTElementPass, Ral7035MarksTheExpandedReference)
{
    CRunJT& run = NewRun(L"JTA", L"25", L"4");
    run.SetProp(L"RAL", L"7035");
    CDev& start = StartOf(run);
    CDev& elbow = Put(start, 4, CDev::typeElbow, 0, 1000, Padded(L"JTA25LC4A"));
    CTestEngineJT engine(run);
    engine.OnPassStart();
    engine.ProcessElement(elbow, 2);
    // Both steps show in the result: the rating grows from "25" to "2500", and the "G" directly
    // follows the last letter, not the padding.
    EXPECT_EQ(qlm::TrimRight(elbow.m_strRef), L"JTA2500LC4AG");
}

} // namespace
