#include "document/CLabel.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "document/LabelArchive.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/ArchiveBytes.h"
#include "support/DesignTestApp.h"
#include "support/RecordBytes.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

// A document of three runs; each run a start element with two children
// (numbered 0 and 1 in the run's storage order, the start 2).
struct LabelFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;
    CRun* runs[3] = {};

    LabelFixture()
    {
        for (CRun*& run : runs) {
            auto owned = std::make_unique<CRun>(&doc);
            run = owned.get();
            doc.AddRun(std::move(owned));
            CDev& start = AddStart(*run, L"FEED");
            AddChild(start, 4, 1, L"S");
            AddChild(start, 2, 1, L"UP");
        }
    }

    CDev& Start(int run) const { return *runs[run]->GetOrigin(); }
    CDev& Child(int run, int port) const { return *Start(run).m_pNeighbour[static_cast<std::size_t>(port)]; }

    CLabel& Add(std::unique_ptr<CLabel> label)
    {
        CLabel& raw = *label;
        doc.GetLabels().push_back(std::move(label));
        return raw;
    }

    std::string WriteLabel(CLabel& label) { return StoreBytes([&](CArchive& ar) { label.Serialize(ar, doc); }); }
};

// A run-bound label carries its run's number (position + 1) in flag bits
// 24-31; other labels are written with their flags as they are.
TEST_F(LabelFixture, RecordCarriesTheBoundRunInTheTopFlagByte)
{
    struct Case {
        int kind;
        std::uint32_t flags;
        int boundRun; // -1 none
        std::uint32_t written;
    } cases[] = {
        {6, 0x210, 1, 0x02000210},
        {6, 0x210, -1, 0x00000210},          // bound flag without a run: zero
        {6, 0x07000210, -1, 0x00000210},     // stale bits are replaced
        {2, 0x25000006, -1, 0x25000006},     // a position mark's slot bits stay
        {1, 0x0A, 0, 0x0A},                  // no bound flag: the run is not written
    };
    for (const Case& c : cases) {
        CLabel label(c.kind);
        label.m_nFlags = c.flags;
        label.m_pBoundRun = c.boundRun < 0 ? nullptr : runs[c.boundRun];
        label.m_strText = L"L1";
        label.m_nOffsetX = -5;
        label.m_nOffsetY = 1999;
        label.m_ptPosition = C3DPoint(10.9, -2.7, 0);
        EXPECT_EQ(WriteLabel(label), LabelRecord(c.kind, c.written, L"L1", -5, 1999, Point(10, -2, 0))) << c.flags;
    }
}

TEST_F(LabelFixture, ReadingFindsTheBoundRunByItsNumber)
{
    struct Case {
        std::uint32_t flags;
        CRun* expected;
    } cases[] = {
        {0x03000200, runs[2]}, {0x01000200, runs[0]}, {0x04000200, nullptr}, // beyond the runs read
        {0x80000200, nullptr},                                                 // run 128 of three
        {0x00000200, nullptr}, {0x02000000, nullptr},                          // no bound flag
    };
    for (const Case& c : cases) {
        CLabel label(0);
        LoadBytes(LabelRecord(6, c.flags, L"x", 0, 0, Point(1, 2, 3)),
                  [&](CArchive& ar) { label.Serialize(ar, doc); });
        EXPECT_EQ(label.m_pBoundRun, c.expected) << std::hex << c.flags;
        EXPECT_EQ(label.m_nFlags, c.flags) << "the flags are kept as read";
        EXPECT_EQ(label.m_nKind, 6);
    }
}

