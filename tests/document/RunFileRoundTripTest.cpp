#include "bom/CBOMGrid.h"
#include "document/CBox.h"
#include "document/CLabel.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "document/RunFileKeys.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CMemFile.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "GoldenLayouts.h"
#include "support/DesignTestApp.h"
#include "support/DocumentBytes.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

using namespace qlm::test;

std::string Write(CPavinDoc& doc) { return StoreDocument(doc); }

void Read(CPavinDoc& doc, const std::string& bytes) { LoadDocument(doc, bytes); }

CRun& NewRun(CPavinDoc& doc, const wchar_t* catalog)
{
    // Made as the document makes a run of that catalogue code.
    std::unique_ptr<CRun> owned = CreateRunForCatalog(catalog, &doc);
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    doc.AddBomTab(run, *run.GetProp(L"Name"), 0);
    return run;
}

// One run of three elements: a feed, a straight and an elbow.
void BuildSmall(CPavinDoc& doc)
{
    CRun& run = NewRun(doc, L"JTA");
    CDev& start = AddStart(run, L"FEED");
    CDev& straight = AddChild(start, 4, 1, L"STRAIGHT");
    straight.m_nLength = straight.m_nDrawnLength = 3000;
    straight.m_ptPos = C3DPoint(3000, 0, 0);
    CDev& elbow = AddChild(straight, 5, 2, L"ELBOW");
    elbow.m_ptPos = C3DPoint(3000, 0, 500);
    run.SetCurrentElement(&elbow);
    doc.SetCurrentRun(&run);
    doc.ComputeTotals(true);
}

// Three runs with properties, boxes, a tap-off unit, labels of every owner
// and a grid with its own columns, colours and fonts.
void BuildRich(CPavinDoc& doc, CBomViewStandIn& bom)
{
    doc.SetDocProp(L"Name", L"Tower B");
    doc.SetDocProp(L"Comment", L"Floors 1 to 3 \u00e9t\u00e9");
    doc.SetGlobalCoef(0.95f);
    doc.GetScene().SetRotation(10, 20, 30, false, false);
    LOGFONT bold;
    bold.lfHeight = -13;
    bold.lfWeight = 700;
    bold.SetFaceName(L"Arial");
    for (int r = 0; r < 3; ++r) {
        CRun& run = NewRun(doc, r == 1 ? L"JSC" : L"JRA");
        run.SetProp(L"Calibre", L"800");
        run.SetProp(L"Neutral", L"5");
        CDev& start = AddStart(run, L"FEED" + std::to_wstring(r));
        start.CreateBox(6).Set(C3DPoint(0, 0, 0), 100, 154, 154);
        start.m_nCode = 0x01000004;
        CDev& a = AddChild(start, 4, 1, L"S" + std::to_wstring(r));
        a.m_nLength = 2000 + r;
        a.m_strCalibre = L"800";
        a.m_nChainState = r;
        a.CObjWithProp::SetProp(L"VOz2_Std_Cost", L"125.5");
        a.CreateBox(0).Set(C3DPoint(2, 0, 0), 4, 154, 154);
        CDev& tee = AddChild(a, 4, 3, L"TEE");
        // A straight that still has its generic reference, and a special
        // element whose subtype (25) travels in the "STYLE" property.
        AddChild(tee, 2, 1, L"Straight").m_nLength = 1000;
        CDev& special = AddChild(tee, 4, CDev::typeSpecial, L"S" + std::to_wstring(r));
        special.m_nLength = 500;
        special.m_nCode = 25;
        CDev& unit = AddSide(run, CDev::typeTapOff, L"TAP");
        unit.m_pHost = &a;
        run.SetCurrentElement(&tee);
        if (r == 0) {
            // A quantity line of two pieces and a linear-length line.
            CDev& extra = AddSide(run, CDev::typeQuantity, L"EXTRA");
            extra.m_nPlaced = 0;
            extra.m_nBaseCode = 2;
            run.GetBill().AddReference(L"EXTRA", 2);
            auto line = std::make_unique<CDev>();
            line->m_nType = CDev::typeLinear;
            line->m_nPlaced = 1;
            line->m_nLength = 3500;
            CDev& added = run.AddLinearLine(std::move(line));
            added.m_strRef = run.MakeLinearReference(added);
            run.GetBill().AddReference(added.m_strRef, 1);
        }

        CBOMGrid grid(run.GetBill());
        grid.InsertColumn(2, 1, L"Qty");
        grid.InsertColumn(3, 12, L"Comment");
        grid.SetColWidth(3, 120);
        grid.SetCellTextColor(1, 3, 0x0000FF);
        grid.SetCellLogFont(1, 3, bold);
        grid.GetBill().Framing().m_rcZoom = CRect(-1000, -500, 1000, 500);

        auto dim = std::make_unique<CLabel>(CLabel::kindDim);
        dim->m_owner = &a;
        dim->m_strText = L"2000";
        dim->m_nOffsetX = 5;
        doc.GetLabels().push_back(std::move(dim));
        auto note = std::make_unique<CLabelEx>(CLabel::kindText);
        note->m_owner = &start;
        note->m_nFlags |= CLabel::flagOnElement;
        note->m_strText = L"note";
        doc.GetLabels().push_back(std::move(note));
        auto info = std::make_unique<CLabel>(CLabel::kindRun);
        info->m_owner = &run;
        info->m_ptPosition = C3DPoint(1, 2, 3);
        doc.GetLabels().push_back(std::move(info));
    }
    auto text = std::make_unique<CLabelEx>(CLabel::kindText);
    text->m_owner = &doc;
    text->m_nFlags |= CLabel::flagBoundRun;
    text->m_pBoundRun = doc.GetRun(2);
    text->m_strText = L"bound to the third run";
    doc.GetLabels().push_back(std::move(text));
    auto dist = std::make_unique<CLabelEx>(CLabel::kindDist);
    dist->m_owner = &doc;
    dist->m_pEnd = {doc.GetRun(0)->GetOrigin(), doc.GetRun(1)->GetElements()[0].get()};
    dist->m_nEndBox = {6, 16};
    dist->m_lfFont = bold;
    doc.GetLabels().push_back(std::move(dist));
    auto total = std::make_unique<CLabel>(CLabel::kindBom);
    total->m_owner = bom.GetProjectRun();
    doc.GetLabels().push_back(std::move(total));
    bom.m_project.Framing().m_rcZoom = CRect(1, 2, 3, 4);
    doc.SetCurrentRun(doc.GetRun(1));
    doc.ComputeTotals(true);
}

