// The JR split engine on the sample catalogue: a whole run calculated into
// its parts and accessories, the engine's hooks on their own (legs, end
// choice, references of connection units, parameters), and the element pass
// (fire barriers, flexible bars, group suffixes, joint accessories).

#include "JRRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CSplitEngineJR.h"
#include "runs/CDevHousingRow.h"
#include "runs/CRangeTables.h"
#include "runs/CSplitRow.h"
#include "runs/TextNumber.h"

#include <map>

namespace {

using namespace qlm::test;

class JREngine : public JRRunFixture {
protected:
    // A run of the document with its start element at the origin facing +x.
    CRunJR& DrawnRun(const wchar_t* neutral = L"4")
    {
        auto owned = std::make_unique<CRunJR>(L"A", &m_doc);
        CRunJR& run = *owned;
        m_doc.AddRun(std::move(owned));
        run.SetProp(L"Calibre", L"16");
        run.SetProp(L"Neutral", neutral);
        CDev& start = AddStart(run, run.GetDeviceLabel(CDev::typeStart, 0));
        start.m_nEntryPort = 4;
        start.m_nOrientation = 16;
        start.m_bPortOpen = {0, 0, 0, 0, 1, 0};
        start.m_nSection = {0, 190, 100};
        start.m_nSectionOut = start.m_nSection;
        start.CreateBox(CDev::kBodySlot).Set(start.m_ptPos, 100, 104, 194);
        m_doc.AddToScene(start.GetBox(CDev::kBodySlot));
        m_start = &start;
        return run;
    }

    // An element hung at the parent's port, `length` beyond it, with its
    // boxes and its length booked as the drawing books it.
    CDev& Draw(CDev& parent, int port, int type, int length, int subtype = 0)
    {
        CDev& dev = AddChild(parent, port, type, parent.m_pRun->GetDeviceLabel(type, subtype));
        dev.m_nLength = dev.m_nDrawnLength = length;
        dev.m_nCode = dev.m_nBaseCode = static_cast<std::uint32_t>(subtype);
        dev.DeriveSection();
        for (int p = 0; p < CDev::kPorts; ++p)
            dev.m_bPortOpen[static_cast<std::size_t>(p)] = p == OppositePort(port) || type >= CDev::typeKit ? 0 : 1;
        dev.CreateBox(CDev::kBodySlot).m_nStyle = 0x100;
        dev.CreateBox(OppositePort(port)).m_nStyle = 0x100;
        if (!parent.GetBox(port))
            parent.CreateBox(port).m_nStyle = 0x100;
        dev.PlaceAfterParent(length);
        dev.UpdateBoxes(0);
        if (!dev.GetBox(CDev::kBodySlot)->IsInList())
            m_doc.AddToScene(dev.GetBox(CDev::kBodySlot));
        CDev::ComputeConnection(parent, dev);
        dev.m_pRun->AddLinearLength(dev.m_strCalibre, length, dev.GetVariant());
        return dev;
    }

    // The bill of materials: quantity by trimmed reference.
    static std::map<std::wstring, int> Bom(const CRun& run)
    {
        std::map<std::wstring, int> rows;
        const CBillOfMaterials& bill = run.GetBill();
        for (int row = 0; row < bill.RowCount(); ++row) {
            const std::optional<std::wstring> reference = bill.GetCellText(row, CBillOfMaterials::kindRef);
            const std::optional<std::wstring> quantity = bill.GetCellText(row, CBillOfMaterials::kindQuantity);
            if (reference && quantity && !reference->empty())
                rows[Squeezed(*reference)] += qlm::TextToInt(*quantity);
        }
        return rows;
    }

    // A reference with its runs of blanks shown as one.
    static std::wstring Squeezed(const std::wstring& text)
    {
        std::wstring out;
        for (const wchar_t c : qlm::Trim(text))
            if (c != L' ' || out.empty() || out.back() != L' ')
                out += c;
        return out;
    }