TEST_F(LabelFixture, BeforeVersion512LabelsHaveNoPosition)
{
    doc.SetDocVersion(511);
    CLabel label(0);
    std::uint32_t after = 0;
    LoadBytes(LabelRecord(1, 0, L"2000", 3, 4, "") + Le32(0xC0FFEE), [&](CArchive& ar) {
        label.Serialize(ar, doc);
        ar >> after;
    });
    EXPECT_EQ(after, 0xC0FFEEu);
    EXPECT_EQ(label.m_ptPosition.m_x, CLabel::kNotPlaced);
    EXPECT_EQ(label.m_ptPosition.m_z, CLabel::kNotPlaced);
    EXPECT_EQ(label.m_nOffsetY, 4);
}

TEST_F(LabelFixture, KindsOutsideTheTableAreRefused)
{
    for (int kind : {-1, 10}) {
        CLabel label(0);
        EXPECT_THROW(
            LoadBytes(LabelRecord(kind, 0, L"", 0, 0, Point(0, 0, 0)), [&](CArchive& ar) { label.Serialize(ar, doc); }),
            CArchiveException)
            << kind;
    }
}

// The extended record of each kind: the opaque word, the font as its
// settings text, the colours (an image's scales), and a distance's ends.
TEST_F(LabelFixture, ExtendedRecords)
{
    CLabelEx text(CLabel::kindText);
    text.m_strText = L"Hello";
    text.m_lfFont.lfItalic = 1;
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { text.SerializeEx(ar, doc, true); }),
              LabelRecord(6, 0x10, L"Hello", 0, 0, Point(0, 0, 0)) + LabelExTail(0, L"Arial,10,0,I", 0, 0xFFFFFF));

    CLabelEx image(CLabel::kindImage);
    image.m_strText = L"/pictures/plan.bmp";
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { image.SerializeEx(ar, doc, true); }),
              LabelRecord(7, 0, L"/pictures/plan.bmp", 0, 0, Point(0, 0, 0)) + LabelExTail(0, L",0,0", 100, 100));

    CLabelEx cart(CLabel::kindCart);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { cart.SerializeEx(ar, doc, false); }),
              LabelExTail(1, L"Arial,9,0", 0, 0xFFFFFF));

    CLabelEx dist(CLabel::kindDist);
    dist.m_pEnd = {&Start(2), &Child(0, 2)};
    dist.m_nEndBox = {6, 16};
    dist.m_nEndPoint = {3, 4};
    dist.m_nOpaque = 0x000401; // component kinds of the two ends in bytes 1 and 2
    dist.m_ptAnchor[2] = C3DPoint(-12.5, 40, 0);
    const std::string expected = LabelRecord(9, 0, L"<Length>", 0, 0, Point(0, 0, 0)) +
                                 LabelExTail(0x401, L"Arial,9,0", 0x000080, 0xFFFFFF) +
                                 DistanceTail({6, 3, 16, 4}, Point(-12, 40, 0), {2, 2, 0, 0});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { dist.SerializeEx(ar, doc, true); }), expected);

    // Reading takes the element at that place of the run's list, which a
    // document read from a file holds in the same order; this one was built
    // start first.
    CLabelEx back(CLabel::kindDim);
    LoadBytes(expected, [&](CArchive& ar) { back.SerializeEx(ar, doc, true); });
    EXPECT_EQ(back.m_nKind, CLabel::kindDist);
    EXPECT_EQ(back.m_pEnd[0], runs[2]->GetElements()[2].get());
    EXPECT_EQ(back.m_pEnd[1], runs[0]->GetElements()[0].get());
    EXPECT_EQ(back.m_nEndBox, dist.m_nEndBox);
    EXPECT_EQ(back.m_nEndPoint, dist.m_nEndPoint);
    EXPECT_EQ(back.m_nOpaque, 0x401u);
    EXPECT_EQ(back.m_lfFont.FaceName(), L"Arial");
    EXPECT_EQ(back.m_lfFont.lfHeight, 9);
    EXPECT_EQ(back.m_clrText, 0x000080u);
}

