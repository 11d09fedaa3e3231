// The design view on the headless host: the first layout and its mapping,
// the zooms and their refusals, resizing, the wheel, the presets and their
// undo steps, the back buffer, the overlays and damaged view states.
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CCreateContext.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CPrintJob.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessPrinting.h"
#include "platform/headless/CRecordingDC.h"
#include "properties/CTapOffDlg.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CPavinView.h"
#include "view/CViewAngleDlg.h"

#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace qlm::test;

// The design view with the document's drawing and extents given by the
// test.
class CTestView : public CPavinView {
public:
    using CPavinView::OnDraw;
    using CPavinView::OnMouseWheel;
    using CPavinView::OnPrepareDC;

    CRect m_extents;
    std::function<void(CDC*)> m_draw;
    // The document's own drawing, in place of the test's.
    bool m_bDocumentDrawn = false;

protected:
    void DrawDocument(CDC* dc) override
    {
        if (m_bDocumentDrawn)
            CPavinView::DrawDocument(dc);
        else if (m_draw)
            m_draw(dc);
    }
    CRect DocumentExtents() override { return m_extents; }
};

struct PavinView : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    TempDir dir;
    // The undo manager takes its folder when the document is made.
    std::unique_ptr<CPavinDoc> owned = MakeDocument();
    CPavinDoc& doc = *owned;
    CWnd parent;
    CTestView view;
    CBomViewStandIn bom;

    std::unique_ptr<CPavinDoc> MakeDocument()
    {
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        return std::make_unique<CPavinDoc>();
    }

    PavinView()
    {
        doc.m_bAutoDelete = false;
        parent.CreateEx(0, L"", L"Design", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view.Create(&parent, 1, &context, CRect(0, 0, 800, 600));
        doc.AddView(&bom);
        doc.OnNewDocument();
        doc.SetModifiedFlag(false);
    }
    ~PavinView() override
    {
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    // A paint of the view into a recording context.
    std::vector<std::wstring> Paint()
    {
        CRecordingDC dc(CSize(800, 600));
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
        return dc.Describe();
    }
    // The first layout, as the first paint makes it.
    void Layout()
    {
        CRecordingDC dc(CSize(800, 600));
        view.OnPrepareDC(&dc);
    }
    std::vector<std::uint32_t> UndoCodes() const
    {
        std::vector<std::uint32_t> codes;
        const CUndoManager& undo = doc.GetUndoManager();
        for (int i = 1; i <= undo.GetCount(); ++i)
            codes.push_back(undo.GetStep(i).m_nCode);
        return codes;
    }
    void Send(UINT command) { view.SendMessage(WM_COMMAND, command, 0); }
};

TEST_F(PavinView, FirstLayoutWidensTheStoredExtentsOnOneAxisAndKeepsCentreAndModifiedFlag)
{
    doc.SetViewCentre(CPoint(1000, -500));
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        doc.SetViewExtent(CSize(8000, 8000));
        doc.SetModifiedFlag(modified);
        CTestView fresh;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        ASSERT_TRUE(fresh.Create(&parent, 2, &context, CRect(0, 0, 800, 600)));
        CRecordingDC dc(CSize(800, 600));
        fresh.OnPrepareDC(&dc);
        // 8000 / 600 units per pixel: 800 pixels show 10666 units.
        EXPECT_EQ(doc.GetViewExtent().cx, 10666);
        EXPECT_EQ(doc.GetViewExtent().cy, 8000);
        EXPECT_EQ(doc.GetViewCentre().x, 1000);
        EXPECT_EQ(doc.GetViewCentre().y, -500);
        EXPECT_EQ(doc.IsModified(), modified);
        // The centre lands in the middle, y upward.
        CPoint centre(1000, -500);
        dc.LPtoDP(&centre);
        EXPECT_EQ(centre, CPoint(400, 300));
        CPoint above(1000, 0);
        dc.LPtoDP(&above);
        EXPECT_LT(above.y, 300);
        fresh.DestroyWindow();
    }
}

