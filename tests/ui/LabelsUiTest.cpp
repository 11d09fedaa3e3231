// The drawing labels on the toolkit: a design with every kind of label
// painted into a memory bitmap, a dragged label's outline drawn twice
// leaving the picture as it was, and the three label dialogs on their
// templates.
//
// Pictures are left in the build folder under test-artifacts/view/:
// labels.png (the design), label-text.png, label-picture.png and
// label-distance.png (the dialogs).

#include "bom/CBOMGrid.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBmpCodec.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/WxImageConvert.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CSceneDrawing.h"
#include "view/CLabelDistDlg.h"
#include "view/CLabelFigure.h"
#include "view/CLabelImageDlg.h"
#include "view/CLabelTextDlg.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace qlm::test;

// Only builds the path and makes no folder: Screenshot and the first test create the parent folder
// themselves before they save.
std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "view" / name;
}

// Handles events until the deadline has passed, so it takes at least the given time. It is also
// called from inside a modal dialog's callback, where a yield may already be running; the true
// passed to Yield makes such a nested call return quietly instead of raising an assertion.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Copies the pixels from the screen, not from the window itself, so the window is raised,
// repainted and given 300 ms to appear first. Anything still lying over it ends up in the picture.
void Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    // Keeps only the part of the window that is on the display, since the screen has no pixels to
    // copy beyond its edges.
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        // The inner block ends the memory DC's life before the save, which releases the bitmap it
        // had selected.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// Size in pixels of the memory bitmap; Prepare takes its proportions and centre from it too, so
// picture and mapping stay in step.
constexpr CSize kPicture(1100, 800);

// Members are built in the order they stand here: doc refers into editing and so must come after
// it.
struct LabelsUi : testing::Test {
    CWxHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    CPavinDoc& doc = editing.doc;
    TempDir dir;

