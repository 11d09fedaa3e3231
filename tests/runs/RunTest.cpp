/*
 * Checks a run in memory and after a trip through an archive: how it takes its name, owns its
 * elements, answers property lookups, labels devices, walks its path and recognises a catalogue. A
 * run built on a document draws its name from it and marks it modified, so several tests set the
 * document up first and clear its flag just before the call under test. The record tests share a
 * fixture that stores a run to bytes, loads them into a fresh run and compares the two. The path
 * tests build small trees by port number and follow the run's own walk through them.
 */
#include "bomdata/CBillOfMaterials.h"
#include "document/CPavinDoc.h"
#include "support/RecordBytes.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"

#include "support/ArchiveBytes.h"
#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

TEST(CRun, NamesAdvanceLikeColumnLetters)
{
    // A trailing Z turns to A and carries to the left: AZ gives BA. When the carry runs past the
    // first letter the name grows, so ZZ gives AAA. The empty name counts as the one before A.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"A", L"B"}, {L"Y", L"Z"}, {L"Z", L"AA"}, {L"AZ", L"BA"}, {L"BZ", L"CA"}, {L"ZZ", L"AAA"}, {L"", L"A"}};
    for (const auto& [name, next] : cases)
        EXPECT_EQ(CRun::NextRunName(name), next) << name;
}

TEST(CRun, NewRunTakesTheDocumentsNextName)
{
    CPavinDoc doc;
    // Constructing the run consumes this name and moves the document on, here from Z to AA. The
    // bill must receive the same name as the property.
    doc.SetNextRunName(L"Z");
    CRun run(&doc);
    EXPECT_EQ(*run.GetProp(L"Name"), L"Z");
    EXPECT_EQ(run.GetBill().GetName(), L"Z");
    EXPECT_EQ(doc.GetNextRunName(), L"AA");
    // A run without a document has no source for a name, so it stays empty and the document's next
    // name is still AA.
    CRun loose;
    EXPECT_EQ(*loose.GetProp(L"Name"), L"");
    EXPECT_EQ(doc.GetNextRunName(), L"AA");
    // The common initialisation sets the support defaults.
    EXPECT_EQ(*loose.GetProp(L"SupportPas"), L"3000");
    EXPECT_EQ(loose.m_nFlags, 1u);
}

TEST(CRun, AnElementAlreadyInTheListIsNotAddedAgain)
{
    CPavinDoc doc;
    CRun run(&doc);
    CDev& start = AddStart(run, L"FEED");
    // This temporary pointer is a second owner of the same object. AddElement must let go of it
    // without deleting, or the checks below would read a destroyed element. The quantity of 1
    // shows that the bill did not count the element twice either.
    run.AddElement(std::unique_ptr<CDev>(&start)); // the list already owns it
    ASSERT_EQ(run.GetElements().size(), 1u);
    EXPECT_EQ(run.GetElements()[0]->m_strRef, L"FEED");
    EXPECT_EQ(*run.GetBill().GetCellText(run.GetBill().FindRow(L"FEED"), CBillOfMaterials::kindQuantity), L"1");
    // Once it has left the list it can come back.
    std::unique_ptr<CDev> taken = run.RemoveElement(&start);
    run.AddElement(std::move(taken));
    EXPECT_EQ(run.GetElements().size(), 1u);
}

TEST(CRun, CatalogIsAFieldAndNotAProperty)
{
    CPavinDoc doc;
    CRun run(&doc);
    run.SetCatalog(L"JTA");
    // Clears whatever the setup left behind, so that the flag checked below can come only from
    // SetProp.
    doc.SetModifiedFlag(false);
    // The value goes into the stored properties and counts as a change, but CRun::GetProp answers
    // this name from the field. The qualified base call is what reveals the stored XYZ.
    EXPECT_EQ(run.SetProp(L"Catalog", L"XYZ"), 1);
    EXPECT_EQ(*run.GetProp(L"Catalog"), L"JTA");
    EXPECT_EQ(*run.CObjWithProp::GetProp(L"Catalog"), L"XYZ");
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    run.SetProp(L"Comment", L"c");
    // Setting an equal value reports no change. The flag checked next still stands from the first
    // call, as nothing cleared it in between.
    EXPECT_EQ(run.SetProp(L"Comment", L"c"), 0);
    EXPECT_TRUE(doc.IsModified());
}