// An element's labels: the count, then from the last label to the first a
// label record (kinds 0 to 2) or an extended record (attached texts). Read
// back, they take the order they had in the list.
TEST_F(LabelFixture, ElementLabelsComeBackInTheirListOrder)
{
    CDev& start = Start(0);
    auto dim = std::make_unique<CLabel>(CLabel::kindDim);
    dim->m_owner = &start;
    dim->m_strText = L"2000";
    Add(std::move(dim));
    auto note = std::make_unique<CLabelEx>(CLabel::kindText);
    note->m_owner = &start;
    note->m_nFlags |= CLabel::flagOnElement;
    note->m_strText = L"note";
    Add(std::move(note));
    auto other = std::make_unique<CLabel>(CLabel::kindPos);
    other->m_owner = &Child(0, 4);
    Add(std::move(other));

    const std::string expected = Le32(2) + LabelRecord(6, 0x110, L"note", 0, 0, Point(0, 0, 0)) +
                                 LabelExTail(0, L"Arial,10,0", 0, 0xFFFFFF) +
                                 LabelRecord(1, 0, L"2000", 0, 0, Point(0, 0, 0));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { SerializeDeviceLabels(ar, start); }), expected);

    CDev& target = Start(1);
    const std::size_t before = doc.GetLabels().size();
    LoadBytes(expected, [&](CArchive& ar) { SerializeDeviceLabels(ar, target); });
    ASSERT_EQ(doc.GetLabels().size(), before + 2);
    const CLabel& first = *doc.GetLabels()[before];
    const CLabel& second = *doc.GetLabels()[before + 1];
    EXPECT_EQ(first.m_nKind, CLabel::kindDim);
    EXPECT_TRUE(first.IsOwnedBy(&target));
    EXPECT_EQ(second.m_nKind, CLabel::kindText);
    EXPECT_NE(dynamic_cast<const CLabelEx*>(&second), nullptr);
    EXPECT_TRUE(second.IsOwnedBy(&target));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { SerializeDeviceLabels(ar, target); }), expected);

    // Files before version 490 have no element labels: nothing is read.
    doc.SetDocVersion(489);
    std::uint32_t after = 0;
    LoadBytes(Le32(0xC0FFEE), [&](CArchive& ar) {
        SerializeDeviceLabels(ar, target);
        ar >> after;
    });
    EXPECT_EQ(after, 0xC0FFEEu);
}

// A run's labels and the document's own labels, read and written again,
// give the bytes they were read from, however often they go round.
TEST_F(LabelFixture, ReadingThenWritingGivesTheSameBytes)
{
    const std::string runLabels = Le32(3) + LabelRecord(5, 0, L"JTA - 2500 A", 1000, 0, Point(0, 0, 0)) +
                                  LabelRecord(4, 0x10, L"Name: A", 0, 0, Point(0, 0, 0)) +
                                  LabelRecord(3, 0, L"", 0, 500, Point(0, 0, 0));
    std::string bytes = runLabels;
    for (int round = 1; round <= 2; ++round) {
        CRun& run = *runs[round];
        LoadBytes(bytes, [&](CArchive& ar) { SerializeRunLabels(ar, run); });
        bytes = StoreBytes([&](CArchive& ar) { SerializeRunLabels(ar, run); });
        EXPECT_EQ(bytes, runLabels) << "round " << round;
    }

    const std::string docLabels = Le32(2) + LabelRecord(6, 0, L"second", 0, 0, Point(0, 0, 0)) +
                                  LabelExTail(0, L"Arial,10,0", 0, 0xFFFFFF) +
                                  LabelRecord(6, 0, L"first", 0, 0, Point(0, 0, 0)) +
                                  LabelExTail(0, L"Arial,10,0", 0, 0xFFFFFF);
    bytes = docLabels;
    for (int round = 1; round <= 2; ++round) {
        CPavinDoc reading;
        LoadBytes(bytes, [&](CArchive& ar) { SerializeDocLabels(ar, reading); });
        bytes = StoreBytes([&](CArchive& ar) { SerializeDocLabels(ar, reading); });
        EXPECT_EQ(bytes, docLabels) << "round " << round;
    }
}

