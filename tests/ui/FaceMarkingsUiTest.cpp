// The markings and details of element boxes on the toolkit: a JT run (a
// feed unit with its flag, the neutral arrow with a red phase order, a
// plug-in piece with its outlets between two joints, a special element)
// and a JR run (a feed unit with its bars and labels, a lightning picture
// and the emblem), built in code and drawn at the first preset.
//
// The picture is left in the build folder as
// test-artifacts/view/markings-preset-0.png.

#include "document/CPavinDoc.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"
#include "runs/CDev.h"
#include "runs/CPhaseOrder.h"
#include "runs/CRun.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"

#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using qlm::test::AddChild;
using qlm::test::AddStart;

constexpr UINT kDesignTemplate = 129;

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "view" / name;
}

void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Two runs of elements with boxes made by hand (the runs stay out of the
// document's list, so that its rebuild leaves their boxes as they are).
class CMarkedRuns {
public:
    explicit CMarkedRuns(CPavinDoc& doc) : m_doc(doc), m_jt(&doc), m_jr(&doc)
    {
        BuildJT();
        BuildJR();
    }
    ~CMarkedRuns()
    {
        for (CRun* run : {&m_jt, &m_jr})
            for (const auto& dev : run->GetElements())
                for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
                    if (CBox* box = dev->GetBox(slot); box && box->IsInList())
                        m_doc.GetScene().Remove(box);
    }
    CMarkedRuns(const CMarkedRuns&) = delete;
    CMarkedRuns& operator=(const CMarkedRuns&) = delete;

    // Every box into the scene again, projected for its angles.
    void Put()
    {
        for (CRun* run : {&m_jt, &m_jr})
            for (const auto& dev : run->GetElements())
                for (int slot = 0; slot < CBoxOwner::kBoxSlots; ++slot)
                    if (CBox* box = dev->GetBox(slot)) {
                        if (box->IsInList())
                            m_doc.GetScene().Remove(box);
                        box->UpdateProjection();
                        m_doc.GetScene().Insert(box);
                    }
    }
    // The neutral side whose outlet face (turned one step) looks at the
    // viewer, for the run along +x.
    int FacingSide() const
    {
        for (int side = 0; side < 4; ++side) {
            const int face = m_joint->GetBox(0)->ConnectionSide(side, 1);
            if (face >= 0 && m_joint->GetBox(0)->IsFacing(face) && face != 2 && face != 3)
                return side;
        }
        return 0;
    }
    void SetNeutralSide(int side)
    {
        m_jt.SetProp(L"COTE_NEUTRE", std::to_wstring(side));
        m_jr.SetProp(L"COTE_NEUTRE", std::to_wstring(side));
    }

private:
    // A box of the element: extents along x, y and z, its colour and kind.
    static CBox& Box(CDev& dev, int slot, const C3DPoint& centre, int x, int y, int z, std::uint32_t colour,
                     int kind = 0)
    {
        CBox& box = dev.CreateBox(slot);
        box.m_nStyle = colour;
        box.Set(centre, z, x, y);
        box.m_nFaceFlags |= static_cast<std::uint32_t>(kind) << 28;
        return box;
    }

    void BuildJT()
    {
        const std::uint32_t blue = RGB(40, 100, 200), green = RGB(0, 150, 0), orange = RGB(220, 140, 40);
        m_jt.SetCatalog(L"JTA");
        m_jt.SetProp(L"Calibre", L"25");
        m_jt.SetProp(L"Neutral", L"4");
        m_jt.SetProp(L"JT_ED_STEP", L"1");
        m_jt.m_nState = 2;
        // The feed unit (subtype 9: its flag on the connection box).
        CDev& feed = AddStart(m_jt);
        CPhaseOrder::Store(m_jt.m_nFlags, 3);
        feed.m_nEntryPort = 4;
        feed.m_nCode = 9;
        Box(feed, 6, C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 7, C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 4, C3DPoint(30, 0, 0), 60, 200, 140, blue);
        // Joint, a plug-in piece of 4000 to the second joint, a special
        // element and a straight.
        CDev& first = AddChild(feed, 4, CDev::typeJoint);
        first.m_ptPos = C3DPoint(90, 0, 0);
        first.m_nLength = first.m_nDrawnLength = 500;
        Box(first, 6, C3DPoint(90, 0, 0), 60, 240, 140, green);
        Box(first, 4, C3DPoint(1100, 0, 0), 1960, 200, 100, blue);
        m_joint = &AddChild(first, 4, CDev::typeJoint);
        m_joint->m_ptPos = C3DPoint(4090, 0, 0);
        m_joint->m_nLength = m_joint->m_nDrawnLength = 4000;
        m_joint->m_nCode = 1u << 8;
        Box(*m_joint, 0, C3DPoint(3080, 0, 0), 1960, 200, 100, blue);
        Box(*m_joint, 6, C3DPoint(4090, 0, 0), 60, 240, 140, green);
        Box(*m_joint, 4, C3DPoint(4220, 0, 0), 200, 200, 100, blue);
        CDev& special = AddChild(*m_joint, 4, CDev::typeSpecial);
        special.m_nCode = 5;
        Box(special, 6, C3DPoint(4620, 0, 0), 600, 300, 200, orange);
        CDev& last = AddChild(special, 4, CDev::typeStraight);
        last.m_nLength = 1000;
        Box(last, 6, C3DPoint(5420, 0, 0), 1000, 200, 100, blue);
    }

    void BuildJR()
    {
        m_jr.SetCatalog(L"JRA");
        m_jr.SetProp(L"Calibre", L"25");
        m_jr.SetProp(L"Neutral", L"5");
        m_jr.m_nState = 2;
        const double y = -2200;
        CDev& feed = AddStart(m_jr);
        CPhaseOrder::Store(m_jr.m_nFlags, 2);
        feed.m_nEntryPort = 4;
        feed.m_nCode = 6 | 3u << 20;
        // The housing as a wire frame around five bars, a lightning box and
        // the emblem's box.
        Box(feed, 6, C3DPoint(-400, y, 0), 800, 600, 600, 0xF0000000u | RGB(90, 90, 90));
        for (int bar = 10; bar <= 14; ++bar)
            Box(feed, bar, C3DPoint(-400, y, -240.0 + 120 * (bar - 10)), 400, 300, 40, RGB(200, 120, 40), 1);
        Box(feed, 7, C3DPoint(-1100, y, 0), 600, 600, 600, 1u << 24 | RGB(220, 220, 220));
        Box(feed, 8, C3DPoint(-1100, y + 600, 0), 600, 600, 600, 1u << 26 | RGB(230, 230, 230));
        Box(feed, 4, C3DPoint(30, y, 0), 60, 200, 140, RGB(40, 100, 200));
        CDev& straight = AddChild(feed, 4, CDev::typeStraight);
        straight.m_nLength = 2000;
        Box(straight, 6, C3DPoint(1060, y, 0), 2000, 200, 140, RGB(40, 100, 200));
    }

    CPavinDoc& m_doc;
    CRun m_jt;
    CRun m_jr;
    CDev* m_joint = nullptr;
};

struct FaceMarkingsUi : testing::Test {
    qlm::test::TempDir dir;
    CWxHost host;
    qlm::test::CDesignTestApp app;
    CMDIFrameWnd* main = nullptr;
    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;

    FaceMarkingsUi()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kDesignTemplate, CreateObjectOf<CPavinDoc>(),
                                                               CreateObjectOf<CChildFrame>(),
                                                               CreateObjectOf<CPavinView>()));
        auto frame = std::make_unique<CMDIFrameWnd>();
        main = frame.get();
        main->CreateFrame(L"Quillmar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 760), nullptr);
        main->OwnSelf(std::move(frame));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        doc = dynamic_cast<CPavinDoc*>(app.GetDocManager()->GetTemplate(0)->OpenDocumentFile(L""));
        if (doc)
            view = dynamic_cast<CPavinView*>(doc->GetView(0));
        Pump(std::chrono::milliseconds(200));
    }
    ~FaceMarkingsUi() override
    {
        if (main->HasWindow())
            main->DestroyWindow();
        Pump(std::chrono::milliseconds(50));
    }
};