TEST(CRun, OnlyTheExactFieldNamesReachTheFields)
{
    using namespace std::string_view_literals;
    CRun run;
    run.SetCatalog(L"JTA");
    run.SetProp(L"Name", L"B");
    run.SetProp(L"Comment", L"remark");
    run.SetProp(L"Calibre", L"400");
    // Stored properties whose names are close to a field's name.
    const std::wstring_view nearNames[] = {L"Nam"sv, L"Names"sv, L"name"sv, L"Comment "sv, L"Catalogue"sv,
                                           L"Calibr"sv, L"CALIBRE"sv, L"Name\0X"sv, L""sv, L"Commend"sv,
                                           L"Cxtalog"sv, L"Calibra"sv, L"Nome"sv, L"Kalibre"sv};
    // The qualified call bypasses CRun::SetProp and stores each name as it is. A lookup that
    // matched too loosely would return a field's value instead of the "stored" text. The sv
    // literals keep the length, so the name with an embedded null has six characters and is not
    // cut to "Name".
    for (const std::wstring_view nearName : nearNames)
        run.CObjWithProp::SetProp(std::wstring(nearName), L"stored " + std::wstring(nearName));
    const std::pair<std::wstring_view, std::wstring> fields[] = {
        {L"Name"sv, L"B"}, {L"Comment"sv, L"remark"}, {L"Catalog"sv, L"JTA"}, {L"Calibre"sv, L"400"}};
    for (const auto& [name, value] : fields) {
        ASSERT_NE(run.GetProp(name), nullptr) << std::wstring(name);
        EXPECT_EQ(*run.GetProp(name), value) << std::wstring(name);
        // A name taken from a longer text reaches the field too.
        const std::wstring longer = L"<" + std::wstring(name) + L">";
        // Compares pointers, not text: both lookups must give the very same string. The view is
        // followed by ">" and not by a null, so a lookup that ignored the view's length would fail
        // here.
        EXPECT_EQ(run.GetProp(std::wstring_view(longer).substr(1, name.size())), run.GetProp(name));
    }
    for (const std::wstring_view nearName : nearNames) {
        ASSERT_NE(run.GetProp(nearName), nullptr) << std::wstring(nearName);
        EXPECT_EQ(*run.GetProp(nearName), L"stored " + std::wstring(nearName)) << std::wstring(nearName);
    }
    // A name that is neither a field nor stored gives null, unlike an empty value, which gives a
    // pointer to an empty string.
    EXPECT_EQ(run.GetProp(L"Nombre"sv), nullptr);
}

TEST(CRun, DeviceLabels)
{
    CRun run;
    // With no range tables the label is a placeholder carrying the type and variant asked for.
    EXPECT_EQ(run.GetDeviceLabel(1, 2), L"?????? #[1,2]");
    auto tables = std::make_shared<CRangeTables>();
    tables->m_arrDevTypes = {{L"1", L"0", L"Straight", L""}, {L"64", L"102", L"Joint", L""}, {L"9", L"0", L"Nine", L""}};
    run.SetRangeTables(tables);
    EXPECT_EQ(run.GetDeviceLabel(9, 2), L"Joint"); // type 9 reads ID 64
    EXPECT_EQ(run.GetDeviceLabel(1, 0), L"Straight");
    // Type 7 has no row, so the text comes from the row with ID 9 and the requested pair is
    // appended to show that the label is made up.
    EXPECT_EQ(run.GetDeviceLabel(7, 1), L"Nine #[7,1]");
    // A linear-length line is named after the straight's label of its
    // variant, found or made up.
    CDev line;
    line.m_nType = CDev::typeLinear;
    line.m_nLength = 7500;
    EXPECT_EQ(run.MakeLinearReference(line), L"Straight - 7m 50cm ");
    // The variant sits from bit 8 upwards, so 3 << 8 is variant 3. The table has no such straight,
    // which leads to the made-up label. The length of 7500 still reads as 7 m 50 cm, at 1000 units
    // to the metre.
    line.m_nCode = line.m_nBaseCode = 3u << 8;
    EXPECT_EQ(run.MakeLinearReference(line), L"Nine #[1,3] - 7m 50cm ");
    EXPECT_EQ(run.TypeHasVariants(3), 1);
    EXPECT_EQ(run.TypeHasVariants(0), 0);
}

struct RunRecordFixture : ::testing::Test {
    CDesignTestApp app;
    CPavinDoc doc;

    // Run records are read as part of a file with wide records.
    RunRecordFixture() { doc.SetWideRecords(true); }