    static int Sides(const CRun& run, const std::wstring& head)
    {
        int count = 0;
        for (const auto& element : run.GetElements())
            if (element->m_nType == CDev::typeQuantity && qlm::StartsWith(element->m_strRef, head))
                ++count;
        return count;
    }

    CDev* m_start = nullptr;
};

// --- A whole run ---

TEST_F(JREngine, APlainRunWithAnElbowBecomesItsPartsAndJointAccessories)
{
    CRunJR& run = DrawnRun();
    CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, 6400);
    Draw(elbow, 5, CDev::typeStart, 3400);
    ASSERT_EQ(run.GetConnectionSide(elbow, 0, 5, 0), 2);
    EXPECT_TRUE(CSplitEngineJR(run).ElbowsStretch());

    std::map<std::wstring, int> first;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(run.Compute(1), 1);
        EXPECT_EQ(run.m_nState, 2);
        EXPECT_TRUE(run.GetLinearLines().empty());
        // The pass keeps boxes out of the scene until its end, which puts
        // every element's body back.
        for (const auto& element : run.GetElements()) {
            if (const CBox* body = element->GetBox(CDev::kBodySlot)) {
                EXPECT_TRUE(body->IsInList()) << element->m_nType;
            }
        }
        EXPECT_TRUE(m_doc.GetScene().GetDisplayList().IsConsistent());

        const std::map<std::wstring, int> bom = Bom(run);
        EXPECT_EQ(bom.at(L"JRA1600ET430 n=3P+N"), 3);
        EXPECT_EQ(bom.at(L"JRA1600LP4A n=3P+N"), 1);
        EXPECT_EQ(bom.at(L"JRA1600EK4 n=3P+N"), 2);
        EXPECT_EQ(bom.at(L"JRA1600YA4 n=3P+N"), 3);
        EXPECT_EQ(bom.at(L"JRB0190EM10"), 3);
        EXPECT_EQ(bom.at(L"JRB0000RH1"), 3);
        EXPECT_EQ(bom.at(L"JRB0000MF1"), 3);
        EXPECT_EQ(bom.at(L"JRB0000DA1"), 1);
        EXPECT_EQ(m_app.m_arrMessages.size(), 0u);
        // The supports written add up to the run's count.
        int supports = 0;
        for (const auto& element : run.GetElements())
            if (const std::wstring* text = element->GetProp(L"SUPP"); text && !text->empty())
                supports += 1 + static_cast<int>(std::count(text->begin() + std::min<std::size_t>(2, text->size()),
                                                            text->end(), L'/'));
        EXPECT_EQ(*run.GetProp(L"SUPP"), std::to_wstring(supports));
        EXPECT_GT(supports, 0);
        if (pass == 0)
            first = bom;
        else
            EXPECT_EQ(bom, first) << "a second calculation gives the same result";
    }
}

// A straight no standard length fits is a made-to-measure straight, not the
// straight of a fire barrier, whose split row also takes straight lengths.
TEST_F(JREngine, AStraightOfNoStandardLengthIsMadeToMeasure)
{
    CRunJR& run = DrawnRun();
    Draw(*m_start, 4, CDev::typeStart, 2000);
    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(run.m_nState, 2);
    const std::map<std::wstring, int> bom = Bom(run);
    std::string lines;
    for (const auto& [reference, quantity] : bom)
        lines += qlm::Narrow(reference) + "\n";
    int madeToMeasure = 0;
    for (const auto& [reference, quantity] : bom) {
        EXPECT_EQ(reference.find(L"CF"), std::wstring::npos) << lines;
        if (qlm::StartsWith(reference, L"JRA1600ET499"))
            madeToMeasure += quantity;
    }
    EXPECT_EQ(madeToMeasure, 1) << lines;
}

