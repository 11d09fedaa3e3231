// JS special elements, element pages and geometry: the switch of an elbow or
// straight piece between its standard and made-to-measure part (with its
// bill-of-materials line and one undo step), the page list of a selected
// element, the sizes of feed units from the device-housing rows and their
// part boxes.

#include "JSRunFixture.h"

#include "bomdata/CBillOfMaterials.h"
#include "document/CUndoManager.h"
#include "platform/core/Types.h"
#include "document/CPageEntry.h"

#include "support/DesignViews.h"
#include "support/TempDir.h"

#include <filesystem>

namespace {

using namespace qlm::test;

// Puts single elements with hand-written references into a run and checks what the run makes of
// them. For the switch between part forms, CheckSpecialElement asks with mode 0, goes to made to
// measure with 1 and back to standard with -1, and answers 1, -1 or 0 for neither form. The
// element's reference and its bill line have to change together, so the tests look at both. The
// run must already look calculated, since in state 0 it answers 0. Page lists depend on the shared
// selection, and sizes and boxes on the Calibre, the mounting side and bits of the element's code.
class JSSpecial : public JSRunFixture {
protected:
    // A calculated JSA run of Calibre 40 with a start element, an elbow
    // carrying the reference and a straight after it; the elbow's line is
    // in the grid.
    CDev& Elbow(CRunJS& run, const std::wstring& reference)
    {
        CDev& start = Start(run);
        CDev& elbow = Hang(start, CDev::typeElbow, 0, 1000, start.m_nEntryPort);
        // The straight hangs at port 2 of the elbow, the port from which the corner elbow test
        // asks for the connection side.
        Hang(elbow, CDev::typeStraight, 0, 1000, 2);
        elbow.m_strRef = reference;
        // No Compute runs here, so the bill line and the calculated state are set by hand; a
        // switch needs the line in order to replace it.
        run.AddGridLine(reference, 1);
        run.m_nState = 2;
        return elbow;
    }

