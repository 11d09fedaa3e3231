/*
 * Checks how a design document is written, read back, refused and totalled, and how some of its
 * commands behave. Old files are imitated by OldDocument, which writes the bytes field by field;
 * tests then patch single fields at known offsets and read the result into a fresh document. The
 * fixture supplies a headless host that records message boxes, file dialogs and beeps, and an
 * application whose strings, settings and units a test can set. Where a test looks at the views,
 * it attaches them before reading, since the reader passes tab, framing and totals state on to
 * them.
 */
#include "bom/CBOMGrid.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/RecordBytes.h"
#include "support/DesignTestApp.h"
#include "support/DocumentBytes.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace qlm::test;

// A font record of the grid's default font, wide or in the 8-bit form.
std::string FontBytes(bool wide)
{
    FontFields font;
    font.height = 16;
    font.weight = 700;
    font.face = "System";
    return FontRecord(font, wide);
}

// A document of one empty run written by hand in the layout of a file of
// the given marker: the fields that version has, and no others.
std::string OldDocument(int marker)
{
    // Each step adds fields: 490 the zoom rectangle of the grid, the run's labels and the
    // project's tab and framing; 491 the document labels; 511 the 32-bit version and wide fonts;
    // 512 the rotation of the grid and the scene angles. Writing a field too early or too late
    // shifts every field after it.
    const bool v490 = marker >= 490, v491 = marker >= 491, v512 = marker >= 512;
    std::string grid = Le16(3) + Byte(1) + Byte(1) + FontBytes(marker >= 511) + Le32(0);
    // Parallel arrays with one entry per column; the loop below writes them in record order, so
    // entry i of each belongs to column i.
    const int kinds[3] = {20, 20, 0}, aligns[3] = {1, 0, 0}, sheets[3] = {0, 1, 1}, csvs[3] = {0, 0, 1},
              widths[3] = {0, 40, 200};
    for (int i = 0; i < 3; ++i)
        grid += ShortString("") + Le16(i) + Le16(kinds[i]) + Le16(aligns[i]) + Byte(1) + Byte(sheets[i]) +
                Byte(csvs[i]) + Le16(widths[i]) + Le16(64);
    // Just the title and edit rows, because the run has no elements.
    grid += Le16(2);
    for (const char* row : {"#TitleLine#", "#EditLine#"}) {
        grid += ShortString(row) + Le16(20) + Byte(1);
        // The length 4 is needed because the literal contains zero bytes; built from the bare
        // literal, the string would end after two characters and the row would come out short.
        for (int i = 0; i < 3; ++i)
            grid += std::string("\x01\x01\x00\x00", 4);
    }
    if (v490)
        grid += Le32(-100) + Le32(-200) + Le32(100) + Le32(200);
    if (v512)
        grid += Le32(10) + Le32(20) + Le32(30);
    // The run's own fields up to the grid. The zero byte between the two zero counts says that no
    // start element follows; before it comes the count of linear-length lines, after it the count
    // of side elements.
    std::string run = Le16(0) + ShortString("A") + ShortString("") + ShortString("") + Byte(0) + Le16(16) + Byte(0) +
                      Byte(1) + Le32(0) + Byte(0) + Le32(0) + grid;
    if (v490)
        run += Le32(0);
    // The marker takes bytes 0 and 1 and, from 511 on, the version bytes 2 to 5, which puts the
    // count of project properties at offset 6. OlderVersionsRecomputeTheirTotals patches the file
    // at these offsets.
    std::string doc = Le16(marker);
    if (marker >= 511)
        doc += Le32(marker);
    doc += Le16(0) + Le32(-1) + Le32(0) + Le32(0) + Le32(8000) + Le32(8000) + Float(1) + Float(1) + Le16(0);
    for (float bound : {-4000.0f, -4000.0f, 4000.0f, 4000.0f})
        doc += Float(bound);
    doc += Le32(0) + Le32(0) + Le16(0) + Byte(0) + Float(1) + Float(1) + Le32(0) + Le32(0) + Le32(0);
    // The next run name, the run count, the key of the run, the run itself and then the index of
    // the current run. CurrentRunIndexMustNameARun and RunCountsBeyondTheFileAreRefused find their
    // fields from this order.
    doc += ShortString("B") + Le32(1) + ShortString("") + run + Le32(0);
    // Six 32-bit values: 1 for the project tab shown, the project's zoom rectangle 1, 2, 3, 4 and
    // a zero count of project labels.
    if (v490)
        doc += Le32(1) + Le32(1) + Le32(2) + Le32(3) + Le32(4) + Le32(0);
    if (v491)
        doc += Le32(0);
    if (v512)
        doc += Le32(10) + Le32(20) + Le32(30);
    return doc;
}