    LabelsUi()
    {
        // Image handlers last for the whole process, so the PNG handler is added only if an
        // earlier test has not done so; wxImage then owns it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.m_strings = {{2541, L"Created"},  {2542, L"Modified"},   {2558, L"Name:"},   {2561, L"Range:"},
                         {2564, L"Neutral:"}, {2640, L"Units"},      {2680, L"Project"}, {2681, L"Drawing no."},
                         {2691, L"Drawn by"}, {30059, L"Check the phase order"}, {30198, L"Supports"},
                         {30199, L"pieces"},  {31446, L"Reference"}, {31456, L"Qty"},    {31462, L"Item"},
                         {61455, L"Total weight"}};
        // The drawing state is reached through a global accessor and not held by the fixture, so
        // each kind is switched on here rather than relying on what was set before.
        for (int kind = 0; kind < CLabel::kKindCount; ++kind)
            CDrawingState::Get().SetLabelVisible(kind, true);
    }

    // A run of straights, a joint, an elbow and a riser with every label.
    void BuildDesign()
    {
        CTestRangeRun& run = *editing.run;
        run.SetProp(L"Name", L"A");
        run.SetProp(L"SUPP", L"6/84");
        // Each Hang returns the new element, which the next call takes as the one to hang from.
        // This makes one chain: start, first, joint, bend, up, swap.
        CDev& first = editing.Hang(*editing.start, 4, CDev::typeStraight, 3000);
        first.m_nCode = 0x100;
        CDev& joint = editing.Hang(first, 4, CDev::typeJoint, 1000);
        CDev& bend = editing.Hang(joint, 4, 2, 500);
        CDev& up = editing.Hang(bend, 2, CDev::typeStraight, 2500);
        CDev& swap = editing.Hang(up, 2, CDev::typeSpecial, 600);
        swap.m_nCode = 7;
        for (CDev* element : {editing.start, &first, &joint, &bend, &up, &swap})
            run.GetBill().AddReference(element->m_strRef, 1);
        // Item numbering is asked of the class, not of this run's bill, so it can outlast the
        // test. It is switched on only when it was off, and m_bNumbered remembers that for the
        // destructor.
        if (!CBillOfMaterials::IsItemNumbering()) {
            run.GetBill().NumberItems(-1);
            m_bNumbered = true;
        }
        run.GetBill().NumberItems(1);
        run.m_nState = 2;
        doc.SetDocProp(L"Name", L"Hall 4, second floor");
        doc.SetDocProp(L"NumAff", L"2026-117");
        doc.SetDocProp(L"Creator", L"Ada");
        doc.SetDocProp(L"CreationDate", L"14/12/2026");
        doc.SetDocProp(L"ModificationDate", L"15/12/2026");
        doc.SetDocProp(L"Comment", L"Busway to the second floor");
        doc.SetSingleRunDisplay(true);

        auto text = std::make_unique<CLabelEx>(CLabel::kindText);
        text->m_owner = &doc;
        text->m_strText = L"Supply from the main switchboard";
        text->m_nOffsetX = 60;
        text->m_nOffsetY = 1700;
        text->m_nOpaque = 1;
        // The list takes over the label, so text is empty from here on; everything has to be set
        // before this line.
        doc.GetLabels().push_back(std::move(text));

        // A pale 120 by 60 picture with a darker band across rows 25 to 34. It is written to disk
        // because the picture label holds a file path in m_strText, not the pixels.
        CPixelImage plan(120, 60, RGB(220, 235, 250));
        for (int x = 0; x < 120; ++x)
            for (int y = 25; y < 35; ++y)
                plan.SetPixel(x, y, RGB(200, 120, 40));
        dir.WriteBytes(L"plan.bmp", CBmpCodec::Write(plan));
        auto picture = std::make_unique<CLabelEx>(CLabel::kindImage);
        picture->m_owner = &doc;
        picture->m_strText = dir.File(L"plan.bmp");
        picture->m_nOffsetX = 60;
        picture->m_nOffsetY = 1300;
        doc.GetLabels().push_back(std::move(picture));

        auto distance = std::make_unique<CLabelEx>(CLabel::kindDist);
        distance->m_owner = &doc;
        // Plain pointers to two elements of the chain above: the label measures between them and
        // does not own them.
        distance->m_pEnd = {editing.start, &up};
        distance->m_nEndBox = {CDev::kBodySlot, CDev::kBodySlot};
        distance->m_nEndPoint = {9, 9};
        distance->m_nFlags = 1u << 6;
        distance->m_ptAnchor[2] = C3DPoint(2000, -1500, 0);
        doc.GetLabels().push_back(std::move(distance));
        doc.GetScene().SetRotation(-30, -45, 0, true, false);
        doc.RebuildRuns();
    }

    ~LabelsUi() override
    {
        // Repeats the -1 call made in BuildDesign to put numbering back as it was. This body runs
        // before the members are destroyed, so the run's bill still exists.
        if (m_bNumbered)
            editing.run->GetBill().NumberItems(-1);
    }
    bool m_bNumbered = false;

    // The design view's mapping around the drawing.
    void Prepare(CDC& dc)
    {
        CRect extents;
        doc.GetExtents(extents);
        // The window is twice the drawing's width but at least 12000 units. Extents 5000 wide give
        // 10000, raised to 12000; the height is then 12000 * 800 / 1100 = 8727 units.
        const int width = std::max(extents.Width() * 2, 12000);
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(width, width * kPicture.cy / kPicture.cx);
        // In the isotropic mode the window extent has to be set before the viewport extent, which
        // is then adjusted to keep both scales equal. The minus sign makes y grow upwards.
        dc.SetViewportExt(kPicture.cx, -kPicture.cy);
        // With the viewport origin below, this puts the centre of the extents at pixel (550, 400).
        dc.SetWindowOrg(extents.CenterPoint().x, extents.CenterPoint().y);
        dc.SetViewportOrg(kPicture.cx / 2, kPicture.cy / 2);
    }
};

// BuildDesign adds only text, picture and distance labels; the other kinds, such as kindRun, have
// to come from the document itself for the counts to pass.
TEST_F(LabelsUi, ADesignWithEveryKindOfLabel)
{
    BuildDesign();
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, kPicture.cx, kPicture.cy));
    dc.SelectObject(&picture);
    dc.FillSolidRect(CRect(0, 0, kPicture.cx, kPicture.cy), RGB(255, 255, 255));
    Prepare(dc);
    CSceneDrawing(doc).Draw(dc);
    // A second paint with the extents the labels now have.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    // The fill takes logical units, hence the return to plain pixels first. Under a mapping 12000
    // units wide, a rectangle of 1100 units would clear only about 100 pixels of the width.
    dc.FillSolidRect(CRect(0, 0, kPicture.cx, kPicture.cy), RGB(255, 255, 255));
    Prepare(dc);
    CSceneDrawing(doc).Draw(dc);
    // Counts the labels flagged as drawn, by kind, so that a failure names the kind that is
    // absent.
    std::array<int, CLabel::kKindCount> drawn{};
    for (const auto& label : doc.GetLabels())
        if (label->m_nFlags & CLabel::flagDrawn)
            ++drawn[static_cast<std::size_t>(label->m_nKind)];
    for (int kind = 0; kind < CLabel::kKindCount; ++kind)
        EXPECT_GT(drawn[static_cast<std::size_t>(kind)], 0) << "kind " << kind;
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    const CPixelImage image = picture.GetImage();
    ASSERT_FALSE(image.IsEmpty());
    std::filesystem::create_directories(Artifact("labels.png").parent_path());
    EXPECT_TRUE(qlm::ToWxImage(image).SaveFile(Artifact("labels.png").string(), wxBITMAP_TYPE_PNG));
}