    // The copy is built without a document and attached afterwards, so it does not draw a new name
    // from it. It must be attached before loading, because reading the record relies on the
    // document's settings.
    std::unique_ptr<CRun> RoundTrip(CRun& run, std::string* written = nullptr)
    {
        const std::string bytes = StoreBytes([&](CArchive& ar) { run.Serialize(ar); });
        if (written)
            *written = bytes;
        auto copy = std::make_unique<CRun>();
        copy->SetDocument(&doc);
        LoadBytes(bytes, [&](CArchive& ar) { copy->Serialize(ar); });
        return copy;
    }
};

TEST_F(RunRecordFixture, StartMarkerOnlyWhileNotStarted)
{
    CRun run(&doc);
    // A new run starts with flags 1, so they are cleared here to make the run count as not
    // started.
    run.m_nFlags = 0;
    auto marker = NewElement(run, 0, L"MARK");
    run.SetStartMarker(std::move(marker));
    auto copy = RoundTrip(run);
    ASSERT_NE(copy->GetStartMarker(), nullptr);
    EXPECT_EQ(copy->GetStartMarker()->m_strRef, L"MARK");
    EXPECT_EQ(copy->GetOrigin(), nullptr);

    CRun started(&doc);
    AddStart(started);
    started.m_nFlags = 0x0F31; // bits 8-11 in the high nibble, bits 12 up lost
    std::string bytes;
    auto back = RoundTrip(started, &bytes);
    EXPECT_EQ(back->GetStartMarker(), nullptr);
    EXPECT_EQ(back->m_nFlags, 0x0F31u);
    // 0x7F31 also sets bits 12 to 14. The record has no room for them, so the same 0x0F31 comes
    // back.
    started.m_nFlags = 0x7F31;
    EXPECT_EQ(RoundTrip(started)->m_nFlags, 0x0F31u);
}

TEST_F(RunRecordFixture, ElementsComeBackWithTheirGridLines)
{
    CRun run(&doc);
    run.SetProp(L"Name", L"R1");
    run.SetProp(L"Calibre", L"800");
    CDev& start = AddStart(run, L"FEED");
    CDev& a = AddChild(start, 4, 2, L"ELBOW");
    AddChild(a, 5, 2, L"ELBOW");
    CDev& quantity = AddSide(run, CDev::typeQuantity, L"EXTRA");
    quantity.m_nPlaced = 0;
    quantity.m_nBaseCode = 3;
    run.GetBill().AddReference(L"EXTRA", 3);
    // Both elbows carry the same reference, so the reference alone could not tell which one was
    // restored. The parent check below does: the first elbow hangs from the origin, the second
    // from the first.
    run.SetCurrentElement(&a);
    auto copy = RoundTrip(run);
    EXPECT_EQ(*copy->GetProp(L"Name"), L"R1");
    EXPECT_EQ(copy->GetBill().GetName(), L"R1");
    EXPECT_EQ(*copy->GetProp(L"Calibre"), L"800");
    ASSERT_EQ(copy->GetElements().size(), 4u);
    EXPECT_EQ(copy->GetOrigin()->m_strRef, L"FEED");
    EXPECT_EQ(copy->GetCurrentElement()->m_strRef, L"ELBOW");
    EXPECT_EQ(copy->GetCurrentElement()->GetParent(), copy->GetOrigin());
    const CBillOfMaterials& bill = copy->GetBill();
    EXPECT_EQ(*bill.GetCellText(bill.FindRow(L"ELBOW"), CBillOfMaterials::kindQuantity), L"2");
    EXPECT_EQ(*bill.GetCellText(bill.FindRow(L"EXTRA"), CBillOfMaterials::kindQuantity), L"3");
    EXPECT_EQ(*bill.GetCellText(bill.FindRow(L"FEED"), CBillOfMaterials::kindQuantity), L"1");
}

TEST_F(RunRecordFixture, LinearLinesAreRenamedInTheDocumentsUnits)
{
    CRun run(&doc);
    AddStart(run);
    auto line = NewElement(run, CDev::typeLinear, L"old name");
    line->m_nLength = 12500;
    line->m_nCode = line->m_nBaseCode = 0x100;
    CDev& added = run.AddLinearLine(std::move(line));
    added.m_strRef = run.MakeLinearReference(added);
    run.GetBill().AddReference(added.m_strRef, 1);
    auto copy = RoundTrip(run);
    ASSERT_EQ(copy->GetLinearLines().size(), 1u);
    // The label comes from the copy itself, so the test does not depend on the tables it has. Code
    // 0x100 is variant 1 and 12500 reads as 12 m 50 cm.
    const std::wstring expected = copy->GetDeviceLabel(1, 1) + L" - 12m 50cm ";
    EXPECT_EQ(copy->GetLinearLines()[0]->m_strRef, expected);
    EXPECT_GE(copy->GetBill().FindRow(expected), 1);
}