// The document's own labels: a distance whose element cannot be found is
// dropped when read; labels attached to an element are not the document's.
TEST_F(LabelFixture, DocumentLabelsDropDistancesWithoutTheirElements)
{
    struct Case {
        const char* what;
        std::array<std::int32_t, 4> ends; // run and number of each end
        bool kept;
    } cases[] = {
        {"both ends found", {0, 2, 2, 1}, true},
        {"an element number beyond the run", {0, 2, 1, 3}, false},
        {"a negative element number", {0, -1, 1, 0}, false},
        {"a run number beyond the document", {3, 0, 1, 0}, false},
        {"a negative run number", {0, 0, -1, 0}, false},
    };
    for (const Case& c : cases) {
        const std::string text = LabelRecord(6, 0x10, L"free", 100, 200, Point(0, 0, 0)) +
                                 LabelExTail(0, L"Arial,10,0", 0, 0xFFFFFF);
        const std::string dist = LabelRecord(9, 0, L"<Length>", 0, 0, Point(0, 0, 0)) +
                                 LabelExTail(0, L"Arial,9,0", 0x80, 0xFFFFFF) +
                                 DistanceTail({6, 0, 6, 0}, Point(0, 0, 0), c.ends);
        doc.GetLabels().clear();
        LoadBytes(Le32(2) + dist + text, [&](CArchive& ar) { SerializeDocLabels(ar, doc); });
        ASSERT_EQ(doc.GetLabels().size(), c.kept ? 2u : 1u) << c.what;
        // Written last, the free text is the first of the list.
        EXPECT_EQ(doc.GetLabels().front()->m_strText, L"free") << c.what;
        EXPECT_TRUE(doc.GetLabels().front()->IsOwnedBy(&doc));
    }

    doc.GetLabels().clear();
    auto attached = std::make_unique<CLabelEx>(CLabel::kindText);
    attached->m_owner = &doc;
    attached->m_nFlags |= CLabel::flagOnElement;
    Add(std::move(attached));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { SerializeDocLabels(ar, doc); }), Le32(0));
}

// Labels leave with their owners: an element takes its own labels and the
// distances measured from or to it; a run its table, information and
// section labels and the labels bound to it, other labels bound to it stay
// without a run.
TEST_F(LabelFixture, LabelsLeaveWithTheirOwners)
{
    CDev& up = Child(0, 2);
    auto mark = std::make_unique<CLabel>(CLabel::kindPos);
    mark->m_owner = &up;
    Add(std::move(mark));
    auto toUp = std::make_unique<CLabelEx>(CLabel::kindDist);
    toUp->m_owner = &doc;
    toUp->m_pEnd = {&Start(1), &up};
    Add(std::move(toUp));
    auto elsewhere = std::make_unique<CLabelEx>(CLabel::kindDist);
    elsewhere->m_owner = &doc;
    elsewhere->m_pEnd = {&Start(1), &Child(0, 4)};
    CLabel& kept = Add(std::move(elsewhere));

    runs[0]->DeleteElement(&up);
    ASSERT_EQ(doc.GetLabels().size(), 1u);
    EXPECT_EQ(doc.GetLabels()[0].get(), &kept);

    doc.GetLabels().clear();
    auto info = std::make_unique<CLabel>(CLabel::kindRun);
    info->m_owner = runs[1];
    Add(std::move(info));
    auto bound = std::make_unique<CLabelEx>(CLabel::kindText);
    bound->m_owner = &doc;
    bound->m_nFlags |= CLabel::flagBoundRun;
    bound->m_pBoundRun = runs[1];
    Add(std::move(bound));
    auto unbound = std::make_unique<CLabelEx>(CLabel::kindText);
    unbound->m_owner = &doc;
    unbound->m_pBoundRun = runs[1]; // without the bound flag
    CLabel& stays = Add(std::move(unbound));
    auto mine = std::make_unique<CLabel>(CLabel::kindBom);
    mine->m_owner = runs[2];
    CLabel& other = Add(std::move(mine));
    // The labels of the run's elements and the distances to them go too.
    auto itsMark = std::make_unique<CLabel>(CLabel::kindPos);
    itsMark->m_owner = &Child(1, 4);
    Add(std::move(itsMark));
    auto intoRun = std::make_unique<CLabelEx>(CLabel::kindDist);
    intoRun->m_owner = &doc;
    intoRun->m_pEnd = {&Start(2), &Child(1, 2)};
    Add(std::move(intoRun));
    auto beside = std::make_unique<CLabelEx>(CLabel::kindDist);
    beside->m_owner = &doc;
    beside->m_pEnd = {&Start(2), &Child(2, 2)};
    CLabel& besideKept = Add(std::move(beside));

    doc.RemoveRun(runs[1]).reset();
    ASSERT_EQ(doc.GetLabels().size(), 3u);
    EXPECT_EQ(doc.GetLabels()[0].get(), &stays);
    EXPECT_EQ(stays.m_pBoundRun, nullptr);
    EXPECT_EQ(doc.GetLabels()[1].get(), &other);
    EXPECT_EQ(doc.GetLabels()[2].get(), &besideKept);
}