// Google Test builds a new fixture for each test, so prompts, settings and units do not leak from
// one test to the next. The host is declared before the application and so is created first and
// destroyed last.
struct DocFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;

    DocFixture()
    {
        app.m_strings[CPavinDoc::kTooOldMessage] = L"Too old: %1 (reads %2)";
        app.m_strings[CPavinDoc::kTooNewMessage] = L"Too new: %1 (reads %2)";
    }

    static std::string Write(CPavinDoc& doc) { return StoreDocument(doc); }
    static void Read(CPavinDoc& doc, const std::string& bytes, const std::wstring& path = L"")
    {
        LoadDocument(doc, bytes, path);
    }
    // Returns the cause of the archive exception, or none if reading succeeds, so a file that is
    // wrongly accepted fails the comparison. Exceptions of other types are not caught here and
    // fail the test.
    static CArchiveException::Cause ReadFailure(CPavinDoc& doc, const std::string& bytes, const std::wstring& path = L"")
    {
        try {
            Read(doc, bytes, path);
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return CArchiveException::none;
    }
};

TEST_F(DocFixture, MarkersOutsideTheReadableRangeAreRefused)
{
    // The hundreds become the major number and the rest follows the point without padding: 199 is
    // shown as 1.99 and 601 as 6.1.
    struct Case {
        int marker;
        const wchar_t* text;
    } cases[] = {{199, L"Too old: 1.99 (reads 6.0)"}, {601, L"Too new: 6.1 (reads 6.0)"}};
    for (const Case& c : cases) {
        host.Prompts().Clear();
        // The beeps are counted from here, so the second case does not depend on what the first
        // one left behind.
        const int beeps = host.BeepCount();
        CPavinDoc doc;
        // Told once: whoever opened the file says nothing more.
        EXPECT_THROW(Read(doc, Le16(c.marker) + Le32(623), L"/tmp/Plan.run"), CUserException);
        ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u) << c.marker;
        EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, std::wstring(L"Plan.run\n") + c.text);
        EXPECT_EQ(host.BeepCount(), beeps + 1);
        // Undo snapshots and other files show nothing.
        CPavinDoc quiet;
        // The bytes are the same as above and the path alone differs. For an undo snapshot the
        // refusal comes as an archive exception for the caller to handle, and the message count
        // must stay at 1.
        EXPECT_EQ(ReadFailure(quiet, Le16(c.marker) + Le32(623), L"/tmp/Undo_1_00.tmp"), CArchiveException::badFormat);
        EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    }
}

TEST_F(DocFixture, AFailedOpenSaysOneThingNamingTheFile)
{
    // Bytes that are no design make a marker far beyond any version and a
    // version word wider than a version: they are damaged, not newer.
    struct Case {
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        {std::string("\x1e\x7b\x93\xc4\x07\xee\x51\x0a\x9d\x33", 10),
         L"Plan.run\nThe file is damaged or not in the expected format."},
        {Le16(601) + Le32(623), L"Plan.run\nToo new: 6.1 (reads 6.0)"},
        {Le16(199) + Le32(623), L"Plan.run\nToo old: 1.99 (reads 6.0)"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        host.Prompts().Clear();
        dir.WriteBytes(L"Plan.run", c.bytes);
        CPavinDoc doc;
        // Goes through the document's open function and a real file, so messages from the reader
        // and from the opener would both be caught. Exactly one may appear, whichever of them
        // notices the fault.
        EXPECT_FALSE(doc.OnOpenDocument(dir.File(L"Plan.run")));
        ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u) << qlm::ToUtf8(c.text);
        EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, c.text);
    }
}