    static bool InGrid(const CRun& run, const std::wstring& reference)
    {
        // FindRow gives a negative number when there is no such line, so row 0 counts as found.
        return run.GetBill().FindRow(reference) >= 0;
    }
};

// --- Standard and made-to-measure parts ---

TEST_F(JSSpecial, AskingTellsTheFormOfThePart)
{
    // The form is read from the part alone: a blank followed by parameters or a group line does
    // not disturb it. The current must be written in amperes, so JSA40DL42A is not recognised, and
    // capitals matter. States 1 and 2 both count as calculated.
    const struct {
        const char* name;
        const wchar_t* catalog;
        std::wstring reference;
        int state; // the run's calculation state
        int expected;
    } cases[] = {
        {"uncalculated run", L"JSA", L"JSA400DL42A", 0, 0},
        {"standard elbow", L"JSA", L"JSA400DL42A", 2, -1},
        {"standard elbow with a flange", L"JSA", L"JSA630DLC41F", 1, -1},
        {"made-to-measure elbow", L"JSA", L"JSA400DL4AM", 2, 1},
        {"made-to-measure flanged elbow", L"JSA", L"JSA1000DLC4CFM A=300,B=400", 2, 1},
        {"other elbow", L"JSA", L"JSA400DLC40", 2, 0},
        {"rating without a form", L"JSA", L"JSA800DL42A", 2, 0},
        {"JSC run", L"JSC", L"JSA400DL42A", 2, 0},
        {"short reference", L"JSA", L"JSA400DL4", 2, 0},
        {"rating code in place of the current", L"JSA", L"JSA40DL42A", 2, 0},
        {"group line after the part", L"JSA", L"JSA400DL42A \nG2", 2, -1},
        {"small letters", L"JSA", L"jsa400DL42A", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun(c.catalog);
        CDev& elbow = Elbow(run, c.reference);
        run.m_nState = c.state;
        EXPECT_EQ(run.CheckSpecialElement(&elbow, 0), c.expected);
        // The cast picks the overload for a const element, which takes no mode; it has to give the
        // same answer as mode 0.
        EXPECT_EQ(run.CheckSpecialElement(static_cast<const CDev*>(&elbow)), c.expected);
    }
    CRunJS& run = NewRun();
    EXPECT_EQ(run.CheckSpecialElement(nullptr, 0), 0);
}

TEST_F(JSSpecial, AMadeToMeasureElbowGoesBackToItsStandardSize)
{
    // The digit put in place of the M form tells which leg has the standard size: 1 for A, 2 for
    // B, 3 for neither. At a current of 400 that size is 250, at 630 it is 290, so A=290 gives
    // DL41A there. The parameters stay behind the new part, and the flanged CFM becomes F.
    const struct {
        const char* name;
        std::wstring reference;
        std::wstring expected;
    } cases[] = {
        {"A of 250", L"JSA400DL4AM A=250,B=300", L"JSA400DL41A A=250,B=300"},
        {"B of 250", L"JSA400DL4AM A=300,B=250", L"JSA400DL42A A=300,B=250"},
        {"neither", L"JSA400DL4AM A=300,B=300", L"JSA400DL43A A=300,B=300"},
        {"630 takes 290", L"JSA630DL4AM A=290,B=300", L"JSA630DL41A A=290,B=300"},
        {"flanged", L"JSA400DL4CFM A=300,B=250", L"JSA400DL42F A=300,B=250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun();
        CDev& elbow = Elbow(run, c.reference);
        EXPECT_EQ(run.CheckSpecialElement(&elbow, -1), -1);
        EXPECT_EQ(elbow.m_strRef, c.expected);
        // The old line must go when the new one comes, or the bill would count both forms of one
        // elbow.
        EXPECT_FALSE(InGrid(run, c.reference));
        EXPECT_TRUE(InGrid(run, c.expected));
        EXPECT_EQ(run.CheckSpecialElement(&elbow, 0), -1);
    }
}

TEST_F(JSSpecial, ACornerElbowTurnsToItsSideAndSwapsItsLegs)
{
    CRunJS& run = NewRun();
    CDev& elbow = Elbow(run, L"JSA400DLC4AM A=300,B=250,Xa=100,Ya=200");
    // The side is asked from the run instead of being written down, so the expected text follows
    // the way the elbow is connected.
    const int side = run.GetConnectionSide(elbow, OppositePort(elbow.m_nEntryPort), 2, 0);
    ASSERT_EQ(run.CheckSpecialElement(&elbow, -1), -1);
    // On side 1 the part becomes DLL and the legs change places: A=300,B=250 turns into
    // A=250,B=300. The offsets move along to the other leg with their values exchanged, so
    // Xa=100,Ya=200 becomes Xb=200,Yb=100. The digit is 3 on both sides although one leg is 250,
    // unlike the DL4AM elbows above.
    if (side == 1)
        EXPECT_EQ(elbow.m_strRef, L"JSA400DLL43A A=250,B=300,Xb=200,Yb=100");
    else
        EXPECT_EQ(elbow.m_strRef, L"JSA400DLR43A A=300,B=250,Xa=100,Ya=200");
}

TEST_F(JSSpecial, AGroupSuffixStaysBehindTheNewParameters)
{
    CRunJS& run = NewRun();
    // From DLL back to DLC the legs are swapped again, and the blank before the line break is
    // dropped, so the group text follows the parameters directly.
    CDev& elbow = Elbow(run, L"JSA400DLL42A A=300,B=250 \nGroup=3");
    ASSERT_EQ(run.CheckSpecialElement(&elbow, 1), 1);
    EXPECT_EQ(elbow.m_strRef, L"JSA400DLC4AM A=250,B=300\nGroup=3");
}

TEST_F(JSSpecial, AStandardElbowBecomesMadeToMeasure)
{
    CRunJS& run = NewRun();
    CDev& elbow = Elbow(run, L"JSA400DLL42A A=300,B=250");
    EXPECT_EQ(run.CheckSpecialElement(&elbow, 1), 1);
    EXPECT_EQ(elbow.m_strRef, L"JSA400DLC4AM A=250,B=300");
    EXPECT_EQ(run.CheckSpecialElement(&elbow, 1), 1) << "already made to measure";
    EXPECT_EQ(run.CheckSpecialElement(&elbow, 0), 1);
}

TEST_F(JSSpecial, StraightPiecesSwitchBetweenTheirForms)
{
    // Going to made to measure drops the size digit and adds M at the end, so ET43A becomes ET4AM
    // and ET43AF becomes ET4AFM; going back restores the 3. ET450 has no counterpart, so the
    // request gives 0 and the reference stays.
    const struct {
        const char* name;
        std::wstring reference;
        int mode;
        int result;
        std::wstring expected;
    } cases[] = {
        {"standard to made to measure", L"JSA400ET43A", 1, 1, L"JSA400ET4AM"},
        {"flanged to made to measure", L"JSA400ET43AF", 1, 1, L"JSA400ET4AFM"},
        {"made to measure to standard", L"JSA400ET4AM", -1, -1, L"JSA400ET43A"},
        {"flanged back", L"JSA1000ET4AFM", -1, -1, L"JSA1000ET43AF"},
        {"no other form", L"JSA400ET450", 1, 0, L"JSA400ET450"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRunJS& run = NewRun();
        CDev& start = Start(run);
        // The piece under test is an element of typeJoint that carries a straight's reference,
        // with an end piece hung behind it.
        CDev& joint = Hang(start, CDev::typeJoint, 0, 1500, start.m_nEntryPort);
        Hang(joint, CDev::typeStart, 0, 1000, joint.m_nEntryPort);
        joint.m_strRef = c.reference;
        run.AddGridLine(c.reference, 1);
        run.m_nState = 2;
        EXPECT_EQ(run.CheckSpecialElement(&joint, c.mode), c.result);
        EXPECT_EQ(joint.m_strRef, c.expected);
        // In the case without another form this checks that a refused switch leaves the existing
        // line in place.
        EXPECT_TRUE(InGrid(run, c.expected));
    }
}

// --- One undo step ---

TEST(JSSpecialUndo, OneUndoRestoresTheOldPartAndItsLine)
{
    // This test does without the fixture, whose runs are owned by the test: here the document has
    // to own the run, because the document keeps the undo steps and restores the run from them.
    CHeadlessHost host;
    CRangeTestApp app;
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "QLM77");
    app.m_strDataDir = dir.Folder() + L"QLM77/";
    auto doc = std::make_unique<CPavinDoc>();
    DesignViews views;
    views.Attach(*doc);
    doc->OnNewDocument();
    auto owned = CreateRunForCatalog(L"JSA", doc.get());
    // The reference is taken before the pointer is moved into the document; moving a unique_ptr
    // leaves the object where it is, so run stays valid for the setup below.
    auto& run = dynamic_cast<CRunJS&>(*owned);
    run.SetProp(L"Calibre", L"40");
    doc->AddRun(std::move(owned));
    doc->SetCurrentRun(&run);
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, start.m_nEntryPort, CDev::typeElbow);
    AddChild(elbow, 2, CDev::typeStraight);
    const std::wstring old = L"JSA400DL4AM A=250,B=300";
    elbow.m_strRef = old;
    run.AddGridLine(old, 1);
    run.m_nState = 2;

    ASSERT_EQ(run.CheckSpecialElement(&elbow, -1), -1);
    // The change of the reference and the change of the bill line must share one step, or a single
    // undo would leave the element and the bill contradicting each other.
    EXPECT_EQ(doc->GetUndoManager().GetCount(), 1);
    ASSERT_EQ(doc->GetUndoManager().Undo(), 1);
    // The run is fetched again and its elements are searched by reference, because the references
    // taken before the undo need not name the restored objects.
    const CRun* restored = doc->GetCurrentRun();
    ASSERT_NE(restored, nullptr);
    bool found = false;
    for (const auto& element : restored->GetElements())
        found = found || element->m_strRef == old;
    EXPECT_TRUE(found);
    EXPECT_GE(restored->GetBill().FindRow(old), 0);
    EXPECT_LT(restored->GetBill().FindRow(L"JSA400DL41A A=250,B=300"), 0);
    // The selection is static and outlives the document, and there is no fixture destructor here
    // to clear it.
    CDevSelection::Clear();
}

// --- Element pages ---

TEST_F(JSSpecial, PagesFollowTheSelectionAndEndWithTheGroupPage)
{
    CRunJS& run = NewRun(L"JSC");
    CDev& start = Start(run, 2);
    CDev& elbow = Hang(start, CDev::typeElbow, 0, 1000, start.m_nEntryPort);
    CDev& kit = Hang(elbow, CDev::typeKit, 1, 1000, 2);
    const std::vector<CPageEntry> base{*run.GetElementPage(0), *run.GetElementPage(4), *run.GetElementPage(6)};

    auto pages = [&](CRunJS& owner, CDev& element, int part, const std::vector<CPageEntry>& from) {
        // The selected part decides which pages are offered, so it is set right before the list is
        // asked for: a port gives only the length and group pages, the body adds the page of the
        // element's own type.
        CDevSelection::Set(&element, part);
        return owner.GetElementPages(element, from);
    };
    auto kinds = [](const std::vector<CPageEntry>& list) {
        std::vector<PageKind> found;
        for (const CPageEntry& page : list)
            found.push_back(page.kind);
        return found;
    };
    using K = PageKind;
    EXPECT_EQ(kinds(pages(run, elbow, 2, base)), (std::vector<K>{K::Length, K::Group})) << "a port selected";
    const auto elbowPages = pages(run, elbow, CDevSelection::partBody, base);
    EXPECT_EQ(kinds(elbowPages), (std::vector<K>{K::Length, K::Elbow, K::Group}));
    EXPECT_EQ(elbowPages[1].mode, 1) << "a JSC elbow keeps its angle at 90";
    EXPECT_EQ(kinds(pages(run, kit, CDevSelection::partBody, base)), (std::vector<K>{K::Length, K::Riser, K::Group}));
    EXPECT_EQ(kinds(pages(run, start, CDevSelection::partBody, base)),
              (std::vector<K>{K::Length, K::Mounting, K::Group}));

    CRunJS& jsa = NewRun(L"JSA");
    // The helper leaves the run in state 2 with a standard elbow that also exists made to measure,
    // which is what brings in the option page; the JSC elbow above has no such form.
    CDev& jsaElbow = Elbow(jsa, L"JSA400DL42A");
    const std::vector<CPageEntry> jsaBase{*jsa.GetElementPage(0), *jsa.GetElementPage(4)};
    const auto jsaElbowPages = pages(jsa, jsaElbow, CDevSelection::partBody, jsaBase);
    EXPECT_EQ(kinds(jsaElbowPages), (std::vector<K>{K::Length, K::Elbow, K::Option, K::Group}))
        << "the option page of an elbow with another form";
    EXPECT_EQ(jsaElbowPages[1].mode, 0);

    CDev& unit = AddSide(jsa, CDev::typeTapOff, L"JSA400BD4");
    SetVariant(unit, 4);
    const auto unitPages = pages(jsa, unit, CDevSelection::partBody, jsaBase);
    // The count is asserted first, because reading the second page of a shorter list would run
    // past its end.
    ASSERT_EQ(unitPages.size(), 3u);
    EXPECT_EQ(unitPages[1].kind, PageKind::Joint);
    EXPECT_EQ(unitPages[1].mode, 1);
}

// --- Geometry ---

TEST_F(JSSpecial, FeedUnitsTakeTheirDeviceHousingRow)
{
    {
        SCOPED_TRACE("a cable box mounted on side 1");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run, 2);
        start.SetProp(L"MOUNT", L"L");
        const CElementSize size = run.GetElementSize(start);
        EXPECT_EQ(size.m_nLength, 420);
        EXPECT_EQ(size.m_nWidth, 300);
        EXPECT_EQ(size.m_nHeight, 380);
        EXPECT_EQ(size.m_nExtra[0], 200);
        EXPECT_EQ(size.m_ptOffset.m_y, 80.0);
    }
    {
        SCOPED_TRACE("on side 0 the box goes to the other side");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run, 2);
        start.SetProp(L"MOUNT", L"R");
        // The housing is the same as on side 1, only its offset changes sign, from 80 to -80.
        EXPECT_EQ(run.GetElementSize(start).m_ptOffset.m_y, -80.0);
    }
    {
        SCOPED_TRACE("a mirrored in-line feed unit");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& feed = Hang(Start(run), CDev::typeSpecial, 3, 1000);
        EXPECT_EQ(run.GetElementSize(feed).m_ptOffset.m_y, 70.0);
        // Only m_nCode gets the mirror bit and m_nBaseCode stays as it was, so the geometry has to
        // read the current code of the element.
        feed.m_nCode |= 0x1000u;
        EXPECT_EQ(run.GetElementSize(feed).m_ptOffset.m_y, -70.0);
    }
    {
        SCOPED_TRACE("no row: the base sizes");
        CRunJS& run = NewRun(L"JSA", L"40");
        CDev& start = Start(run, 0);
        // The qualified call goes past the JS override and gives the base value to compare with,
        // so the test does not depend on the number itself.
        const CElementSize base = run.CRun::GetElementSize(start);
        EXPECT_EQ(run.GetElementSize(start).m_nLength, base.m_nLength);
    }
}