// A damaged run whose element names the port of its child as its entry
// (links at ports 4 and 2, entry port 3): the parent looks like a child,
// and the walks over the path and the storage order end all the same.
TEST(CRunPath, LinksThatContradictAnEntryPortEndTheWalk)
{
    CPavinDoc doc;
    CRun run(&doc);
    CDev& start = AddStart(run, L"S");
    CDev& elbow = AddChild(start, 0, 2, L"E");
    AddChild(elbow, 2, 1, L"C").m_nLength = 1000;
    // Changed after the links are made, so they stay in place and just the entry port disagrees
    // with them.
    elbow.m_nEntryPort = 3;
    int steps = 0;
    // The cap of 100 turns an endless walk into a failed check instead of a hang. With three
    // elements the accepted limit is 6 steps.
    for (CDev* dev = run.NextPathElement(true, false); dev && steps < 100; dev = run.NextPathElement(false, false))
        ++steps;
    ASSERT_LE(steps, 2 * static_cast<int>(run.GetElements().size()));
    // The storage order that a save writes tap-off hosts by ends too.
    EXPECT_LT(elbow.GetIndexInRun(), static_cast<int>(run.GetElements().size()));
    // Its subtree goes round through the start element: nothing is removed.
    EXPECT_EQ(elbow.Remove(0), 0);
    EXPECT_EQ(run.GetElements().size(), 3u);
}

TEST(CRunPath, BranchesResumeFromTheirJunction)
{
    CPavinDoc doc;
    CRun run(&doc);
    CDev& start = AddStart(run, L"S");
    CDev& a = AddChild(start, 4, 1, L"A");
    CDev& tee = AddChild(a, 4, 3, L"T");
    CDev& b1 = AddChild(tee, 2, 1, L"B1");
    AddChild(b1, 2, 1, L"B2");
    AddChild(tee, 4, 1, L"C1");
    std::wstring walk;
    // The caller holds no cursor beyond the returned element: true starts the walk, false
    // continues it.
    for (CDev* dev = run.NextPathElement(true, false); dev; dev = run.NextPathElement(false, false))
        walk += dev->m_strRef + L" ";
    // T appears twice because the walk comes back to the junction after B2 before it takes the
    // branch to C1.
    EXPECT_EQ(walk, L"S A T B1 B2 T C1 ");

    a.m_nLength = 1000;
    tee.m_nLength = 300;
    tee.m_nCode = 0x300;
    CRunStatistics stats;
    run.GetStatistics(stats, false);
    // A gives 1000 and the junction 300 on each of its two visits: 1000 + 300 + 300 = 1600.
    EXPECT_EQ(stats.m_nLength, 1600); // the junction counts twice
    EXPECT_EQ(stats.m_nBends, 2);
    EXPECT_EQ(stats.m_bWideVariant, 1);
    // The same object is passed again, so a length of 0 shows that the earlier 1600 is replaced
    // and not added to.
    run.GetStatistics(stats, true);
    EXPECT_EQ(stats.m_nLength, 0);
}

TEST(CRunCatalog, KnownCatalogNeedsRatingAndNeutral)
{
    CDesignTestApp app;
    app.m_ranges = {L"JTA"};
    CRun run;
    EXPECT_EQ(run.RunsKnownCatalog(), 1); // no catalogue
    run.SetCatalog(L"JTA");
    EXPECT_EQ(run.RunsKnownCatalog(), 0); // no ratings table
    auto tables = std::make_shared<CRangeTables>();
    tables->m_bHasRatings = true;
    tables->m_arrRatings = {{L"800", L"800 A"}};
    run.SetRangeTables(tables);
    run.SetProp(L"Calibre", L"800");
    EXPECT_EQ(run.RunsKnownCatalog(), 0); // no neutral-options table
    // Copies the ratings, so the neutral options are the one thing that differs from the step
    // before.
    auto full = std::make_shared<CRangeTables>(*tables);
    full->m_bHasNeutrals = true;
    full->m_arrNeutrals = {{L"5", L"N"}};
    run.SetRangeTables(full);
    // The table is there now, but the run has no Neutral value that matches its row "5".
    EXPECT_EQ(run.RunsKnownCatalog(), 0);
    run.SetProp(L"Neutral", L"5");
    EXPECT_EQ(run.RunsKnownCatalog(), 1);
    // Rating and neutral still match their tables. The run fails because JRA is not among the
    // application's ranges.
    run.SetCatalog(L"JRA");
    EXPECT_EQ(run.RunsKnownCatalog(), 0);
}

} // namespace