TEST_F(DocFixture, OldVersionsReadTheFieldsTheyHave)
{
    {
        CPavinDoc doc;
        DesignViews views;
        views.Attach(doc);
        // Each group of numbers in the file is different, so a value that lands in the wrong place
        // is noticed: 10, 20, 30 for the angles and 1, 2, 3, 4 for the project's zoom rectangle.
        Read(doc, OldDocument(512));
        EXPECT_EQ(doc.GetDocVersion(), 512);
        EXPECT_EQ(doc.GetScene().GetAngles(), (std::array<int, 3>{10, 20, 30}));
        EXPECT_EQ(views.bom.m_project.Framing().m_rcZoom, CRect(1, 2, 3, 4));
        EXPECT_EQ(doc.GetRun(0)->GetBill().Framing().m_nRotation, (std::array<std::int32_t, 3>{10, 20, 30}));
    }
    {
        // 510: no 32-bit version, no angles, 8-bit fonts.
        CPavinDoc doc;
        DesignViews views;
        views.Attach(doc);
        Read(doc, OldDocument(510));
        EXPECT_EQ(doc.GetDocVersion(), 510);
        EXPECT_FALSE(doc.HasWideRecords());
        // Angles missing from the file leave the defaults in place. The grid's default rotation
        // below, -30, -45, 0, describes the same angles: 360 - 30 = 330 and 360 - 45 = 315.
        EXPECT_EQ(doc.GetScene().GetAngles(), (std::array<int, 3>{330, 315, 0}));
        EXPECT_EQ(views.bom.m_project.Framing().m_rcZoom, CRect(1, 2, 3, 4));
        EXPECT_EQ(views.bom.m_nCurrent, 0); // the project tab was shown
        const CBillOfMaterials& bill = doc.GetRun(0)->GetBill();
        EXPECT_EQ(bill.Framing().m_rcZoom, CRect(-100, -200, 100, 200));
        EXPECT_EQ(bill.Framing().m_nRotation, (std::array<std::int32_t, 3>{-30, -45, 0}));
        EXPECT_EQ(bill.Sheet().GetFont().FaceName(), L"System");
        EXPECT_EQ(views.design.m_log.back(), L"select mode");
    }
    {
        // 489: the file ends after the current run index.
        CPavinDoc doc;
        DesignViews views;
        views.Attach(doc);
        // Reaching the end of the file at this point is correct for the version and must not raise
        // an exception. The zoom rectangles, which the file does not have, stay empty.
        Read(doc, OldDocument(489));
        EXPECT_EQ(doc.GetDocVersion(), 489);
        EXPECT_EQ(views.bom.m_nCurrent, 1); // the run's tab, added last
        EXPECT_EQ(views.bom.m_project.Framing().m_rcZoom, CRect());
        EXPECT_EQ(doc.GetScene().GetAngles(), (std::array<int, 3>{330, 315, 0}));
        EXPECT_EQ(doc.GetRun(0)->GetBill().Framing().m_rcZoom, CRect());
    }
}

TEST_F(DocFixture, CurrentRunIndexMustNameARun)
{
    std::string bytes = OldDocument(512);
    // The current run index follows the run record; the version-490 fields
    // (24 bytes), the document labels (4) and the angles (12) come after it.
    const std::size_t at = bytes.size() - 24 - 4 - 12 - 4;
    // Confirms that the computed offset really holds the index; if the layout changes, the test
    // stops here and does not go on to patch an unrelated field.
    ASSERT_EQ(bytes.substr(at, 4), Le32(0));
    // The file has one run, so 0 is the sole valid index. The list covers the first value past the
    // end, a negative one and one far outside.
    for (int index : {1, -1, 7}) {
        std::string bad = bytes;
        bad.replace(at, 4, Le32(index));
        CPavinDoc doc;
        EXPECT_EQ(ReadFailure(doc, bad), CArchiveException::badFormat) << index;
    }
}

TEST_F(DocFixture, RunCountsBeyondTheFileAreRefused)
{
    std::string bytes = OldDocument(512);
    // The run count comes directly after the next run name, \"B\". The assertion below guards
    // against the search matching the same bytes earlier in the file.
    const std::size_t at = bytes.find(ShortString("B")) + ShortString("B").size();
    ASSERT_EQ(bytes.substr(at, 4), Le32(1));
    // Claims 2147483647 runs in a file that holds one. The count has to be refused as bad format
    // and not taken as the number of runs to read.
    bytes.replace(at, 4, Le32(0x7FFFFFFF));
    CPavinDoc doc;
    EXPECT_EQ(ReadFailure(doc, bytes), CArchiveException::badFormat);
}