std::string Hex(const std::string& bytes)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        static const char digits[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(bytes[i]);
        out << digits[b >> 4] << digits[b & 15] << ((i + 1) % 16 == 0 ? '\n' : ' ');
    }
    return out.str();
}

// The expected bytes of a golden file: hexadecimal pairs; '#' starts a comment.
std::string ReadGolden(const std::string& name)
{
    std::ifstream in(qlm::test::TestSourceDir() + "/document/golden/" + name);
    std::string bytes, line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word)
            bytes.push_back(static_cast<char>(std::stoi(word, nullptr, 16)));
    }
    return bytes;
}

struct RoundTripFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;

    RoundTripFixture()
    {
        app.m_strings[31462] = L"Item";
        app.m_strings[31446] = L"Reference";
        app.m_devices = {{L"0", L"Feed"}, {L"1", L"Straight"}};
    }
};

// The writer against the layout assembled from the record tables and
// against the golden file kept with the tests (QLM_PRINT_GOLDEN=1 prints
// what the writer made).
void ExpectGolden(const std::string& bytes, const std::string& layout, const std::string& goldenName)
{
    if (std::getenv("QLM_PRINT_GOLDEN"))
        std::cout << Hex(bytes);
    EXPECT_EQ(Hex(bytes), Hex(layout));
    EXPECT_EQ(Hex(ReadGolden(goldenName)), Hex(layout));
}

TEST_F(RoundTripFixture, SmallDocumentMatchesItsGoldenFile)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    BuildSmall(doc);
    const std::string bytes = Write(doc);
    ExpectGolden(bytes, ThreeElementsLayout(doc), "ThreeElements.hex");

    CPavinDoc back;
    DesignViews backViews;
    backViews.Attach(back);
    Read(back, bytes);
    EXPECT_EQ(Write(back), bytes);
}

