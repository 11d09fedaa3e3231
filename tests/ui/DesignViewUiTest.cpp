// The design view on the toolkit: a design window showing three runs of
// element boxes (straight lengths, an elbow, a tee, joints with their
// marks, a hatched cover, an in-line piece, an equipment frame and a
// selected box), fitted into the window, turned through the fourteen
// presets, the view-angle dialog on its template, and printed into a PDF
// file with and without the title and frame.
//
// Pictures are left in the build folder under test-artifacts/view/:
// preset-0.png, preset-8.png, preset-12.png, angles-dialog.png,
// print-frame.pdf and print-plain.pdf (with print-frame-1.png when
// pdftoppm is installed).

#include "document/CPavinDoc.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CMDIFrameWnd.h"
#include "platform/framework/CMultiDocTemplate.h"
#include "platform/framework/CPrintJob.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "platform/wx/CWxWindowSurface.h"
#include "view/CBoxPainter.h"
#include "view/CChildFrame.h"
#include "view/CPavinView.h"
#include "view/CViewAngleDlg.h"

#include "support/BoxOwnerStandIn.h"
#include "support/DesignTestApp.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using qlm::test::CBoxOwnerStandIn;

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

wxImage Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    return shot.ConvertToImage();
}

// What the view painted into its window, saved as a picture.
wxImage Painted(CWnd& view, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    view.Invalidate();
    view.UpdateWindow();
    Pump(std::chrono::milliseconds(100));
    auto* surface = dynamic_cast<CWxWindowSurface*>(view.GetPeer()->GetSurface());
    if (!surface)
        return wxImage();
    const wxImage image = surface->GetBuffer().ReadImage();
    image.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    return image;
}

// The share of pixels that are neither white nor the window's grey.
double InkShare(const wxImage& image)
{
    if (!image.IsOk())
        return 0;
    long ink = 0;
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    const unsigned char* data = image.GetData();
    for (long i = 0; i < pixels; ++i) {
        const int r = data[3 * i], g = data[3 * i + 1], b = data[3 * i + 2];
        ink += !(r == g && g == b && r > 200);
    }
    return static_cast<double>(ink) / static_cast<double>(pixels);
}

// Element boxes in the document's scene, outside any run: the scene's
// rebuild empties the list, so the test puts them back after each turn.
class CDesignScene {
public:
    explicit CDesignScene(CPavinDoc& doc) : m_doc(doc)
    {
        const std::uint32_t blue = RGB(40, 100, 200), green = RGB(0, 170, 0), grey = RGB(150, 150, 150);
        // Run A along x: straight, joint, straight (selected), elbow, then along y.
        Element(1, 4).AddBox(6, 1000, 200, 100, blue, 0, C3DPoint(500, 0, 0));
        CBoxOwnerStandIn& joint = Element(9, 4);
        joint.calculated = 1;
        joint.AddBox(6, 60, 240, 140, green, 0, C3DPoint(1030, 0, 0));
        Element(1, 4).AddBox(6, 1000, 200, 100, blue, 0, C3DPoint(1560, 0, 0)).m_bHighlight = 1;
        Element(2, 4).AddBox(6, 200, 200, 100, blue, 0, C3DPoint(2160, 0, 0));
        Element(1, 2).AddBox(6, 200, 1000, 100, blue, 0, C3DPoint(2160, 600, 0));
        // Run B along y with a tee, a hatched cover and an in-line piece.
        Element(1, 2).AddBox(6, 200, 1000, 100, RGB(200, 120, 40), 0, C3DPoint(-800, 500, 0));
        CBoxOwnerStandIn& covered = Element(1, 2);
        covered.props[L"CAPOT"] = L"20";
        covered.AddBox(6, 200, 1000, 100, RGB(200, 120, 40), 0, C3DPoint(-800, 1600, 0));
        covered.AddBox(9, 240, 1000, 140, 0x10000000u | grey, CBoxPainter::kindCover, C3DPoint(-800, 1600, 0));
        Element(3, 2).AddBox(6, 300, 300, 100, RGB(200, 120, 40), 0, C3DPoint(-800, 2250, 0));
        Element(1, 4).AddBox(6, 800, 200, 100, RGB(200, 120, 40), 0, C3DPoint(-250, 2250, 0));
        Element(7, 2).AddBox(6, 200, 600, 100, RGB(200, 120, 40), 0, C3DPoint(-800, 2750, 0));
        // Run C rising along z from an equipment frame.
        Element(0, 5).AddBox(6, 900, 600, 800, 0xFFFFFFFFu, 0, C3DPoint(1200, -1500, 400));
        Element(1, 5).AddBox(6, 200, 100, 1000, RGB(120, 60, 160), 0, C3DPoint(1200, -1500, 1300));
        Put();
    }

    ~CDesignScene()
    {
        for (auto& element : m_elements)
            for (auto& box : element->boxes)
                if (box && box->IsInList())
                    m_doc.GetScene().Remove(box.get());
    }
    CDesignScene(const CDesignScene&) = delete;
    CDesignScene& operator=(const CDesignScene&) = delete;