TEST_F(DocFixture, JscIsWrittenAsJscNew)
{
    // Two catalogs differ only in case, and the file keeps them apart by key: JSC is written as
    // JSCnew, and Jsc as JSC. Reading reverses this, so the key JSC must give Jsc; mapping it to
    // JSC would change the catalog of such a run.
    EXPECT_EQ(FileKeyOfCatalog(L"JSC"), L"JSCnew");
    EXPECT_EQ(FileKeyOfCatalog(L"Jsc"), L"JSC");
    EXPECT_EQ(FileKeyOfCatalog(L"JTA"), L"JTA");
    EXPECT_EQ(CreateRunForFileKey(L"JSCnew")->GetCatalog(), L"JSC");
    EXPECT_EQ(CreateRunForFileKey(L"JSC")->GetCatalog(), L"Jsc");
    // An unknown key still gives a run, with an empty catalog, and not a null pointer.
    EXPECT_EQ(CreateRunForFileKey(L"XYZ")->GetCatalog(), L"");

    CPavinDoc doc;
    CRun* run = nullptr;
    {
        std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JSC", &doc);
        // The plain pointer is taken before the move, because the document owns the run from then
        // on.
        run = owned.get();
        doc.AddRun(std::move(owned));
    }
    run->SetCurrentElement(&AddStart(*run));
    doc.SetCurrentRun(run);
    // A file read back always has price lines; give the document its own.
    doc.ComputeTotals(true);
    const std::string bytes = Write(doc);
    EXPECT_NE(bytes.find(ShortString("JSCnew")), std::string::npos);
    CPavinDoc back;
    Read(back, bytes);
    EXPECT_EQ(back.GetRun(0)->GetCatalog(), L"JSC");
    // Writing the document that was read must give the same bytes again, which covers the fields
    // that have no check of their own.
    EXPECT_EQ(Write(back), bytes);
}

TEST_F(DocFixture, TotalsAreRebuiltOrRecomputed)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    CRun* run = nullptr;
    {
        auto owned = std::make_unique<CRun>(&doc);
        run = owned.get();
        doc.AddRun(std::move(owned));
    }
    // The qualified call goes straight to the base class and passes by any override of SetProp in
    // the element's class.
    AddStart(*run, L"P1").CObjWithProp::SetProp(L"PrixT", L"100");
    doc.SetCurrentRun(run);
    // The sale price of 50 differs on purpose from the element's 100, so stored and recomputed
    // totals can be told apart later. With the global coefficient it becomes 50 * 0.9 = 45.
    run->m_PriceLine.m_dSale = 50;
    doc.SetGlobalCoef(0.9f);
    EXPECT_EQ(doc.ComputeTotals(true), 1);
    EXPECT_DOUBLE_EQ(doc.GetPriceLine(0)->m_dSaleCoef, 45.0);
    EXPECT_DOUBLE_EQ(doc.GetPriceLine(1)->m_dSale, 50.0);
    views.bom.m_nTotalsState = 10;
    const std::string bytes = Write(doc);
    // Writing also updates the live document: the state of the bill view goes into \"TotalOK\" and
    // the run's totals into its properties, as formatted text.
    EXPECT_EQ(*doc.GetDocProp(L"TotalOK"), L"10");
    EXPECT_EQ(*run->CObjWithProp::GetProp(L"PrixVR"), L"45.00");

    // Rebuilt from the stored texts, not recomputed.
    CPavinDoc back;
    DesignViews backViews;
    backViews.Attach(back);
    Read(back, bytes);
    EXPECT_DOUBLE_EQ(back.GetPriceLine(1)->m_dSaleCoef, 45.0);
    EXPECT_EQ(backViews.bom.m_nTotalsState, 10);
    EXPECT_EQ(backViews.bom.m_nTotalsUpdates, 1);

    // Without "TotalOK" the run's line is summed again from its grid rows.
    std::string bare = bytes;
    // The key is searched together with its value, because \"10\" alone could match elsewhere.
    // Replacing whole encoded strings keeps the record readable although the file becomes shorter.
    const std::string key = ShortString("TotalOK") + ShortString("10");
    const std::size_t at = bare.find(key);
    ASSERT_NE(at, std::string::npos);
    bare.replace(at, key.size(), ShortString("TotalOK") + ShortString(""));
    CPavinDoc recomputed;
    Read(recomputed, bare);
    // The sale price of 50 was not in the grid rows, so it is lost: the new sum takes 100 from the
    // element, and 100 * 0.9 gives 90.
    EXPECT_DOUBLE_EQ(recomputed.GetPriceLine(1)->m_dTotal, 100.0);
    EXPECT_DOUBLE_EQ(recomputed.GetPriceLine(1)->m_dSale, 100.0); // derived from "PrixT"
    EXPECT_DOUBLE_EQ(recomputed.GetPriceLine(1)->m_dSaleCoef, 90.0);
}

