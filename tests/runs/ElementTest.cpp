/*
 * Exercises a run's element on its own and as the head of a tree: its defaults, port arithmetic,
 * derived properties, bill lookups, cloning and above all its stored record. Most tests build a
 * source run, write an element to a byte string, and read that string into a new element attached
 * to a second run, whose catalogue and tables shape what comes back. The damaged-record tests edit
 * those bytes at offsets worked out from the record layout, so a change of layout has to be
 * followed in the offsets too. An element being read must have its run set before loading starts.
 */
#include "bomdata/CBillOfMaterials.h"
#include "document/CBox.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/archive/CException.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "runs/CRangeTables.h"

#include "support/RecordBytes.h"
#include "support/ArchiveBytes.h"
#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// Returns the same object so that the fixture can call it while initialising a reference member,
// which puts the kinds in place before the document and the run are constructed.
CDesignTestApp& WithKinds(CDesignTestApp& app)
{
    // The names matter as well as the codes: a reference equal to the name of its own kind, such
    // as Feed on a start element, is written as a marker instead of as text.
    app.m_devices = {{L"0", L"Feed"}, {L"1", L"Straight"}, {L"64", L"Joint"}};
    return app;
}

// Members are constructed in this order and destroyed in reverse, so the run goes before the
// document it points to, and both go before the application.
struct ElementFixture : ::testing::Test {
    CDesignTestApp app;
    CDesignTestApp& kinds = WithKinds(app);
    CPavinDoc doc;
    CRun run{&doc};

    // Writes the element, then reads it into a new element of `into`.
    std::unique_ptr<CDev> RoundTrip(CDev& dev, CRun& into)
    {
        // The copy itself stays with the caller and is not entered in the element list of `into`;
        // children read from the record are. The run is set before loading because old codes,
        // generic references and host indices are resolved through it.
        const std::string bytes = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
        auto copy = std::make_unique<CDev>();
        copy->m_pRun = &into;
        LoadBytes(bytes, [&](CArchive& ar) { copy->Serialize(ar); });
        return copy;
    }
};

TEST(CDev, NewElementDefaults)
{
    CDev dev;
    EXPECT_EQ(dev.m_nType, 1);
    EXPECT_EQ(dev.m_strRef, L"Void");
    EXPECT_EQ(dev.m_nEntryPort, 1);
    EXPECT_EQ(dev.m_nOrientation, 16);
    for (int open : dev.m_bPortOpen)
        EXPECT_EQ(open, 1);
    EXPECT_EQ(dev.m_bInBom, 1);
    EXPECT_EQ(dev.m_pRun, nullptr);
}

TEST(CDev, PortTables)
{
    // The ports pair up as 0-4, 1-5 and 2-3, and the relation holds both ways. Numbers that are no
    // port, here 6 and -1, give -1.
    const int opposite[][2] = {{0, 4}, {1, 5}, {2, 3}, {3, 2}, {4, 0}, {5, 1}, {6, -1}, {-1, -1}};
    for (const auto& [port, expected] : opposite)
        EXPECT_EQ(OppositePort(port), expected) << port;
    // A direction is a single bit, and neighbouring bits are opposite ways: 1 and 2 give ports 4
    // and 0, which are opposite ports. Two bits at once (3) or none (0) give -1.
    const int direction[][2] = {{1, 4}, {2, 0}, {4, 2}, {8, 3}, {16, 1}, {32, 5}, {3, -1}, {0, -1}};
    for (const auto& [bit, expected] : direction)
        EXPECT_EQ(PortFromDirection(bit), expected) << bit;
}