// The support texts of runs turning once: straights of each length class
// and elbows turning every way, the end pieces with and without room.
TEST_F(JREngine, SupportTextsFollowTheStretchesAndTheTurn)
{
    struct Case {
        int before;
        int port;
        int after;
        const wchar_t* texts;
    };
    const Case cases[] = {
        {800, 1, 400, L"41:0|"},
        {2500, 1, 1500, L"4:300/4:1800|41:0/41:1250|"},
        {6400, 1, 3400, L"4:750/4:2250|4:750/4:2250|41:0|1:750/1:2250|"},
        {800, 2, 400, L"42:0/4:250|"},
        {2500, 2, 1500, L"4:300/4:1800|42:0|"},
        {6400, 2, 3400, L"4:750/4:2250|4:750/4:2250|42:0|2:2300|"},
        {800, 3, 400, L"4:675|"},
        {2500, 3, 1500, L"4:300/4:1800|4:275|"},
        {6400, 3, 3400, L"4:750/4:2250|4:750/4:2250|4:275|3:700|"},
        {800, 5, 400, L"45:0|"},
        {2500, 5, 1500, L"4:300/4:1800|45:0/45:1250|"},
        {6400, 5, 3400, L"4:750/4:2250|4:750/4:2250|45:0|5:750/5:2250|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.port << " " << c.after);
        CRunJR& run = DrawnRun();
        CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, c.before);
        Draw(elbow, c.port, CDev::typeStart, c.after);
        ASSERT_EQ(run.Compute(0), 1);
        std::wstring texts;
        for (const auto& element : run.GetElements())
            if (const std::wstring* text = element->GetProp(L"SUPP"); text && !text->empty())
                texts += *text + L"|";
        EXPECT_EQ(qlm::Narrow(texts), qlm::Narrow(c.texts));
    }
}

// --- The hooks ---

TEST_F(JREngine, CombinedElbowPartsServeTheirThirdLeg)
{
    CRunJR& run = DrawnRun();
    CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, 3000);
    Draw(elbow, 5, CDev::typeStart, 3000);
    CSplitEngineJR engine(run);
    engine.BuildChains();
    ASSERT_EQ(engine.GetChains().size(), 2u);
    // The elbow that opens the second chain: leg 2 in the base.
    const auto& chain = engine.GetChains()[1];
    EXPECT_EQ(engine.GetLegIndex(chain, 0, L"JRA16ZP4"), 3);
    EXPECT_EQ(engine.GetLegIndex(chain, 0, L"JRA16CP41"), 3);
    EXPECT_EQ(engine.GetLegIndex(chain, 0, L"JRA16LP4A"), 2);
}

// A pass reads the run's prefix and neutral once: after it, references
// follow the run as it is then, and the next pass reads it again.
TEST_F(JREngine, AfterAPassReferencesFollowTheRunsNeutral)
{
    CRunJR& run = DrawnRun();
    Draw(*m_start, 4, CDev::typeStart, 3000);
    CSplitEngineJR engine(run);
    CDev straight;
    straight.m_pRun = &run;
    straight.m_nType = CDev::typeStraight;
    CSplitLink link;
    link.m_pDev = &straight;
    engine.BuildChains();
    EXPECT_EQ(engine.MakeReference(link, 0), Padded(L"JRA16##4"));
    engine.Compute(0);
    run.SetProp(L"Neutral", L"5");
    EXPECT_EQ(engine.MakeReference(link, 0), Padded(L"JRA16##5"));
    engine.BuildChains();
    EXPECT_EQ(engine.MakeReference(link, 0), Padded(L"JRA16##5"));
    run.SetProp(L"Calibre", L"25");
    engine.BuildChains();
    EXPECT_EQ(engine.MakeReference(link, 0), Padded(L"JRA25##5"));
}

// A pass reads the run's housing once as well: after it, a connection
// unit's cover follows the housing the run has then.
TEST_F(JREngine, AfterAPassCoversFollowTheRunsHousing)
{
    CRunJR& run = DrawnRun();
    Draw(*m_start, 4, CDev::typeStart, 3000);
    m_start->m_nCode = 2u | (2u << 20);
    m_start->SetProp(L"ENTRAX", L"100/100/100");
    m_start->SetProp(L"CAPOT", L"23/200/10/10/10/10/0");
    CSplitEngineJR engine(run);
    engine.BuildChains();
    engine.Compute(0);
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"a=145,b=145,c=377,d=377,x=655,y=190,m=200");
    SetHousingHeight(run, 300);
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"a=200,b=200,c=250,d=250,x=400,y=300,m=200");
}

