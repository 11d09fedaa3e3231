// The lighting wizard and the range guide on the toolkit, over the sample
// catalogue and the English texts: the luminaire page draws the sample
// luminaire's picture, the result page of the hand-worked room shows its
// counts and spacings, and the guide draws its arrows. Pictures are left
// in the build folder: test-artifacts/reference/lighting-page2.png,
// lighting-page4.png and lighting-guide.png.

#include "services/CLanguageMapping.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CComboBox.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CLightingGuideDlg.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "reference" / name;
}

CWxHost* theHost = nullptr;

// Runs the toolkit's loop for a while, with a timer ticking so that it
// paints and returns.
void Pump(std::chrono::milliseconds time)
{
    wxTimer ticks;
    ticks.Start(20);
    const auto end = std::chrono::steady_clock::now() + time;
    theHost->PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
}

// The window as the screen shows it; the colour of one of its pixels.
wxImage Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    const wxBitmap shot = qlm::test::GrabScreen(area);
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    return shot.ConvertToImage();
}

struct LightingUi : testing::Test {
    CWxHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;
    CBrush background{RGB(223, 240, 224)};
    CBrush heading{RGB(135, 228, 191)};
    CBrush lighting{RGB(155, 248, 211)};
    CBrush white{RGB(255, 255, 255)};

    LightingUi()
    {
        theHost = &host;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strAppDir = dir.Folder();
        app.m_strDataDir = dir.Folder();
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strLanguageId = L"044";
        CLanguageMapping(app).Load(L"044");
    }
    void Brushes(CLightingCalcDlg& dialog)
    {
        dialog.m_pBrBackground = &background;
        dialog.m_pBrHeading = &heading;
        dialog.m_pBrLighting = &lighting;
        dialog.m_pBrOther = &white;
    }
    // Page 1 of the hand-worked room, then on to page 2.
    void Room(CDialog& d)
    {
        for (auto [id, text] : std::initializer_list<std::pair<int, const wchar_t*>>{
                 {1532, L"20"}, {1164, L"10"}, {1494, L"4"}, {1539, L"70"}, {1545, L"50"}, {1546, L"10"}})
            d.SetDlgItemText(id, text);
        Command(d, CLightingCalcDlg::IDC_NEXT);
    }
    void Command(CDialog& d, int id, int code = 0)
    {
        d.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
        Pump(std::chrono::milliseconds(50));
    }
};

} // namespace

// One picture per test: after a first screen grab the toolkit under Xvfb
// stops updating the screen for the rest of the process.
TEST_F(LightingUi, TheLuminairePageDrawsTheLuminairesPicture)
{
    CLightingCalcDlg dialog;
    Brushes(dialog);
    bool pictureDrawn = false;
    host.OnNextModal([&](CDialog& d) {
        Room(d);
        dynamic_cast<CComboBox&>(*d.GetDlgItem(1547)).SetCurSel(0);
        Command(d, 1547, CBN_SELCHANGE);
        const wxImage page2 = Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("lighting-page2.png"));
        // The batten's grey body in the middle of the white picture frame.
        CRect frame;
        d.GetDlgItem(CLightingCalcDlg::IDC_PICTURE)->GetWindowRect(&frame);
        CRect window;
        d.GetWindowRect(&window);
        const int x = frame.CenterPoint().x - window.left;
        const int y = frame.CenterPoint().y - window.top;
        const int corner = frame.left - window.left + 3;
        pictureDrawn = page2.IsOk() && x < page2.GetWidth() && y < page2.GetHeight() &&
                       page2.GetRed(corner, frame.top - window.top + 3) == 255 && page2.GetRed(x, y) < 250;
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(pictureDrawn);
}

TEST_F(LightingUi, TheResultPageShowsTheHandWorkedRoom)
{
    CLightingCalcDlg dialog;
    Brushes(dialog);
    std::wstring luminaires;
    std::wstring spacing;
    host.OnNextModal([&](CDialog& d) {
        Room(d);
        dynamic_cast<CComboBox&>(*d.GetDlgItem(1547)).SetCurSel(0);
        Command(d, 1547, CBN_SELCHANGE);
        Command(d, CLightingCalcDlg::IDC_NEXT);
        d.SetDlgItemText(1164, L"500");
        Command(d, CLightingCalcDlg::IDC_NEXT);
        luminaires = d.GetDlgItemText(1539);
        spacing = d.GetDlgItemText(1497);
        Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("lighting-page4.png"));
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(luminaires, L"60");
    EXPECT_EQ(spacing, L"1.666");
}

TEST_F(LightingUi, TheGuideDrawsItsDiagram)
{
    CLightingGuideDlg dialog;
    dialog.m_pBrHeading = &heading;
    dialog.m_pBrStatic = &lighting;
    dialog.m_pBrOther = &white;
    bool arrowDrawn = false;
    host.OnNextModal([&](CDialog& d) {
        Pump(std::chrono::milliseconds(100));
        const wxImage shot = Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("lighting-guide.png"));
        CRect arrow;
        d.GetDlgItem(1535)->GetWindowRect(&arrow);
        CRect window;
        d.GetWindowRect(&window);
        // The left edge of the second arrow's shaft, in the heading colour.
        const int x = arrow.left - window.left + (arrow.Width() - 1) / 6;
        const int y = arrow.top - window.top + arrow.Height() / 2;
        auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
        arrowDrawn = shot.IsOk() && x < shot.GetWidth() && y < shot.GetHeight() && near(shot.GetRed(x, y), 135) &&
                     near(shot.GetGreen(x, y), 228) && near(shot.GetBlue(x, y), 191);
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(arrowDrawn);
}