TEST(CDev, NeighbourOrientation)
{
    // With entry port 0 and orientation 128, the answer depends on the port asked for: port 2
    // turns it to 16, port 1 keeps 128, and port 4 has no answer.
    CDev parent;
    parent.m_nEntryPort = 0;
    parent.m_nOrientation = 128;
    EXPECT_EQ(parent.GetNeighbourOrientation(2), 16);
    EXPECT_EQ(parent.GetNeighbourOrientation(4), -1);
    EXPECT_EQ(parent.GetNeighbourOrientation(1), 128);
    parent.m_nOrientation = 40; // not a quarter turn: where a turn applies there is no answer
    EXPECT_EQ(parent.GetNeighbourOrientation(2), -1);

    // Subtype 7 of the special type has an answer at port 4, where the default element above had
    // none.
    CDev special;
    special.m_nType = CDev::typeSpecial;
    special.m_nCode = 7;
    special.m_nEntryPort = 4;
    special.m_nOrientation = 32;
    EXPECT_EQ(special.GetNeighbourOrientation(4), 128);
}

TEST_F(ElementFixture, DerivedPrices)
{
    CDev& dev = AddStart(run, L"REF1");
    const struct {
        const wchar_t* cost;
        const wchar_t* unit;
    } cases[] = {{L"12345", L"1.2345"}, {L"12340", L"1.234"}, {L"12300", L"1.23"}};
    for (const auto& c : cases) {
        // The qualified call stores the raw value through the base class. The cost is held in
        // ten-thousandths, and trailing zeros are dropped: 12340 becomes 1.234.
        dev.CObjWithProp::SetProp(L"VOz2_Std_Cost", c.cost);
        ASSERT_NE(dev.GetProp(L"PrixU"), nullptr);
        EXPECT_EQ(*dev.GetProp(L"PrixU"), c.unit) << c.cost;
    }
    // The grid row of the reference holds 1 piece.
    ASSERT_NE(dev.GetProp(L"PrixT"), nullptr);
    // The total is the unit price times the quantity, 1.23 x 1, from the last cost of the loop. A
    // stored PrixU then takes precedence over the derived one.
    EXPECT_EQ(*dev.GetProp(L"PrixT"), L"1.23");
    dev.CObjWithProp::SetProp(L"PrixU", L"7");
    EXPECT_EQ(*dev.GetProp(L"PrixU"), L"7");

    // The discount is what the coefficient leaves: 1 - 0.85 gives 15%. A property with neither a
    // stored nor a derived value comes back as null, so callers must test before dereferencing.
    dev.CObjWithProp::SetProp(L"CoefVente", L"0.85");
    EXPECT_EQ(*dev.GetProp(L"Remise"), L"15%");
    EXPECT_EQ(dev.GetProp(L"Designation"), nullptr);
    EXPECT_EQ(dev.GetProp(L"NoSuchKey"), nullptr);
}

TEST_F(ElementFixture, DependentRowsOnlyShowUnitPrices)
{
    // The part of the reference after the line break decides what is shown: Group=3c still yields
    // a unit price but no unit weight, although both raw values are set.
    CDev& dev = AddStart(run, L"REF1 \nGroup=3c");
    dev.CObjWithProp::SetProp(L"VOz2_Std_Cost", L"10000");
    dev.CObjWithProp::SetProp(L"VOz2_Weight", L"2000");
    EXPECT_NE(dev.GetProp(L"PrixU"), nullptr);
    EXPECT_EQ(dev.GetProp(L"PoidsU"), nullptr);
    // The reference is assigned directly, so the bill is given its row by hand. With Group=3b even
    // the unit price is withheld.
    dev.m_strRef = L"REF2 \nGroup=3b";
    run.GetBill().AddReference(dev.m_strRef, 1);
    EXPECT_EQ(dev.GetProp(L"PrixU"), nullptr);
}