// While a calculation runs the body rows are taken by element kind without
// checking the run on every look-up; once it has ended, a change of what the
// run gives the body key finds the row of the new key. Each run gets a row of
// its own for its elbow's key before the change (length 1111) and after it
// (2222), put last so that they win over the sample's rows.
TEST_F(JREngine, BodyRowsTakenDuringACalculationFollowTheRunAfterIt)
{
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"Calibre", L"20"},
        {L"Neutral", L"5"},
    };
    auto key = [](const CRunJR& run, const CDev& element) {
        std::wstring text = Padded(L"");
        element.ApplyCalibre(text);
        run.BuildElementReference(element, text);
        return text.substr(0, 12) + std::wstring(10, L' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.name));
        CRunJR& run = DrawnRun();
        CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, 2500);
        Draw(elbow, 1, CDev::typeStart, 1500);
        const std::wstring first = *run.GetProp(c.name);
        const std::wstring before = key(run, elbow);
        run.SetProp(c.name, c.value);
        const std::wstring after = key(run, elbow);
        ASSERT_NE(before, after);
        run.SetProp(c.name, first);

        CRangeTables tables = *run.GetRangeTables();
        for (const auto& [pattern, length] : {std::pair{before, 1111}, std::pair{after, 2222}}) {
            CDevHousingRow row;
            row.m_strPartRef = pattern;
            row.m_nLength6 = length;
            tables.m_arrDevHousings.push_back(row);
        }
        run.SetRangeTables(std::make_shared<const CRangeTables>(std::move(tables)));
        ASSERT_EQ(run.Compute(0), 1);
        const CDev* calculated = nullptr;
        for (const auto& element : run.GetElements())
            if (element->m_nType == CDev::typeElbow)
                calculated = element.get();
        ASSERT_NE(calculated, nullptr);
        EXPECT_EQ(run.GetElementSize(*calculated).m_nLength, 1111);
        run.SetProp(c.name, c.value);
        EXPECT_EQ(run.GetElementSize(*calculated).m_nLength, 2222);
    }
}

// The window of a split row's sixth leg caps the part's length: rows met in
// turn each give their own cap, however many rows come and go.
TEST_F(JREngine, EachRowsSixthWindowCapsItsPart)
{
    CRunJR& run = DrawnRun();
    Draw(*m_start, 4, CDev::typeStart, 3000);
    CSplitEngineJR engine(run);
    CDev straight;
    straight.m_pRun = &run;
    straight.m_nType = CDev::typeStraight;
    CSplitLink link;
    link.m_pDev = &straight;
    auto cap = [&](const std::wstring& window) {
        CSplitRow row;
        row.m_strPartRef = Padded(L"JRA16ET4");
        row.m_strLeg[5] = window;
        int minimum = 0;
        int maximum = 5000;
        engine.AddOptions(link, row, minimum, maximum, 1);
        return maximum;
    };
    for (int round = 0; round < 2; ++round)
        for (int limit = 1000; limit < 2000; limit += 100)
            EXPECT_EQ(cap(std::to_wstring(limit)), limit) << round;
    EXPECT_EQ(cap(L""), 5000);
    EXPECT_EQ(cap(L"3000-4000"), 3000);
    EXPECT_EQ(cap(L"1000"), 1000);
}

TEST_F(JREngine, WithoutTheLastFlagTheEndChoiceAlternates)
{
    CRunJR& run = DrawnRun();
    CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, 3000);
    Draw(elbow, 5, CDev::typeStart, 3000);
    CSplitEngineJR engine(run);
    engine.BuildChains();
    auto chain = engine.GetChains().front();
    const int last = static_cast<int>(chain.size()) - 1;
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), 0);
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last);
    // A new pass starts afresh.
    engine.BuildChains();
    EXPECT_EQ(engine.ChooseEndLink(chain, 0), last);
}