// --- Mended records ---

// The run number is one unsigned byte: runs 128 to 255 keep their labels,
// and a label bound to a later run is written unbound.
TEST_F(LabelFixture, BoundRunsUpTo255RoundTripAndLaterOnesAreWrittenUnbound)
{
    while (doc.GetRunCount() < 300)
        doc.AddRun(std::make_unique<CRun>(&doc));
    struct Case {
        int run;
        std::uint32_t storedNumber;
        int readBack; // -1 none
    } cases[] = {{0, 1, 0}, {127, 128, 127}, {199, 200, 199}, {254, 255, 254}, {255, 0, -1}, {299, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        CLabelEx label(CLabel::kindText);
        label.m_nFlags = CLabel::flagBoundRun;
        label.m_pBoundRun = doc.GetRun(c.run);
        const std::string bytes = WriteLabel(label);
        CLabelEx back(CLabel::kindText);
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar, doc); });
        EXPECT_EQ(back.m_nFlags >> 24, c.storedNumber);
        EXPECT_EQ(back.m_pBoundRun, c.readBack < 0 ? nullptr : doc.GetRun(c.readBack));
    }
}

// An element's note bound to a run that the file holds after the element's
// own run gets its run once the runs are read.
TEST_F(LabelFixture, AnElementsLabelBoundToALaterRunIsBoundOnceTheRunsAreRead)
{
    CPavinDoc reading;
    auto first = std::make_unique<CRun>(&reading);
    CRun& firstRun = *first;
    reading.AddRun(std::move(first));
    CDev& start = AddStart(firstRun, L"FEED");
    const std::string element = Le32(1) + LabelRecord(6, 0x03000300, L"note", 0, 0, Point(0, 0, 0)) +
                                LabelExTail(1, L"Arial,10,0", 0, 0xFFFFFF);
    LoadBytes(element, [&](CArchive& ar) { SerializeDeviceLabels(ar, start); });
    ASSERT_EQ(reading.GetLabels().size(), 1u);
    EXPECT_EQ(reading.GetLabels()[0]->m_pBoundRun, nullptr);
    reading.AddRun(std::make_unique<CRun>(&reading));
    reading.AddRun(std::make_unique<CRun>(&reading));
    LoadBytes(Le32(0), [&](CArchive& ar) { SerializeDocLabels(ar, reading); });
    EXPECT_EQ(reading.GetLabels()[0]->m_pBoundRun, reading.GetRun(2));
}