TEST_F(ElementFixture, SettingPropertiesMarksTheDocument)
{
    CDev& dev = AddStart(run);
    // Discounts are converted to coefficients when set: 20 becomes 1 - 0.20 = 0.8, and the global
    // one keeps three decimals, 0.900.
    dev.SetProp(L"Remise", L"20");
    EXPECT_EQ(*dev.GetProp(L"CoefVente"), L"0.8");
    dev.SetProp(L"RemiseGlob", L"10");
    EXPECT_EQ(*dev.GetProp(L"CoefGlob"), L"0.900");
    EXPECT_EQ(dev.SetProp(L"PrixVR", L"1"), 0);

    dev.m_strComment = L"note";
    // Both flags are reset because the calls above may have raised them. Setting an equal comment
    // then returns 0 and leaves the element unmarked, yet the document still counts as modified.
    dev.m_bModified = 0;
    doc.SetModifiedFlag(false);
    EXPECT_EQ(dev.SetProp(L"Comment", L"note"), 0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(dev.m_bModified, 0);
    EXPECT_EQ(dev.SetProp(L"Comment", L"other"), 1);
    EXPECT_EQ(dev.m_bModified, 1);
}

TEST_F(ElementFixture, IndexInRunCountsChildrenFirst)
{
    CDev& start = AddStart(run);
    // The children are added in the order 4, 2 so that an index following insertion order would
    // fail. The count goes through the children by port number, then the parent, then the side
    // unit.
    CDev& a = AddChild(start, 4, 1);
    CDev& b = AddChild(start, 2, 1);
    CDev& unit = AddSide(run, CDev::typeTapOff, L"TAP");
    EXPECT_EQ(b.GetIndexInRun(), 0); // port 2 before port 4
    EXPECT_EQ(a.GetIndexInRun(), 1);
    EXPECT_EQ(start.GetIndexInRun(), 2);
    EXPECT_EQ(unit.GetIndexInRun(), 3);
}

TEST_F(ElementFixture, GenericReferenceTravelsAsMarker)
{
    // The reference equals the name the application gives kind 0, which makes it generic.
    CDev& dev = AddStart(run, L"Feed");
    const std::string bytes = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
    EXPECT_NE(bytes.find(ShortString("##GenericRef##")), std::string::npos);

    // The marker is resolved by the reading run: its own table calls type 0 "Feed unit", so the
    // text changes from one range to another.
    auto tables = std::make_shared<CRangeTables>();
    tables->m_arrDevTypes = {{L"0", L"0", L"Feed unit", L""}};
    CRun other(&doc);
    other.SetRangeTables(tables);
    auto copy = RoundTrip(dev, other);
    EXPECT_EQ(copy->m_strRef, L"Feed unit");
}

TEST_F(ElementFixture, LargeSubtypesTravelInTheStyleProperty)
{
    // The subtype 25 is the low byte and 0x200 is a flag above it, so the code is 0x219. The
    // subtype goes out as a STYLE property, which must be gone from the element after writing and
    // after reading.
    CDev& dev = AddStart(run);
    dev.m_nType = CDev::typeSpecial;
    dev.m_nCode = 0x200 | 25;
    dev.m_nBaseCode = 25;
    const std::string bytes = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
    EXPECT_EQ(dev.GetProp(L"STYLE"), nullptr);
    EXPECT_NE(bytes.find(ShortString("STYLE") + ShortString("25")), std::string::npos);
    auto copy = RoundTrip(dev, run);
    EXPECT_EQ(copy->m_nCode, 0x200u | 25);
    EXPECT_EQ(copy->m_nBaseCode, 25u);
    EXPECT_EQ(copy->GetProp(L"STYLE"), nullptr);
}

TEST_F(ElementFixture, RatingCarriesTheChainState)
{
    CDev& dev = AddStart(run);
    // The chain state shares the rating's string: 400 and state 3 are written as 400Z3 and split
    // again on reading. A state of 0 must also come back as 0.
    dev.m_strCalibre = L"400";
    dev.m_nChainState = 3;
    const std::string bytes = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
    EXPECT_NE(bytes.find(ShortString("400Z3")), std::string::npos);
    auto copy = RoundTrip(dev, run);
    EXPECT_EQ(copy->m_strCalibre, L"400");
    EXPECT_EQ(copy->m_nChainState, 3);
    dev.m_nChainState = 0;
    EXPECT_EQ(RoundTrip(dev, run)->m_nChainState, 0);
}

TEST_F(ElementFixture, OnlyTheFirstEightBoxesAreKept)
{
    // The slots are chosen around the limit: 7 is the last one stored and 8 the first one dropped.
    // A box that is read back must also know its own slot number.
    CDev& dev = AddStart(run);
    for (int slot : {0, 6, 7, 8, 24})
        dev.CreateBox(slot).Set(C3DPoint(slot, 0, 0), 10, 20, 30);
    auto copy = RoundTrip(dev, run);
    for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
        EXPECT_EQ(copy->GetBox(slot) != nullptr, slot == 0 || slot == 6 || slot == 7) << slot;
    EXPECT_EQ(copy->GetBox(6)->GetSlot(), 6);
}

TEST_F(ElementFixture, UpstreamEquipment)
{
    CDev& dev = AddStart(run);
    // This code makes the record carry six equipment dimensions. They are written even without a
    // box, so both records have the same length.
    dev.m_nCode = 0x01000000;
    // No equipment box: six zeros.
    const std::string none = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
    // The document owns the equipment box; the link to the element is the owner pointer alone.
    auto box = std::make_unique<CEquipmentBox>();
    box->m_pOwner = &dev;
    box->m_nDims = {600, 1200, 2000, 1, 2, 3};
    doc.GetEquipmentBoxes().push_back(std::move(box));
    const std::string with = StoreBytes([&](CArchive& ar) { dev.Serialize(ar); });
    ASSERT_EQ(none.size(), with.size());
    EXPECT_NE(with.find(Le32(600) + Le32(1200) + Le32(2000) + Le32(1) + Le32(2) + Le32(3)), std::string::npos);

    // The copy's run belongs to the same document, so reading appends a second equipment box
    // there, at the back. Its dimensions come from the record and its style is set to all ones.
    auto copy = RoundTrip(dev, run);
    ASSERT_EQ(doc.GetEquipmentBoxes().size(), 2u);
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_pOwner, copy.get());
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_nDims[2], 2000);
    EXPECT_EQ(doc.GetEquipmentBoxes().back()->m_nStyle, 0xFFFFFFFFu);
    copy.reset(); // its equipment goes with it
    EXPECT_EQ(doc.GetEquipmentBoxes().size(), 1u);
}