TEST_F(JREngine, ConnectionUnitsOfFormZeroCannotBeNamed)
{
    CRunJR& run = DrawnRun();
    m_start->m_nCode = 2; // an end connection unit without its form
    m_start->m_strRef = run.GetDeviceLabel(CDev::typeStart, 2);
    Draw(*m_start, 4, CDev::typeStart, 3000);
    CSplitEngineJR engine(run);
    engine.BuildChains();
    CSplitLink link = engine.GetChains().front().front();
    const std::wstring reference = engine.MakeReference(link, 0);
    EXPECT_EQ(reference, Padded(L"ZZZZZZZZZZZ"));
    engine.CommitRemark();
    EXPECT_EQ(engine.GetRemarks().GetRemarks()[0].m_nCode, 2);
}

TEST_F(JREngine, OnlyMadeToMeasureElbowsGetDimensions)
{
    CRunJR& run = DrawnRun();
    CDev& elbow = Draw(*m_start, 4, CDev::typeElbow, 3000);
    Draw(elbow, 5, CDev::typeStart, 1000);
    CSplitEngineJR engine(run);
    engine.BuildChains();
    CSplitLink link = engine.GetChains().front().back();
    CSplitCut cut;
    cut.m_pDev = &elbow;
    cut.m_nPort = link.m_nInPort;
    cut.m_nLength = 450;
    EXPECT_EQ(engine.MakeParams(link, cut, Padded(L"JRA16LC4A")), L"");
    EXPECT_EQ(engine.MakeParams(link, cut, Padded(L"JRA16LC4B")), L"x=450,y=1000");
    EXPECT_EQ(engine.MakeParams(link, cut, Padded(L"JRA16ET4")), L"");
}

TEST_F(JREngine, CoversOutsideTheirLimitsAreMarked)
{
    CRunJR& run = DrawnRun();
    m_start->m_nCode = 2u | (2u << 20);
    m_start->SetProp(L"ENTRAX", L"100/100/100");
    CSplitEngineJR engine(run);
    // y = 190: a and b raised to 145; x = 3 x 145 (the minimum 120 + 25)
    // + 100 + the bar width 120.
    m_start->SetProp(L"CAPOT", L"23/200/10/10/10/10/0");
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"a=145,b=145,c=377,d=377,x=655,y=190,m=200");
    m_start->SetProp(L"CAPOT", L"23/50/10/10/10/10/0");
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"a=145,b=145,c=377,d=377,x=655,y=190,m=50 !!!");
    m_start->SetProp(L"CAPOT", L"23/200/10/10");
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"");
    m_start->SetProp(L"ENTRAX", L"400/400/400");
    m_start->SetProp(L"CAPOT", L"23/200/10/10/10/10/0");
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'C'), L"SP");
    EXPECT_EQ(engine.GetConnectionParams(*m_start, L'?'), L"p=400,q=400,r=400,u=150,v=120");
}

// --- The element pass ---