// Every kind above the element's own kinds is read with its extended
// record, so a picture attached to an element comes back whole.
TEST_F(LabelFixture, APictureAttachedToAnElementRoundTrips)
{
    CDev& start = Start(0);
    auto picture = std::make_unique<CLabelEx>(CLabel::kindImage);
    picture->m_owner = &start;
    picture->m_nFlags = CLabel::flagOnElement;
    picture->m_strText = L"plan.bmp";
    picture->m_clrText = 66;
    picture->m_clrBack = 66;
    Add(std::move(picture));
    const std::string bytes = StoreBytes([&](CArchive& ar) { SerializeDeviceLabels(ar, start); }) + Le32(0xC0FFEE);
    doc.GetLabels().clear();
    std::uint32_t after = 0;
    LoadBytes(bytes, [&](CArchive& ar) {
        SerializeDeviceLabels(ar, Start(1));
        ar >> after;
    });
    EXPECT_EQ(after, 0xC0FFEEu);
    ASSERT_EQ(doc.GetLabels().size(), 1u);
    const auto* back = dynamic_cast<const CLabelEx*>(doc.GetLabels()[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nKind, CLabel::kindImage);
    EXPECT_EQ(back->m_strText, L"plan.bmp");
    EXPECT_EQ(back->m_clrText, 66u);
    EXPECT_EQ(back->m_clrBack, 66u);
    EXPECT_TRUE(back->IsOwnedBy(&Start(1)));
}

// A copied run takes the dimensions, marks and the distances lying wholly
// inside it; not the run's own labels nor the element notes.
TEST_F(LabelFixture, CopyingARunCopiesDimensionsMarksAndInnerDistancesOnly)
{
    CDev& start = Start(0);
    CDev& child = Child(0, 4);
    const auto add = [&](int kind, auto owner) -> CLabel& {
        auto label = kind >= CLabel::kindText ? std::make_unique<CLabelEx>(kind) : std::make_unique<CLabel>(kind);
        label->m_owner = owner;
        return Add(std::move(label));
    };
    add(CLabel::kindBranch, &child).m_strText = L"2000";
    add(CLabel::kindPos, &start).m_nOffsetX = 70;
    add(CLabel::kindBom, runs[0]);
    add(CLabel::kindText, &child).m_nFlags = CLabel::flagOnElement;
    auto& inner = static_cast<CLabelEx&>(add(CLabel::kindDist, &doc));
    inner.m_pEnd = {&start, &child};
    inner.m_nEndPoint = {9, 3};
    auto& across = static_cast<CLabelEx&>(add(CLabel::kindDist, &doc));
    across.m_pEnd = {&start, &Start(1)};

    // runs[2] stands for the copy: the same shape of tree.
    const std::size_t before = doc.GetLabels().size();
    CopyRunLabels(*runs[2], *runs[0]);
    ASSERT_EQ(doc.GetLabels().size(), before + 3);
    const auto& labels = doc.GetLabels();
    const int childIndex = runs[0]->IndexOfElement(&child);
    const CDev* copiedChild = runs[2]->GetElements()[static_cast<std::size_t>(childIndex)].get();
    EXPECT_EQ(labels[before]->m_nKind, CLabel::kindBranch);
    EXPECT_TRUE(labels[before]->IsOwnedBy(copiedChild));
    EXPECT_EQ(labels[before]->m_strText, L"2000");
    EXPECT_EQ(labels[before + 1]->m_nKind, CLabel::kindPos);
    EXPECT_EQ(labels[before + 1]->m_nOffsetX, 70);
    const auto* distance = dynamic_cast<const CLabelEx*>(labels[before + 2].get());
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->m_pEnd[1], copiedChild);
    EXPECT_EQ(distance->m_nEndPoint[0], 9);
    EXPECT_TRUE(distance->IsOwnedBy(&doc));
}

} // namespace