// One conversion: an element of this type and code is written, then read into a run of the given
// catalogue, and must come back with the expected code.
struct LegacyCase {
    const wchar_t* catalog;
    int type;
    std::uint32_t code;
    std::uint32_t expectedCode;
};

TEST_F(ElementFixture, OldFilesAreBroughtUpToDate)
{
    // The reading run's catalogue decides: code 4 of type 0 becomes 7 for JSA but stays 4 for JSC.
    // In the OZC rows that change, the low byte becomes 1 and the hex digit above it 4, while the
    // top digit is kept: 0x3F02 becomes 0x3401. 0x3F6 passes unchanged.
    const LegacyCase cases[] = {
        {L"JTA", 8, 1, 5},       {L"JTC", 8, 6, 0},     {L"JSA", 0, 4, 7},         {L"JSC", 0, 4, 4},
        {L"JV1", 0, 5, 7},       {L"OZC", 0, 2, 0x401}, {L"OZC", 0, 0x3F02, 0x3401}, {L"OZC", 0, 0x866, 0x401},
        {L"OZC", 0, 0x3F6, 0x3F6},
        {L"JRA", 8, 1, 1},
    };
    for (const LegacyCase& c : cases) {
        CRun source(&doc);
        CDev& dev = AddStart(source);
        dev.m_nType = c.type;
        dev.m_nCode = c.code;
        // A base code unlike any code in the table, so that the check below can tell that a
        // conversion sets the base code along with the code.
        dev.m_nBaseCode = 0x99;
        CRun target(&doc);
        target.SetCatalog(c.catalog);
        auto copy = RoundTrip(dev, target);
        EXPECT_EQ(copy->m_nCode, c.expectedCode) << c.catalog << " " << c.code;
        if (c.expectedCode != c.code) {
            EXPECT_EQ(copy->m_nBaseCode, copy->m_nCode) << c.catalog;
        }
    }
}