TEST_F(JSSpecial, EndFeedUnitBoxes)
{
    CRunJS& run = NewRun(L"JSA", L"25");
    CDev& start = Start(run, 3);
    CComponentBox box;
    // The return value does not tell whether there is a box: part 7 gives 0 with a filled extent,
    // and part 9 below gives 0 with an empty one.
    EXPECT_EQ(run.GetComponentBox(start, 7, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{10, 80, 294}));

    box = {};
    EXPECT_EQ(run.GetComponentBox(start, 11, box), 1);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{160, 0, 20}));
    EXPECT_EQ(box.m_ptOffset.m_z, -46.0);
    EXPECT_EQ(box.m_nStyle, RGB(150, 150, 150));

    // The extent is filled with ones first, so that the zeros expected afterwards prove that the
    // call cleared it and did not just leave the old box.
    box.m_nExtent = {1, 1, 1};
    EXPECT_EQ(run.GetComponentBox(start, 9, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{0, 0, 0}));

    box.m_nExtent = {1, 1, 1};
    EXPECT_EQ(run.GetComponentBox(start, 8, box), 0) << "no cover";
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{0, 0, 0}));
    start.m_nCode |= 0x10000000u;
    EXPECT_EQ(run.GetComponentBox(start, 8, box), 3);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{300, 300, 600}));
    // The offset is half the difference between the 294 of the body and the 600 of the cover,
    // which makes -153.
    EXPECT_EQ(box.m_ptOffset.m_z, (294 - 600) / 2.0);
    // The cover bit is still set here, so side 2 alone takes the cover away.
    start.m_nCode |= 0x08000000u; // side 2
    box.m_nExtent = {1, 1, 1};
    EXPECT_EQ(run.GetComponentBox(start, 8, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{0, 0, 0}));

    CRunJS& big = NewRun(L"Jsa", L"50");
    CDev& bigStart = Start(big, 3);
    EXPECT_EQ(big.GetComponentBox(bigStart, 7, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{10, 250, 370}));
}