TEST_F(RoundTripFixture, RichDocumentMatchesItsGoldenFileAndReadsBack)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    BuildRich(doc, views.bom);
    const std::string bytes = Write(doc);
    ExpectGolden(bytes, ThreeRunsLayout(doc), "ThreeRuns.hex");

    CPavinDoc back;
    DesignViews backViews;
    backViews.Attach(back);
    Read(back, bytes);
    ASSERT_EQ(back.GetRunCount(), 3);
    EXPECT_EQ(back.GetCurrentRun(), back.GetRun(1));
    EXPECT_EQ(back.GetRun(1)->GetCatalog(), L"JSC");
    EXPECT_EQ(back.GetLabels().size(), doc.GetLabels().size());
    EXPECT_EQ(back.GetEquipmentBoxes().size(), 3u);
    EXPECT_EQ(back.GetScene().GetAngles(), (std::array<int, 3>{10, 20, 30}));
    const auto& elements = back.GetRun(0)->GetElements();
    ASSERT_EQ(elements.size(), 7u);
    const CDev* unit = elements[5].get(); // after the tree, before the quantity line
    ASSERT_EQ(unit->m_nType, CDev::typeTapOff);
    EXPECT_EQ(elements[6]->m_nType, CDev::typeQuantity);
    const CBillOfMaterials& bill = back.GetRun(0)->GetBill();
    EXPECT_EQ(*bill.GetCellText(bill.FindRow(L"EXTRA"), CBillOfMaterials::kindQuantity), L"2");
    ASSERT_EQ(back.GetRun(0)->GetLinearLines().size(), 1u);
    EXPECT_EQ(unit->m_pHost->m_strRef, L"S0");
    EXPECT_EQ(unit->m_pHost->m_pRun, back.GetRun(0));
    EXPECT_EQ(*unit->m_pHost->GetProp(L"VOz2_Std_Cost"), L"125.5");
    // Each save writes an owner's labels from the last to the first and each
    // read appends them, so the two document labels swap places once...
    const std::string again = Write(back);
    EXPECT_EQ(again.size(), bytes.size());
    // ... and are back in place after a second save.
    CPavinDoc third;
    DesignViews thirdViews;
    thirdViews.Attach(third);
    Read(third, again);
    EXPECT_EQ(Write(third), bytes);
}

// Each golden file read and saved twice comes back to its own bytes (the
// rich one swaps its two document labels at each save).
TEST_F(RoundTripFixture, GoldenFilesReadAndSavedComeBackToTheirBytes)
{
    for (const char* name : {"ThreeElements.hex", "ThreeRuns.hex"}) {
        const std::string golden = ReadGolden(name);
        ASSERT_FALSE(golden.empty()) << name;
        std::string saved = golden;
        for (int pass = 0; pass < 2; ++pass) {
            CPavinDoc doc;
            DesignViews views;
            views.Attach(doc);
            Read(doc, saved);
            saved = Write(doc);
        }
        EXPECT_EQ(Hex(saved), Hex(golden)) << name;
    }
}

// Element records of older and foreign files that are read, not refused:
// an entry port that is no port, a tap-off unit whose host index lies past
// the elements loaded before it. From the first save on, a load and a save
// give the same bytes.
TEST_F(RoundTripFixture, LenientElementRecordsReadAndSaveStably)
{
    auto saveTwice = [](const std::string& bytes, const std::function<void(CPavinDoc&)>& check) {
        CPavinDoc first;
        DesignViews firstViews;
        firstViews.Attach(first);
        Read(first, bytes);
        check(first);
        const std::string saved = Write(first);
        CPavinDoc second;
        DesignViews secondViews;
        secondViews.Attach(second);
        Read(second, saved);
        check(second);
        EXPECT_EQ(Hex(Write(second)), Hex(saved));
        return saved;
    };

    // The elbow hangs at port 5 of the straight with the entry port 7.
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    BuildSmall(doc);
    CDev& elbow = *doc.GetRun(0)->GetElements()[2];
    ASSERT_EQ(elbow.m_strRef, L"ELBOW");
    elbow.m_pNeighbour[1] = nullptr;
    elbow.m_nEntryPort = 7;
    elbow.m_nOrientation = 3;
    const std::string port7 = Write(doc);
    const std::string saved = saveTwice(port7, [](CPavinDoc& back) {
        const auto& elements = back.GetRun(0)->GetElements();
        ASSERT_EQ(elements.size(), 3u);
        const CDev& e = *elements[0];
        EXPECT_EQ(e.m_strRef, L"ELBOW");
        EXPECT_EQ(e.m_nEntryPort, 7);
        EXPECT_EQ(e.m_nOrientation, 3) << "no parent: the stored orientation stays";
        EXPECT_EQ(e.GetParent(), nullptr);
        EXPECT_EQ(elements[1]->m_pNeighbour[5], &e);
    });
    EXPECT_EQ(Hex(saved), Hex(port7));

    // A tap-off unit naming host 99 of the three elements loaded before it.
    CPavinDoc hosted;
    DesignViews hostedViews;
    hostedViews.Attach(hosted);
    BuildSmall(hosted);
    CRun& run = *hosted.GetRun(0);
    AddSide(run, CDev::typeTapOff, L"TAP").m_pHost = run.GetElements()[1].get();
    std::string bytes = Write(hosted);
    const std::size_t tap = bytes.find(Text(L"TAP"));
    ASSERT_NE(tap, std::string::npos);
    ASSERT_EQ(bytes.substr(tap - 4, 4), Le32(1)) << "the host's index in the run";
    bytes.replace(tap - 4, 4, Le32(99));
    saveTwice(bytes, [](CPavinDoc& back) {
        const auto& elements = back.GetRun(0)->GetElements();
        ASSERT_EQ(elements.size(), 4u);
        EXPECT_EQ(elements[3]->m_nType, CDev::typeTapOff);
        EXPECT_EQ(elements[3]->m_pHost, nullptr);
    });

    // An entry port naming another port would link the element back twice.
    std::string twice = port7;
    const std::size_t ref = twice.find(Text(L"ELBOW"));
    ASSERT_NE(ref, std::string::npos);
    const std::size_t entry = twice.find(Le16(7) + Le16(3), ref);
    ASSERT_NE(entry, std::string::npos);
    twice.replace(entry, 2, Le16(2));
    CPavinDoc target;
    DesignViews targetViews;
    targetViews.Attach(target);
    EXPECT_THROW(Read(target, twice), CArchiveException);
}