TEST_F(ElementFixture, ElbowsOfJtRunsLoseTheirLength)
{
    // The same elbow record is read into two runs. The JTA run drops the length but keeps the
    // angle; the JRA run keeps the length.
    CDev& start = AddStart(run);
    CDev& elbow = AddChild(start, 4, 4);
    elbow.CObjWithProp::SetProp(L"ELBOW_LENG", L"300");
    elbow.CObjWithProp::SetProp(L"ELBOW_ANGL", L"45");
    CRun jt(&doc);
    jt.SetCatalog(L"JTA");
    auto copy = RoundTrip(elbow, jt);
    EXPECT_EQ(copy->GetProp(L"ELBOW_LENG"), nullptr);
    EXPECT_NE(copy->GetProp(L"ELBOW_ANGL"), nullptr);
    CRun jr(&doc);
    jr.SetCatalog(L"JRA");
    EXPECT_NE(RoundTrip(elbow, jr)->GetProp(L"ELBOW_LENG"), nullptr);
}

TEST_F(ElementFixture, ChildrenAreReadInsideTheirParent)
{
    CDev& start = AddStart(run);
    start.m_nOrientation = 32;
    CDev& a = AddChild(start, 4, 1, L"S1");
    CDev& b = AddChild(a, 2, 2, L"E1");
    b.m_nOrientation = 128; // recomputed from the parent when read
    run.SetCurrentElement(&a);

    // The outermost element belongs to the caller, so two of the three elements land in this run.
    // Each child joins the list after its own children, so the deepest comes first.
    CRun other(&doc);
    auto copy = RoundTrip(start, other);
    ASSERT_EQ(other.GetElements().size(), 2u);
    CDev* ca = copy->m_pNeighbour[4];
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->m_strRef, L"S1");
    EXPECT_EQ(ca->GetParent(), copy.get());
    CDev* cb = ca->m_pNeighbour[2];
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->GetParent(), ca);
    EXPECT_EQ(cb->m_nOrientation, ca->GetNeighbourOrientation(2));
    EXPECT_EQ(other.GetElements()[0].get(), cb);
    EXPECT_EQ(other.GetElements()[1].get(), ca);
    // The current element is carried by the record: it was set on the source run and is now the
    // matching copy.
    EXPECT_EQ(other.GetCurrentElement(), ca);
    EXPECT_EQ(copy->m_bPortOpen[4], 0);
}

TEST_F(ElementFixture, CloneCopiesDataBoxesAndEquipment)
{
    CDev& dev = AddStart(run, L"X");
    dev.CObjWithProp::SetProp(L"A", L"1");
    // With this code the clone takes the equipment box along, as the checks on the other document
    // show.
    dev.m_nCode = 0x02000000;
    dev.m_nChainState = 5;
    dev.CreateBox(6).Set(C3DPoint(1, 2, 3), 4, 5, 6);
    dev.GetBox(6)->m_nStyle = 77;
    auto box = std::make_unique<CEquipmentBox>();
    box->m_pOwner = &dev;
    box->m_nDims = {1, 2, 3, 4, 5, 6};
    doc.GetEquipmentBoxes().push_back(std::move(box));

    // A second document shows where things end up: the equipment box is added to the document of
    // the target run, and owners point to the clone. The chain state is not taken over and starts
    // at 0.
    CPavinDoc otherDoc;
    CRun other(&otherDoc);
    auto copy = dev.Clone(&other);
    EXPECT_EQ(copy->m_pRun, &other);
    EXPECT_EQ(*copy->GetProp(L"A"), L"1");
    EXPECT_EQ(copy->m_nChainState, 0);
    ASSERT_NE(copy->GetBox(6), nullptr);
    EXPECT_EQ(copy->GetBox(6)->m_pOwner, copy.get());
    EXPECT_EQ(copy->GetBox(6)->m_nStyle, 77u);
    EXPECT_EQ(copy->GetBox(6)->GetWidth(), 5);
    ASSERT_EQ(otherDoc.GetEquipmentBoxes().size(), 1u);
    EXPECT_EQ(otherDoc.GetEquipmentBoxes()[0]->m_pOwner, copy.get());
    EXPECT_EQ(otherDoc.GetEquipmentBoxes()[0]->m_nDims[5], 6);
}