TEST_F(FaceMarkingsUi, RunsWithTheirMarkingsOutletsAndDetailsAtTheFirstPreset)
{
    ASSERT_NE(view, nullptr);
    CMarkedRuns runs(*doc);
    view->SetViewPreset(0);
    runs.Put();
    runs.SetNeutralSide(runs.FacingSide());
    view->ZoomAll();

    std::filesystem::create_directories(Artifact("x").parent_path());
    view->Invalidate();
    view->UpdateWindow();
    Pump(std::chrono::milliseconds(150));
    auto* surface = dynamic_cast<CWxWindowSurface*>(view->GetPeer()->GetSurface());
    ASSERT_NE(surface, nullptr);
    const wxImage image = surface->GetBuffer().ReadImage();
    ASSERT_TRUE(image.IsOk());
    image.SaveFile(Artifact("markings-preset-0.png").string(), wxBITMAP_TYPE_PNG);
    // Red phase digits and yellow outlets are on the picture.
    long red = 0, grey = 0;
    const unsigned char* data = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i) {
        const int r = data[3 * i], g = data[3 * i + 1], b = data[3 * i + 2];
        red += r > 200 && g < 60 && b < 60;
        grey += r == 128 && g == 128 && b == 128;
    }
    EXPECT_GT(red, 20) << "the phase order in red";
    EXPECT_GT(grey, 20) << "the outlets in grey";
}

} // namespace