// Stored totals are trusted only from version 623 on; older files have
// their price lines computed again.
TEST_F(DocFixture, OlderVersionsRecomputeTheirTotals)
{
    // The first two cases share the marker 600, so the 32-bit version decides between them. The
    // run is empty, which makes a recomputed total 0, while a stored one stays at 999.
    struct Case {
        int marker;
        std::uint32_t version;
        double projectTotal;
    } cases[] = {{600, 623, 999.0}, {600, 622, 0.0}, {512, 512, 0.0}};
    for (const Case& c : cases) {
        std::string bytes = OldDocument(c.marker);
        bytes.replace(2, 4, Le32(c.version));
        // The project properties follow the version: "TotalOK" and a stored total.
        ASSERT_EQ(bytes.substr(6, 2), Le16(0));
        // Replaces the zero property count with 2 and the two name and value pairs. This works at
        // a fixed offset because nothing of variable length comes before it.
        bytes.replace(6, 2, Le16(2) + ShortString("TotalOK") + ShortString("10") + ShortString("PrixT") +
                                ShortString("999.00"));
        CPavinDoc doc;
        DesignViews views;
        views.Attach(doc);
        Read(doc, bytes);
        ASSERT_NE(doc.GetPriceLine(0), nullptr) << c.version;
        EXPECT_DOUBLE_EQ(doc.GetPriceLine(0)->m_dTotal, c.projectTotal) << c.version;
        // The state stored in \"TotalOK\" reaches the view along with the stored totals; when they
        // are recomputed, the view stays at 0.
        EXPECT_EQ(views.bom.m_nTotalsState, c.projectTotal > 0 ? 10 : 0) << c.version;
    }
}

TEST_F(DocFixture, ProjectNumberIsProposed)
{
    // A numeric setting is raised by one, 41 to 42, while text that is not a number is proposed as
    // it stands. The setting is changed before each document is built. The temporary document
    // lives until the comparison is done, so the property it points to is still there.
    app.m_settings[{L"User", L"NumAff"}] = L"41";
    EXPECT_EQ(*CPavinDoc().GetDocProp(L"NumAff"), L"42");
    app.m_settings[{L"User", L"NumAff"}] = L"0";
    EXPECT_EQ(*CPavinDoc().GetDocProp(L"NumAff"), L"1");
    app.m_settings[{L"User", L"NumAff"}] = L"P-7";
    EXPECT_EQ(*CPavinDoc().GetDocProp(L"NumAff"), L"P-7");
}

TEST_F(DocFixture, UnitSystems)
{
    CDimUnitEntry imperial;
    imperial.m_strIdd = L"0";
    imperial.m_strOutputStr = L"%.0f|in";
    imperial.m_strOutputCoef = L"25.4";
    imperial.m_strInputStr = L"%f|in";
    imperial.m_strInputCoef = L"25.4";
    imperial.m_strBaseCoef = L"25.4";
    app.m_units = {imperial};
    CPavinDoc doc;
    EXPECT_EQ(doc.GetUnitSystemId(), -1);
    doc.SetUnitSystem(0);
    EXPECT_EQ(doc.GetUnitSystemId(), 0);
    // No unit system has the id 9. The document goes back to -1, its built-in system, and does not
    // keep the one chosen before.
    doc.SetUnitSystem(9);
    EXPECT_EQ(doc.GetUnitSystemId(), -1);
    // The built-in system splits 1230 mm into 1 m and 23 cm. Each part ends in a space, including
    // the last.
    EXPECT_EQ(doc.GetUnitSystem().FormatCompound(1230), L"1m 23cm ");
}