TEST_F(ElementFixture, SelectionForgetsADeletedElement)
{
    CDev& dev = AddStart(run);
    // The selection is reached through static calls and outlives the fixture, so a deleted element
    // must not remain in it. Clearing it at the end leaves nothing for later tests.
    CDevSelection::Set(&dev, CDevSelection::partBody);
    run.DeleteElement(&dev);
    EXPECT_EQ(CDevSelection::Element(), nullptr);
    CDevSelection::Clear();
}

// --- Damaged records ---

struct DamagedFixture : ElementFixture {
    // A record of a start element with one child at port 4.
    std::string TwoElements()
    {
        CRun source(&doc);
        CDev& start = AddStart(source);
        AddChild(start, 4, 1);
        return StoreBytes([&](CArchive& ar) { start.Serialize(ar); });
    }
    // Uses a new run and element for each record, so that a partial read cannot affect the next
    // check. A read that succeeds fails the test, and so does an exception of another type, which
    // is not caught here.
    void ExpectBadFormat(const std::string& bytes)
    {
        CRun target(&doc);
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &target;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { dev->Serialize(ar); });
            FAIL() << "read a damaged record";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::badFormat || e.m_cause == CArchiveException::endOfFile);
        }
    }
};

TEST_F(DamagedFixture, UnknownTypeEntryPortAndChildPort)
{
    CRun probe(&doc);
    CDev& lone = AddStart(probe);
    const std::string single = StoreBytes([&](CArchive& ar) { lone.Serialize(ar); });
    // props 2, type 2, codes 8, generic ref, placed/modified/inBom 3, comment
    // 4, lengths 12, rating 4, position 12.
    const std::size_t entry = 2 + 2 + 8 + ShortString("FEED").size() + 3 + 4 + 12 + 4 + 12;
    // The start element has entry port 1. Checking it first stops the test if the layout has
    // moved, before a wrong byte is patched: the fixed fields add up to 47 bytes, plus the
    // reference.
    ASSERT_EQ(static_cast<unsigned char>(single[entry]), 1);
    std::string bytes = single;
    // The type follows the two bytes of the property count, low byte first; 15 is not a known
    // type.
    bytes[2] = 15;
    ExpectBadFormat(bytes);
    // An entry port that is no port is read as it stands (older files).
    bytes = single;
    bytes[entry] = 6;
    {
        CRun target(&doc);
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &target;
        LoadBytes(bytes, [&](CArchive& ar) { dev->Serialize(ar); });
        EXPECT_EQ(dev->m_nEntryPort, 6);
        EXPECT_EQ(dev->GetParent(), nullptr);
    }

    // A child whose record names another entry port than the port it hangs at.
    CRun source(&doc);
    CDev& start = AddStart(source);
    // The child also uses FEED, so its record has the same layout as the single one and `entry`
    // holds inside it too.
    AddChild(start, 4, 0, L"FEED");
    const std::string two = StoreBytes([&](CArchive& ar) { start.Serialize(ar); });
    // A record ends with two bytes for each of six ports, then 1 and 4 bytes. The child's record
    // starts right after the pair of port 4, which is 5 x 2 = 10 bytes into the port list.
    const std::size_t head = single.size() - 12 - 1 - 4;
    const std::size_t childEntry = head + 10 + entry;
    ASSERT_EQ(static_cast<unsigned char>(two[childEntry]), 4);
    {
        CRun target(&doc);
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &target;
        // The unpatched record must load, which shows that the refusal below comes from the
        // changed byte alone.
        LoadBytes(two, [&](CArchive& ar) { dev->Serialize(ar); });
        EXPECT_EQ(target.GetElements().size(), 1u);
    }
    bytes = two;
    bytes[childEntry] = 5;
    ExpectBadFormat(bytes);
    // Cut short.
    ExpectBadFormat(two.substr(0, two.size() - 10));
}