TEST_F(JSSpecial, BreakerFeedUnitBoxesFollowTheMountingSide)
{
    CRunJS& run = NewRun(L"JSA", L"40");
    CDev& start = Start(run, 8);
    start.SetProp(L"MOUNT", L"L");
    CComponentBox box;
    EXPECT_EQ(run.GetComponentBox(start, 16, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{390, 95, 265}));
    // The offset is the centre of the box: half its width of 95 plus a distance of 170, which
    // makes 217.5 on the left side.
    EXPECT_EQ(box.m_ptOffset.m_y, 47.5 + 170);
    EXPECT_EQ(box.m_nStyle, RGB(0, 186, 232));
    run.GetComponentBox(start, 17, box);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{100, 5, 100}));
    EXPECT_EQ(box.m_ptOffset.m_x, 98.0);
    start.SetProp(L"MOUNT", L"R");
    run.GetComponentBox(start, 17, box);
    EXPECT_EQ(box.m_ptOffset.m_x, 308.0);
    // Part 17 lies on the outer face of the housing: its centre at 217.5, plus the other half of
    // 95, plus half of the part's own 5, makes 267.5, with a minus sign on the right side.
    EXPECT_EQ(box.m_ptOffset.m_y, -(47.5 + 170 + 47.5 + 2.5));

    CRunJS& big = NewRun(L"JSA", L"63");
    CDev& bigStart = Start(big, 9);
    box.m_nExtent = {1, 1, 1};
    // At Calibre 63 this feed unit has no housing box, and the ones set before have to be
    // overwritten with zeros.
    EXPECT_EQ(big.GetComponentBox(bigStart, 16, box), 0);
    EXPECT_EQ(box.m_nExtent, (std::array<int, 3>{0, 0, 0}));
}

} // namespace