// The export commands of the current run follow the bill view's tab: on the
// project tab they ask about the project grid (here never on screen), on a
// run's tab about that run alone.
TEST_F(DocFixture, ExportsFollowTheBillTab)
{
    DesignViews views; // outlives the run's grid, which lets go of it
    CPavinDoc doc;
    views.Attach(doc);
    CRun* run = nullptr;
    {
        std::unique_ptr<CRun> owned = CreateRunForCatalog(L"JTA", &doc);
        run = owned.get();
        doc.AddRun(std::move(owned));
    }
    run->SetCurrentElement(&AddStart(*run));
    doc.SetCurrentRun(run);
    run->m_nState = 2;
    views.bom.AddGrid(*run, L"A", 0);
    ASSERT_EQ(run->GetBomView(), &views.bom);
    const int runTab = views.bom.FindGrid(run);
    // Tab 0 belongs to the project, so a run's tab must have a higher index; this also rules out a
    // failed search that gives -1.
    ASSERT_GT(runTab, 0);

    struct Case {
        int tab;
        bool cpqCurrent, cpqAll, cad;
    } cases[] = {{runTab, true, true, true}, {0, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        views.bom.m_nCurrent = c.tab;
        EXPECT_FALSE(doc.IsCurrentGridShown());
        // The argument false asks about the current run and true about all runs. On the project
        // tab, just the first of these is refused, because it depends on the project grid being on
        // screen.
        EXPECT_EQ(doc.CanExportCpq(false), c.cpqCurrent);
        EXPECT_EQ(doc.CanExportCpq(true), c.cpqAll);
        EXPECT_EQ(doc.CanExportExchange(false), c.cad);
    }
}

TEST_F(DocFixture, NewDocumentHasOneRunWaitingForItsStart)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(*doc.GetDocProp(L"Creator"), L"Ada");
    EXPECT_EQ(*doc.GetDocProp(L"CreationDate"), L"14/12/2026");
    ASSERT_EQ(doc.GetRunCount(), 1);
    EXPECT_EQ(doc.GetCurrentRun(), doc.GetRun(0));
    EXPECT_NE(doc.GetCurrentRun()->GetStartMarker(), nullptr);
    // Mode 10 is the one in which the user places the start; the design view must be given the
    // cursor and the prompt of the same mode, in that order.
    EXPECT_EQ(doc.GetEditMode(), 10);
    // 63 is 0x3F, with all six low bits set.
    EXPECT_EQ(doc.GetAllowedDirections(), 63u);
    EXPECT_EQ(views.design.m_log, (std::vector<std::wstring>{L"cursor 10", L"prompt 10"}));
    // A run that is not started is written with its marker and read back.
    doc.ComputeTotals(true);
    const std::string bytes = Write(doc);
    CPavinDoc back;
    Read(back, bytes);
    EXPECT_NE(back.GetRun(0)->GetStartMarker(), nullptr);
    EXPECT_EQ(Write(back), bytes);
}

TEST_F(DocFixture, SaveProposesTheProjectNumber)
{
    app.m_settings[{L"User", L"NumAff"}] = L"56";
    CPavinDoc doc;
    doc.SetTitle(L"Plan");
    // The cancelled answer has to be arranged before the command, because the save asks for the
    // file name while it runs. It is arranged again before the second save.
    host.Prompts().CancelFileDialog();
    doc.OnFileSaveCommand();
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 1u);
    // The setting 56 gives the new document the number 57, which is put before the title with an
    // underscore.
    EXPECT_NE(host.Prompts().FileDialogs()[0].fileName.find(L"57_Plan"), std::wstring::npos);
    EXPECT_EQ(doc.GetTitle(), L"Plan"); // restored after the cancelled save
    // A null pointer means that the property does not exist: a cancelled save must not leave a
    // modification date behind.
    EXPECT_EQ(doc.GetDocProp(L"ModificationDate"), nullptr);

    doc.GetDocProps().SetProp(L"NumAff", L"");
    host.Prompts().CancelFileDialog();
    doc.OnFileSaveCommand();
    ASSERT_EQ(host.Prompts().FileDialogs().size(), 2u);
    // Without a project number the underscore has to go too, or the proposed name would begin with
    // it.
    EXPECT_EQ(host.Prompts().FileDialogs()[1].fileName.find(L"_Plan"), std::wstring::npos);
}

} // namespace