TEST_F(DamagedFixture, TapOffHostOutOfRangeIsReadWithoutHost)
{
    CRun source(&doc);
    CDev& start = AddStart(source);
    CDev& unit = AddSide(source, CDev::typeTapOff, L"TAP");
    unit.m_pHost = &start;
    const std::string bytes = StoreBytes([&](CArchive& ar) { unit.Serialize(ar); });
    // The host index is the start element's index, 0.
    const std::size_t at = 2 + 2 + 4;
    // A tap-off unit keeps its host index in the second four-byte code field, after the property
    // count, the type and the first code: byte 8.
    ASSERT_EQ(bytes.substr(at, 4), Le32(0));
    CRun target(&doc);
    AddStart(target);
    auto ok = std::make_unique<CDev>();
    ok->m_pRun = &target;
    LoadBytes(bytes, [&](CArchive& ar) { ok->Serialize(ar); });
    EXPECT_EQ(ok->m_pHost, target.GetElements()[0].get());
    // The target holds one element, so 1 is the first index past the end, and -5 tests the
    // negative side.
    for (std::int32_t index : {1, -5}) {
        std::string other = bytes;
        other.replace(at, 4, Le32(static_cast<std::uint32_t>(index)));
        auto unitBack = std::make_unique<CDev>();
        unitBack->m_pRun = &target;
        // The host is first set to a non-null value, so a null result proves that loading cleared
        // it.
        unitBack->m_pHost = unitBack.get();
        LoadBytes(other, [&](CArchive& ar) { unitBack->Serialize(ar); });
        EXPECT_EQ(unitBack->m_pHost, nullptr) << index;
    }
}

TEST_F(DamagedFixture, LinksThatGoRoundAreRefusedWhenWriting)
{
    CRun source(&doc);
    CDev& start = AddStart(source);
    // The start element will hang at port 4 of the third, so its entry port is made to match and
    // the loop looks like an ordinary link.
    start.m_nEntryPort = 4;
    CDev& second = AddChild(start, 4, 1);
    CDev& third = AddChild(second, 4, 1);
    third.m_pNeighbour[4] = &start;
    try {
        StoreBytes([&](CArchive& ar) { start.Serialize(ar); });
        FAIL() << "wrote a tree that goes round";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(DamagedFixture, AChainOfAnyDepthReadsBackWholeAndOneCutShortIsRefused)
{
    // A chain written by hand, deeper than files were once allowed to nest:
    // every element but the last holds one child at port 4.
    CRun probe(&doc);
    CDev& lone = AddStart(probe);
    // Copies of this record hang at port 4 of one another, and a child must name the port it hangs
    // at.
    lone.m_nEntryPort = 4;
    const std::string single = StoreBytes([&](CArchive& ar) { lone.Serialize(ar); });
    const std::size_t portsAt = single.size() - 12 - 1 - 4;
    const std::string head = single.substr(0, portsAt);
    // The pairs of ports 0 to 3 are copied as they are; the pair of port 4 is then written as 1,
    // 1, which announces a child record right behind it.
    const std::string toPortFour = single.substr(portsAt, 8) + std::string("\x01\x01", 2);
    // What follows the child: the pair of port 5 and the five bytes at the end of the record.
    const std::string closing = single.substr(portsAt + 10);
    constexpr int kDepth = 30000;
    std::string opening;
    for (int i = 1; i < kDepth; ++i)
        opening += head + toPortFour;
    // Records nest, so all the openings come first, then the childless innermost element, then one
    // closing for each opening.
    std::string bytes = opening + single;
    for (int i = 1; i < kDepth; ++i)
        bytes += closing;

    CRun target(&doc);
    auto dev = std::make_unique<CDev>();
    dev->m_pRun = &target;
    LoadBytes(bytes, [&](CArchive& ar) { dev->Serialize(ar); });
    // One less than the depth, because the outermost element is held by `dev` and not by the run.
    EXPECT_EQ(target.GetElements().size(), static_cast<std::size_t>(kDepth - 1));
    int depth = 1;
    for (const CDev* at = dev.get(); at->m_pNeighbour[4]; at = at->m_pNeighbour[4]) {
        ASSERT_EQ(at->m_pNeighbour[4]->GetParent(), at) << depth;
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);

    // The data ends before the innermost port list, with all outer records still open, so the
    // failure has to unwind from full depth.
    ExpectBadFormat(opening + head);
}

} // namespace