// Damaged fields of a real document: whatever breaks after the project
// properties is reported as the archive's bad-format error.
TEST_F(RoundTripFixture, DamagedFieldsFailAsBadFormat)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    BuildSmall(doc);
    const std::string bytes = Write(doc);
    auto patched = [&](const std::string& find, std::size_t offset, std::size_t length, const std::string& with) {
        std::string damaged = bytes;
        const std::size_t at = damaged.find(find);
        EXPECT_NE(at, std::string::npos) << "no " << find.size() << "-byte pattern";
        return damaged.replace(at + offset, length, with);
    };
    const std::string feed = Text(L"FEED");
    const std::string runName = Text(L"A");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        // The type field lies 10 bytes before the reference (type, code, base).
        {"an unknown element type", patched(Le16(0) + Le32(0) + Le32(0) + feed, 0, 2, Le16(15))},
        {"a run name longer than the file", patched(runName, 3, 1, Byte(0xFF) + Le16(0xFFFD))},
        {"a reference longer than the file", patched(feed, 3, 1, Byte(0xFF) + Le16(0xFFFF) + Le32(0x7FFFFFFF))},
        {"a next run name cut short", bytes.substr(0, bytes.find(Text(L"B")) + 5)},
        {"the file ends inside the run", bytes.substr(0, bytes.find(feed) + 20)},
    };
    for (const Case& c : cases) {
        CPavinDoc target;
        DesignViews targetViews;
        targetViews.Attach(target);
        try {
            Read(target, c.bytes);
            ADD_FAILURE() << c.what << ": read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat) << c.what;
        }
    }
}

// Damaged files: deterministic mutations of a real document must fail as an
// archive error or read, never crash or hang. QLM_MUTATIONS sets the count.
TEST_F(RoundTripFixture, MutatedFilesFailCleanly)
{
    CPavinDoc doc;
    DesignViews views;
    views.Attach(doc);
    BuildRich(doc, views.bom);
    const std::string bytes = Write(doc);
    const char* countText = std::getenv("QLM_MUTATIONS");
    const int count = countText ? std::atoi(countText) : 1500;
    std::mt19937 random(20261214);
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        std::string damaged = bytes;
        const int kind = i % 4;
        std::uniform_int_distribution<std::size_t> at(0, damaged.size() - 1);
        if (kind == 0) { // one byte changed
            damaged[at(random)] = static_cast<char>(random());
        } else if (kind == 1) { // cut short
            damaged.resize(at(random));
        } else if (kind == 2) { // a 32-bit field made large
            const std::size_t p = at(random) & ~std::size_t(0);
            for (std::size_t k = 0; k < 4 && p + k < damaged.size(); ++k)
                damaged[p + k] = static_cast<char>(k == 3 ? 0x7F : 0xFF);
        } else { // several bytes changed
            for (int k = 0; k < 8; ++k)
                damaged[at(random)] = static_cast<char>(random());
        }
        CPavinDoc target;
        DesignViews targetViews;
        targetViews.Attach(target);
        try {
            Read(target, damaged);
        } catch (const CException&) {
            ++failed;
        }
    }
    EXPECT_GT(failed, 0);
}

} // namespace