TEST_F(LabelsUi, ADraggedOutlineDrawnTwiceLeavesThePictureAsItWas)
{
    BuildDesign();
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, kPicture.cx, kPicture.cy));
    dc.SelectObject(&picture);
    dc.FillSolidRect(CRect(0, 0, kPicture.cx, kPicture.cy), RGB(255, 255, 255));
    Prepare(dc);
    CSceneDrawing(doc).Draw(dc);
    // A copy of the pixels, not a view of the bitmap: the later comparisons depend on it staying
    // unchanged while the outline is drawn.
    const CPixelImage before = picture.GetImage();
    CLabel* info = nullptr;
    for (const auto& label : doc.GetLabels())
        if (label->m_nKind == CLabel::kindRun)
            info = label.get();
    ASSERT_NE(info, nullptr);
    const CRect drawn = info->m_rcDraw;
    // Both draws must use this same rectangle, or the second would not fall on the pixels the
    // first one changed. The label's own rectangle is put back afterwards.
    info->m_rcDraw = CRect(0, 0, 40, 25);
    CLabelFigure(*info).Draw(dc, CLabelFigure::drawDragged);
    // Without this check the test would also pass if neither call drew anything.
    EXPECT_NE(picture.GetImage(), before) << "the outline shows";
    CLabelFigure(*info).Draw(dc, CLabelFigure::drawDragged);
    info->m_rcDraw = drawn;
    EXPECT_EQ(picture.GetImage(), before);
}

// Opens a label dialog, checks that its template holds the controls, keeps
// its picture and cancels it.
void ShowDialog(CWxHost& host, const std::function<int()>& open, const std::vector<int>& controls, const char* picture,
                const std::function<void(CDialog&)>& check = {})
{
    // Shows that the callback really ran; a cancel result alone would also fit a dialog that never
    // came up.
    bool opened = false;
    // Has to be set before open() is called, because open() does not return until the dialog ends.
    // The callback runs meanwhile and must end the dialog itself, which its last line does.
    host.OnNextModal([&](CDialog& dialog) {
        opened = true;
        Pump(std::chrono::milliseconds(300));
        // EXPECT rather than ASSERT, so one run reports each absent control by its id and the
        // dialog is still cancelled.
        for (int id : controls)
            EXPECT_NE(dialog.GetDlgItem(id), nullptr) << id;
        if (check)
            check(dialog);
        Screenshot(CWxWindowPeer::WindowOf(&dialog), Artifact(picture));
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(open(), IDCANCEL);
    EXPECT_TRUE(opened);
}

TEST_F(LabelsUi, TheTextDialogOnItsTemplate)
{
    // The label stands alone on the stack: it knows the document as its owner but is not in the
    // document's list.
    CLabelEx text(CLabel::kindText);
    text.m_owner = &doc;
    text.m_strText = L"Supply from the main switchboard";
    text.m_clrText = RGB(200, 0, 0);
    ShowDialog(host, [&] { return CLabelTextDlg(text).DoModal(); },
               {1486, 1487, 1488, 1016, 1035, 1032, 1045, 1647, 1648, 1046, 1307, IDOK, IDCANCEL}, "label-text.png",
               [](CDialog& dialog) {
                   // The text shows in the label's colour.
                   const wxColour colour = CWxWindowPeer::WindowOf(dialog.GetDlgItem(1486))->GetForegroundColour();
                   // The red set on the label above, a colour unlike the usual black text, so a
                   // control left at its default would fail.
                   EXPECT_EQ(colour, wxColour(200, 0, 0));
               });
}

TEST_F(LabelsUi, ThePictureDialogOnItsTemplate)
{
    CLabelEx image(CLabel::kindImage);
    image.m_owner = &doc;
    // The test writes no file at this path; the dialog has to open with just the name.
    image.m_strText = L"/plans/hall.bmp";
    ShowDialog(host, [&] { return CLabelImageDlg(image, false).DoModal(); },
               {1031, 1484, 1489, 1647, 1046, IDOK, IDCANCEL}, "label-picture.png");
}

TEST_F(LabelsUi, TheDistanceDialogOnItsTemplate)
{
    // Unlike the distance label in BuildDesign, this one is given no end elements, so the dialog
    // is opened on a label with its ends as constructed.
    CLabelEx distance(CLabel::kindDist);
    distance.m_owner = &doc;
    ShowDialog(host, [&] { return CLabelDistDlg(distance).DoModal(); },
               {1486, 1617, 1619, 1620, 1618, 1621, 1623, 1624, 1622, 1035, 1032, 1045, 1046, 1307, IDOK, IDCANCEL},
               "label-distance.png");
}

} // namespace