TEST_F(JREngine, FireBarriersBetweenJointsTakeTheirLengthClass)
{
    const struct {
        int own;
        int joint;
        std::wstring expected;
    } cases[] = {
        {700, 500, Padded(L"JRA16ET415") + L"x=1200"},
        {200, 200, Padded(L"JRA16ET410") + L"x=400"},
        {1500, 1500, Padded(L"JRA16ET430") + L"x=3000"},
        {1600, 1600, L"JR fire-barrier kit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qlm::Narrow(c.expected));
        CRunJR& run = NewRun();
        CDev& start = Feed(run, 0);
        CDev& before = Hang(start, CDev::typeJoint, 0, 3000);
        CDev& barrier = Hang(before, CDev::typeKit, 1, c.own);
        CDev& after = Hang(barrier, CDev::typeJoint, 0, c.joint);
        Hang(after, CDev::typeStraight, 0, 3000);
        barrier.SetRef(Padded(L"JRA16ET4CF"));
        CSplitEngineJR engine(run);
        engine.ProcessElement(barrier, 3);
        const std::wstring expected =
            c.expected.front() == L'J' && c.expected[1] == L'R' && c.expected[2] == L'A'
                ? L"JRA1600" + c.expected.substr(5, 17) + L"n=3P+N," + c.expected.substr(22)
                : c.expected;
        EXPECT_EQ(barrier.m_strRef, expected);
        EXPECT_EQ(barrier.GetSubtype(), 0);
    }
}

TEST_F(JREngine, JointAccessoriesByTheRunsJoints)
{
    const struct {
        int joints;
        int blocks;
        int covers;
        int pieces;
        int boxes;
    } cases[] = {
        {40, 40, 10, 32, 2},
        {5, 5, 4, 4, 1},
        {13, 13, 4, 11, 1},
        {20, 20, 5, 16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joints);
        CRunJR& run = NewRun(L"JRA", L"12"); // housing 100 x 130: 0.8 a joint
        CDev& start = Feed(run, 5);
        CDev* tail = &Hang(start, CDev::typeStraight, 0, 3000);
        for (int i = 0; i < c.joints; ++i) {
            CDev& joint = Hang(*tail, CDev::typeJoint);
            tail = &Hang(joint, CDev::typeStraight, 0, 3000);
        }
        CSplitEngineJR engine(run);
        engine.OnPassStart();
        engine.ProcessElement(start, 1);
        EXPECT_EQ(Sides(run, L"JRA1250YA4"), c.blocks);
        EXPECT_EQ(Sides(run, L"JRB0130EM10"), c.covers);
        EXPECT_EQ(Sides(run, L"JRB0000RH1"), c.pieces);
        EXPECT_EQ(Sides(run, L"JRB0000MF1"), c.pieces);
        EXPECT_EQ(Sides(run, L"JRB0000DA1"), c.boxes);
        EXPECT_EQ(Sides(run, L"JRA1600YA4"), 0);
    }
}

TEST_F(JREngine, FlexibleBarsAndGroupSuffixes)
{
    CRunJR& run = NewRun(L"JRA", L"16", L"4");
    CDev& unit = Feed(run, 2, 2);
    unit.SetProp(L"ENTRAX", L"100/100/100");
    unit.SetProp(L"BARS", L"150/80/20");
    unit.SetProp(L"CLINQ", L"9/400/1");
    unit.SetRef(Padded(L"JRA16ER43"));
    Hang(unit, CDev::typeStraight, 0, 3000);
    CSplitEngineJR engine(run);
    engine.OnPassStart();
    engine.ProcessElement(unit, 1);
    // 80 mm bars: class 2, 1600 / 400 / 1.4 rounded up is 3 a conductor.
    EXPECT_EQ(Sides(run, L"JRB0080YC205T"), 12);
    EXPECT_EQ(Prop(unit, L"POS2").substr(0, 15), L"02JRB0080YC205T");
    // Bolts: 5 x (3 + 4) + 20 = 55, class 6: part 43, one a conductor.
    EXPECT_EQ(Sides(run, L"JRB0060YB112"), 4);
    EXPECT_NE(unit.m_strRef.find(L" \nGroup=1"), std::wstring::npos);

    // "INDEXGRP" 0: no suffix, and the next unit still gets group 1.
    CRunJR& other = NewRun(L"JRA", L"16", L"4");
    other.SetProp(L"INDEXGRP", L"0");
    CDev& second = Feed(other, 2, 2);
    second.SetProp(L"CLINQ", L"9/400/0");
    second.SetRef(Padded(L"JRA16ER43"));
    Hang(second, CDev::typeStraight, 0, 3000);
    CSplitEngineJR silent(other);
    silent.OnPassStart();
    silent.ProcessElement(second, 1);
    EXPECT_EQ(second.m_strRef.find(L"Group"), std::wstring::npos);
    other.SetProp(L"INDEXGRP", L"");
    CDev& third = Feed(other, 2, 2);
    third.SetProp(L"CLINQ", L"9/400/0");
    third.SetRef(Padded(L"JRA16ER43"));
    silent.ProcessElement(third, 2);
    EXPECT_NE(third.m_strRef.find(L" \nGroup=1"), std::wstring::npos);
}

} // namespace