    // Puts every box into the scene again, projected for its angles.
    void Put()
    {
        for (auto& element : m_elements)
            for (auto& box : element->boxes)
                if (box) {
                    if (box->IsInList())
                        m_doc.GetScene().Remove(box.get());
                    box->UpdateProjection();
                    m_doc.GetScene().Insert(box.get());
                }
    }

private:
    CBoxOwnerStandIn& Element(int type, int entry)
    {
        auto element = std::make_unique<CBoxOwnerStandIn>();
        element->type = type;
        element->entry = entry;
        element->scene = &m_doc.GetScene();
        m_elements.push_back(std::move(element));
        return *m_elements.back();
    }

    CPavinDoc& m_doc;
    std::vector<std::unique_ptr<CBoxOwnerStandIn>> m_elements;
};

struct DesignViewUi : testing::Test {
    qlm::test::TempDir dir;
    CWxHost host;
    qlm::test::CDesignTestApp app;
    CMDIFrameWnd* main = nullptr;
    CPavinDoc* doc = nullptr;
    CPavinView* view = nullptr;
    std::unique_ptr<CDesignScene> scene;

    DesignViewUi()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        std::filesystem::create_directories(dir.Path() / "QLM77");
        app.m_strDataDir = dir.Folder() + L"QLM77/";
        app.m_strings[2681] = L"Drawing no. ";
        app.m_strings[33025] = L"Set the view angles\nView angles";
        app.m_strings[33016] = L"Front left\nFront left";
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
        if (doc) {
            doc->SetDocProp(L"Name", L"North hall");
            doc->SetDocProp(L"NumAff", L"1024");
            view = dynamic_cast<CPavinView*>(doc->GetView(0));
            scene = std::make_unique<CDesignScene>(*doc);
        }
        Pump(std::chrono::milliseconds(200));
    }
    ~DesignViewUi() override
    {
        scene.reset();
        if (main->HasWindow())
            main->DestroyWindow();
        Pump(std::chrono::milliseconds(50));
    }

    void Preset(int preset)
    {
        view->SetViewPreset(preset);
        scene->Put();
        view->ZoomAll();
    }
};

TEST_F(DesignViewUi, TheRunsAreDrawnFittedAndTurnedThroughThePresets)
{
    ASSERT_NE(view, nullptr);
    wxWindow* window = CWxWindowPeer::WindowOf(view);
    ASSERT_NE(window, nullptr);
    for (int preset = 0; preset < CPavinView::kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        Preset(preset);
        EXPECT_EQ(doc->GetViewPreset(), preset);
        EXPECT_EQ(doc->GetScene().GetAngles(), CPavinView::PresetAngles(preset));
        if (preset == 0 || preset == 8 || preset == 12) {
            const wxImage shot = Painted(*view, Artifact("preset-" + std::to_string(preset) + ".png"));
            // Fitted: the drawing covers a good part of the window, not all of it.
            const double ink = InkShare(shot);
            EXPECT_GT(ink, 0.01);
            EXPECT_LT(ink, 0.9);
        } else {
            Pump(std::chrono::milliseconds(30));
        }
    }
}

TEST_F(DesignViewUi, TheViewAngleDialogShowsTheTypedAnglesOnItsTemplate)
{
    ASSERT_NE(view, nullptr);
    Preset(5);
    std::wstring first;
    host.OnNextModal([&](CDialog& dialog) {
        Pump(std::chrono::milliseconds(100));
        first = dialog.GetDlgItemText(CViewAngleDlg::IDC_ANGLE1);
        EXPECT_EQ(doc->GetViewPreset(), CPavinView::kCustomAngles);
        Screenshot(CWxWindowPeer::WindowOf(&dialog), Artifact("angles-dialog.png"));
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    view->SendMessage(WM_COMMAND, CPavinView::ID_VIEW_ANGLES, 0);
    EXPECT_EQ(first, L"-30");
    EXPECT_EQ(doc->GetViewPreset(), 5);
}

TEST_F(DesignViewUi, PrintsIntoAPdfWithAndWithoutTheFrame)
{
    ASSERT_NE(view, nullptr);
    Preset(0);
    for (const bool frame : {true, false}) {
        SCOPED_TRACE(frame);
        app.m_settings[{L"Design", L"ImpFrm"}] = frame ? L"1" : L"0";
        const std::filesystem::path pdf = Artifact(frame ? "print-frame.pdf" : "print-plain.pdf");
        std::filesystem::create_directories(pdf.parent_path());
        std::filesystem::remove(pdf);
        app.m_printSettings.outputFile = pdf.wstring();
        EXPECT_TRUE(CPrintJob::Print(*view, false, true));
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    }
    // A picture of the framed page for a person to look at.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
        const std::string command = "pdftoppm -png -r 40 '" + Artifact("print-frame.pdf").string() + "' '" +
                                    Artifact("print-frame").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

} // namespace