TEST_F(PavinView, ZoomInAndOutFollowTheirStepsAndRefusals)
{
    Layout();
    struct Case {
        const char* name;
        const wchar_t* in;
        const wchar_t* out;
        int width;
        UINT command;
        int wantWidth;
        int beeps;
        bool step;
    };
    const Case cases[] = {
        {"in by a tenth", L"0.1", L"0.1", 1000, CPavinView::ID_ZOOM_IN, 900, 0, true},
        {"in by all of it beeps", L"1", L"0.1", 1000, CPavinView::ID_ZOOM_IN, 1000, 1, false},
        {"out of one unit gives two", L"0.1", L"0.1", 1, CPavinView::ID_ZOOM_OUT, 2, 0, true},
        {"out by a tenth", L"0.1", L"0.1", 1000, CPavinView::ID_ZOOM_OUT, 1100, 0, true},
        {"out beyond 32 bits beeps", L"0.1", L"0.1", 2100000000, CPavinView::ID_ZOOM_OUT, 2100000000, 1, false},
        {"a step of 0 takes the default", L"0", L"abc", 1000, CPavinView::ID_ZOOM_OUT, 1100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.m_settings[{L"Zooms", L"In"}] = c.in;
        app.m_settings[{L"Zooms", L"Out"}] = c.out;
        doc.SetViewExtent(CSize(c.width, c.width));
        doc.SetModifiedFlag(false);
        const int beeps = host.BeepCount();
        Send(c.command);
        EXPECT_EQ(doc.GetViewExtent().cx, c.wantWidth);
        EXPECT_EQ(host.BeepCount() - beeps, c.beeps);
        if (c.step) {
            ASSERT_FALSE(UndoCodes().empty());
            // Zoom steps in and out merge into one view step.
            EXPECT_EQ(UndoCodes().back() >> 8, static_cast<std::uint32_t>('Z'));
        }
        // A refused zoom in still marks the document; a refused zoom out does not.
        EXPECT_EQ(doc.IsModified(), c.step || c.command == CPavinView::ID_ZOOM_IN);
    }
}

TEST_F(PavinView, ZoomToRectRefusesSidesUnderThreeUnits)
{
    Layout();
    const int width = doc.GetViewExtent().cx;
    const int beeps = host.BeepCount();
    view.ZoomToRect(0, 0, 2, 500);
    view.ZoomToRect(0, 0, 500, 2);
    EXPECT_EQ(host.BeepCount() - beeps, 2);
    EXPECT_EQ(doc.GetViewExtent().cx, width);
    view.ZoomToRect(100, 100, 500, 400);
    EXPECT_EQ(doc.GetViewCentre().x, 300);
    EXPECT_EQ(doc.GetViewCentre().y, 250);
    EXPECT_EQ(doc.GetViewExtent().cx, 400);
    EXPECT_EQ(doc.GetViewExtent().cy, 300);
}

TEST_F(PavinView, ZoomAllFitsTheExtentsAndKeepsTheViewOfAnEmptyDrawing)
{
    Layout();
    doc.SetViewCentre(CPoint(77, doc.GetViewCentre().y));
    doc.SetViewExtent(CSize(1234, doc.GetViewExtent().cy));
    view.m_extents = CRect();
    view.ZoomAll();
    EXPECT_EQ(doc.GetViewCentre().x, 77);
    EXPECT_EQ(doc.GetViewExtent().cx, 1234);

    view.m_extents = CRect(0, 0, 9000, 3000);
    view.ZoomAll();
    EXPECT_EQ(doc.GetDrawingBounds(), (std::array<float, 4>{0, 0, 9000, 3000}));
    EXPECT_EQ(doc.GetViewExtent().cx, 10000);
    EXPECT_EQ(doc.GetViewExtent().cy, 7500); // the window's shape: 800 x 600
    EXPECT_EQ(doc.GetViewCentre().x, 4500);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(PavinView, ResizingKeepsTheScale)
{
    doc.FixRunStart(*doc.GetCurrentRun());
    Layout();
    const int width = doc.GetViewExtent().cx;
    const int height = doc.GetViewExtent().cy;
    view.MoveWindow(CRect(0, 0, 400, 600));
    EXPECT_EQ(doc.GetViewExtent().cx, width / 2);
    EXPECT_EQ(doc.GetViewExtent().cy, height);
    // A collapsed window neither scales nor becomes the size to scale from.
    view.MoveWindow(CRect(0, 0, 0, 0));
    EXPECT_EQ(doc.GetViewExtent().cx, width / 2);
    view.MoveWindow(CRect(0, 0, 800, 300));
    EXPECT_EQ(doc.GetViewExtent().cx, width);
    EXPECT_EQ(doc.GetViewExtent().cy, height / 2);
}

// Before any run is started, the window's first sizes are those of a frame
// still being laid out: the view keeps the new design's area across the
// window's narrower side rather than a scale that would leave the first
// run tiny, and the document stays unmodified.
TEST_F(PavinView, ResizingAnEmptyDrawingKeepsItsAreaAcrossTheNarrowerSide)
{
    view.MoveWindow(CRect(0, 0, 80, 60));
    Layout();
    const int side = std::min(doc.GetViewExtent().cx, doc.GetViewExtent().cy);
    const CPoint centre(doc.GetViewCentre().x, doc.GetViewCentre().y);
    view.MoveWindow(CRect(0, 0, 1200, 400));
    EXPECT_EQ(std::min(doc.GetViewExtent().cx, doc.GetViewExtent().cy), side);
    EXPECT_EQ(doc.GetViewExtent().cy, side);
    EXPECT_EQ(doc.GetViewExtent().cx, side * 3);
    EXPECT_EQ(CPoint(doc.GetViewCentre().x, doc.GetViewCentre().y), centre);
    EXPECT_FALSE(doc.IsModified());
}

// The first run of a design, fixed with Enter, is framed around its start
// at a scale that shows it: the new design's 8 m across the window's
// narrower side, however far out the view was; a later run keeps the view.
TEST_F(PavinView, FixingTheFirstRunsStartFramesItAndALaterRunKeepsTheView)
{
    Layout();
    view.ZoomToRect(-200000, -100000, 200000, 100000);
    doc.SetFocus(C3DPoint(1000, 0, 0));
    const CPoint start = doc.GetScene().Project(doc.GetFocus());
    ASSERT_NE(doc.GetCurrentRun()->GetStartMarker(), nullptr) << "a run waits for its start";
    view.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(doc.GetCurrentRun()->GetStartMarker(), nullptr);
    EXPECT_EQ(std::min(doc.GetViewExtent().cx, doc.GetViewExtent().cy), 8000);
    EXPECT_NEAR(doc.GetViewCentre().x, start.x, 1);
    EXPECT_NEAR(doc.GetViewCentre().y, start.y, 1);

    view.ZoomToRect(-20000, -10000, 20000, 10000);
    const CSize shown(doc.GetViewExtent().cx, doc.GetViewExtent().cy);
    Send(CPavinView::ID_NEW_RUN);
    ASSERT_NE(doc.GetCurrentRun()->GetStartMarker(), nullptr);
    view.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(CSize(doc.GetViewExtent().cx, doc.GetViewExtent().cy), shown);
}

TEST_F(PavinView, CtrlWheelKeepsThePointUnderTheCursorAndThePlainWheelPassesOn)
{
    Layout();
    CRecordingDC before(CSize(800, 600));
    view.OnPrepareDC(&before);
    CPoint cursor(600, 150);
    CPoint point = cursor;
    before.DPtoLP(&point);
    CPoint screen = cursor;
    view.ClientToScreen(&screen);

    const int width = doc.GetViewExtent().cx;
    EXPECT_FALSE(view.OnMouseWheel(0, 120, screen));
    EXPECT_EQ(doc.GetViewExtent().cx, width);

    ASSERT_TRUE(view.OnMouseWheel(MK_CONTROL, 120, screen));
    EXPECT_LT(doc.GetViewExtent().cx, width);
    CRecordingDC after(CSize(800, 600));
    view.OnPrepareDC(&after);
    CPoint under = cursor;
    after.DPtoLP(&under);
    EXPECT_NEAR(under.x, point.x, 20);
    EXPECT_NEAR(under.y, point.y, 20);
}

TEST_F(PavinView, PresetsSetTheAnglesAndTheirIndexWithOneUndoStepEach)
{
    Layout();
    struct Case {
        UINT command;
        int preset;
        std::array<int, 3> angles;
    };
    const Case cases[] = {
        {33016, 0, {330, 315, 0}}, {33021, 5, {30, 45, 0}},   {33006, 8, {270, 0, 0}},
        {33010, 12, {0, 0, 0}},    {33011, 13, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        Send(c.command);
        EXPECT_EQ(doc.GetScene().GetAngles(), c.angles);
        EXPECT_EQ(doc.GetViewPreset(), c.preset);
    }
    const std::size_t steps = UndoCodes().size();
    Send(33011);
    Send(33011);
    const std::vector<std::uint32_t> codes = UndoCodes();
    ASSERT_EQ(codes.size(), steps + 2);
    EXPECT_EQ(codes.back(), UndoCode('Z', 'V'));
    EXPECT_EQ(codes[codes.size() - 2], UndoCode('Z', 'V'));

    doc.GetScene().SetRotation(10, 20, 30, false, false);
    view.SetViewPreset(-1);
    EXPECT_EQ(doc.GetViewPreset(), -1);
    doc.GetScene().SetRotation(30, 45, 0, false, false);
    view.SetViewPreset(99);
    EXPECT_EQ(doc.GetViewPreset(), 5);
}

TEST_F(PavinView, TheBackBufferIsMadeOnceAndRemadeOnResize)
{
    Layout();
    view.m_draw = [](CDC* dc) { dc->Rectangle(-100, -100, 100, 100); };
    Paint();
    Paint();
    EXPECT_TRUE(view.HasBackBuffer());
    EXPECT_EQ(view.GetBufferCount(), 1);
    const std::vector<std::wstring> shown = Paint();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().rfind(L"Blit", 0), 0u) << shown.back();

    view.MoveWindow(CRect(0, 0, 640, 480));
    Paint();
    EXPECT_EQ(view.GetBufferCount(), 2);

    app.m_settings[{L"Design", L"BackBuffer"}] = L"0";
    const std::vector<std::wstring> direct = Paint();
    EXPECT_FALSE(view.HasBackBuffer());
    ASSERT_FALSE(direct.empty());
    EXPECT_EQ(direct.front().rfind(L"Rectangle", 0), 0u) << direct.front();
}

TEST_F(PavinView, OverlaysFollowTheEditMode)
{
    Layout();
    app.m_settings[{L"Design", L"BackBuffer"}] = L"0";
    doc.SetAllowedDirections(1 | 4 | 32);
    struct Case {
        int mode;
        std::size_t lines;
    };
    // The focus cross is three lines; each allowed direction one more.
    const Case cases[] = {{0, 3}, {1, 3}, {3, 6}, {10, 6}, {7, 0}, {9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        doc.SetEditMode(c.mode);
        std::size_t lines = 0;
        for (const std::wstring& primitive : Paint())
            lines += primitive.rfind(L"Polyline", 0) == 0;
        EXPECT_EQ(lines, c.lines);
    }
    // The highlight circle: red, hollow, and gone at radius 0.
    doc.SetEditMode(7);
    view.SetHighlightCircle(CPoint(0, 0), 500);
    std::vector<std::wstring> painted = Paint();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_NE(painted[0].find(L"Ellipse"), std::wstring::npos);
    EXPECT_NE(painted[0].find(L"#FF0000"), std::wstring::npos);
    EXPECT_NE(painted[0].find(L"brush=null"), std::wstring::npos);
    view.SetHighlightCircle(CPoint(0, 0), 0);
    EXPECT_TRUE(Paint().empty());
}

// The marks of the edit mode lie under the labels: the focus cross hides
// no text; the circle around the element the calculation errors point at
// stays over everything.
TEST_F(PavinView, TheFocusCrossIsDrawnUnderTheLabelsAndTheErrorCircleOverThem)
{
    Layout();
    app.m_settings[{L"Design", L"BackBuffer"}] = L"0";
    CDrawingState& state = CDrawingState::Get();
    const bool shown = state.IsLabelVisible(CLabel::kindText);
    state.SetLabelVisible(CLabel::kindText, true);
    auto note = std::make_unique<CLabelEx>(CLabel::kindText);
    note->m_owner = &doc;
    note->m_strText = L"Note";
    note->m_nOffsetX = note->m_nOffsetY = 1000;
    doc.GetLabels().push_back(std::move(note));
    view.m_bDocumentDrawn = true;
    doc.SetEditMode(0);
    view.SetHighlightCircle(CPoint(0, 0), 500);
    std::vector<std::wstring> order;
    for (const std::wstring& primitive : Paint())
        for (const wchar_t* kind : {L"Polyline", L"Text", L"Ellipse"})
            if (primitive.rfind(kind, 0) == 0 && (order.empty() || order.back() != kind))
                order.push_back(kind);
    const std::vector<std::wstring> expected{L"Polyline", L"Text", L"Ellipse"};
    EXPECT_EQ(order, expected);
    state.SetLabelVisible(CLabel::kindText, shown);
}

// A portrait page shows the whole drawing, its labels on the sheet
// included, as large as the page inside its frame allows and centred there,
// whatever part of it the window showed.
TEST_F(PavinView, APrintedPageFitsTheDrawingAndItsSheetLabelsInsideTheFrame)
{
    Layout();
    view.SetHighlightCircle(CPoint(0, 0), 0);
    // The window shows a wide strip; the drawing lies in its lower part and
    // the run's information sits at the strip's left edge.
    view.ZoomToRect(-20000, -5000, 20000, 5000);
    view.m_extents = CRect(-3000, -4500, 3000, -500);
    auto information = std::make_unique<CLabelEx>(CLabel::kindRun);
    information->m_owner = &doc;
    information->m_nFlags |= CLabel::flagDrawn;
    information->m_rcLogical = CRect(-19800, 4800, -12000, 1000);
    doc.GetLabels().push_back(std::move(information));
    view.m_draw = [](CDC* dc) {
        dc->Rectangle(-3000, -4500, 3000, -500);
        dc->Rectangle(-19800, 4800, -12000, 1000);
    };
    ASSERT_TRUE(CPrintJob::Print(view, true));
    ASSERT_EQ(host.Printer().Jobs().size(), 1u);
    const CHeadlessPrinting::Job& job = host.Printer().Jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    const CSize page = job.pageSize;
    ASSERT_LT(page.cx, page.cy) << "portrait";
    // The rectangles as the page drew them, in device units.
    CRect drawn;
    bool any = false;
    for (const std::wstring& primitive : job.pages[0]) {
        int l = 0, t = 0, r = 0, b = 0;
        if (std::swscanf(primitive.c_str(), L"Rectangle [%d,%d,%d,%d]", &l, &t, &r, &b) != 4)
            continue;
        CRect rect(l, t, r, b);
        rect.NormalizeRect();
        if (any)
            drawn.UnionRect(drawn, rect);
        else
            drawn = rect;
        any = true;
    }
    ASSERT_TRUE(any) << job.pages[0].size();
    // Inside the frame (5 units in from the page's edges) ...
    EXPECT_GT(drawn.left, 5);
    EXPECT_LT(drawn.right, page.cx - 5);
    EXPECT_GT(drawn.top, 5);
    EXPECT_LT(drawn.bottom, page.cy - 5);
    // ... filling most of its width, and centred.
    EXPECT_GT(drawn.Width(), page.cx * 8 / 10);
    EXPECT_NEAR(drawn.CenterPoint().x, page.cx / 2, page.cx / 50);
    EXPECT_NEAR(drawn.CenterPoint().y, page.cy / 2, page.cy / 20);
}

TEST_F(PavinView, DamagedViewStatesOpenAndDraw)
{
    doc.SetViewExtent(CSize(0, -5));
    doc.SetViewCentre(CPoint(2147483000, -2147483000));
    doc.SetEditMode(99);
    Layout();
    EXPECT_GT(doc.GetViewExtent().cx, 0);
    EXPECT_EQ(doc.GetViewExtent().cy, 8000);
    EXPECT_EQ(doc.GetEditMode(), 0);
    EXPECT_EQ(doc.GetViewCentre().x, 2147483000);
    view.m_draw = [](CDC* dc) { dc->Rectangle(2147482000, -2147482000, 2147483000, -2147483000); };
    EXPECT_FALSE(Paint().empty());
}

TEST_F(PavinView, TypedAnglesOfAPresetWithoutAnEntryGiveItsIndexOnceClosed)
{
    Layout();
    Send(33021); // preset 5: no entry of the dialog's list
    int selected = 99;
    std::wstring first;
    int presetWhileOpen = 0;
    host.OnNextModal([&](CDialog& dialog) {
        auto* list = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CViewAngleDlg::IDC_PRESETS));
        selected = list ? list->GetCurSel() : 99;
        first = dialog.GetDlgItemText(CViewAngleDlg::IDC_ANGLE1);
        presetWhileOpen = doc.GetViewPreset();
        // Out of range: refused, nothing turns.
        dialog.SetDlgItemText(CViewAngleDlg::IDC_ANGLE2, L"181");
        dialog.SendMessage(WM_COMMAND, CViewAngleDlg::IDC_APPLY, 0);
        EXPECT_EQ(doc.GetScene().GetAngles(), CPavinView::PresetAngles(5));
        // Preset 8 from the list, then preset 5's angles typed back.
        list->SetCurSel(4);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CViewAngleDlg::IDC_PRESETS, CBN_SELCHANGE), 0);
        EXPECT_EQ(dialog.GetDlgItemText(CViewAngleDlg::IDC_ANGLE1), L"90");
        dialog.SetDlgItemText(CViewAngleDlg::IDC_ANGLE1, L"-30");
        dialog.SetDlgItemText(CViewAngleDlg::IDC_ANGLE2, L"45");
        dialog.SetDlgItemText(CViewAngleDlg::IDC_ANGLE3, L"0");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    Send(CPavinView::ID_VIEW_ANGLES);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(first, L"-30");
    EXPECT_EQ(presetWhileOpen, CPavinView::kCustomAngles);
    EXPECT_EQ(doc.GetScene().GetAngles(), CPavinView::PresetAngles(5));
    EXPECT_EQ(doc.GetViewPreset(), 5);
}

TEST_F(PavinView, TheTapOffCommandOpensTheSelectionForTheCurrentRun)
{
    auto owned = std::make_unique<CRun>(&doc);
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    doc.SetCurrentRun(&run);
    run.SetCatalog(L"JSC");
    run.m_nFlags = CRun::kFlagStarted;
    run.m_nCatalogStatus = 1;
    run.m_nState = 2;
    CDev unit;
    unit.m_nType = CDev::typeTapOff;
    unit.m_pRun = &run;
    unit.m_strRef = L"JSB063FU1";
    CDevSelection::Set(&unit, 0);
    std::wstring catalog, current;
    host.OnModal(CTapOffDlg::IDD, [&](CDialog& d) {
        catalog = static_cast<CTapOffDlg&>(d).m_strCatalog;
        current = static_cast<CTapOffDlg&>(d).m_strCurrentRef;
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    const int mode = doc.GetEditMode();
    Send(CPavinView::ID_TAP_OFF);
    CDevSelection::Clear();
    EXPECT_EQ(host.Modals().size(), 1u);
    EXPECT_EQ(catalog, L"JSC");
    EXPECT_EQ(current, L"JSB063FU1") << "the selected unit's choice";
    EXPECT_EQ(doc.GetEditMode(), mode) << "cancelled: no tap-off mode";
}

} // namespace
