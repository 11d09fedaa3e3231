// The tap-off selection and the frame configurator on the toolkit, from
// their templates with the English texts and the sample catalogue: a unit
// chosen for a JSA run in its four steps, then a double front frame with
// all five plate positions filled (sockets and a breaker among them) and
// accepted.
//
// Pictures are left in the build folder under
// test-artifacts/properties/tapoff-dialog.png and frame-configurator.png.

#include "services/CLanguageMapping.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "properties/CMtpfConfigDlg.h"
#include "properties/CTapOffDlg.h"
#include "runs/CTapOffRow.h"
#include "properties/TapOffChoiceAccess.h"
#include "runs/CRun.h"
#include "support/TempDir.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using namespace qlm::test;

// The path depends only on the build folder and the name, so each test builds it twice: once to
// write the picture and again to check that it exists.
std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "properties" / name;
}

// Runs the event loop for at least the given time, whether or not events are waiting. The dialogs'
// callbacks use it while a modal loop is running, so Yield is told to tolerate a nested call, and
// the short sleep keeps the loop from spinning.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Copies the pixels from the screen, not from the window, so anything lying over the window would
// be in the picture. That is why it is raised, repainted and given 300 ms before the copy.
void Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    window->Raise();
    window->Refresh();
    window->Update();
    Pump(std::chrono::milliseconds(300));
    // Clipped to the display: a window 800 wide at x = -50 gives a picture 750 wide that starts at
    // x = 0.
    const wxRect area = window->GetScreenRect().Intersect(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    wxScreenDC screen;
    wxBitmap shot(area.width, area.height);
    {
        // The inner block ends the memory DC before the save, because a bitmap should not be
        // selected into a DC while it is being used elsewhere.
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}

// Sends only the notification and leaves the button's check state as it was; a caller that needs
// the button checked must do that first.
void Click(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Selects the item of a list whose text or data matches, as the user would.
void SelectWhere(CDialog& dialog, int id, const std::function<bool(CComboBox&, int)>& match)
{
    auto& list = dynamic_cast<CComboBox&>(*dialog.GetDlgItem(id));
    for (int i = 0; i < list.GetCount(); ++i)
        if (match(list, i)) {
            list.SetCurSel(i);
            // SetCurSel raises no notification by itself, so the dialog would not react to the new
            // selection without this message.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), 0);
            return;
        }
    // A non-fatal failure, so the callback carries on to its OK click after a missing item.
    ADD_FAILURE() << "list " << id << " has no such item";
}

// Members are destroyed in reverse order, so the host and the temporary folder outlive the
// application and the run.
struct TapOffDialogsUi : testing::Test {
    CWxHost host;
    TempDir dir;
    CQuillmarApp app;
    CRun run;

    TapOffDialogsUi()
    {
        // Image handlers are global while the fixture is built anew for each test; the check
        // avoids registering a second one.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strDbfDir = qlm::FromUtf8(qlm::test::ShareDir() + "/DBF/");
        app.m_strLanguageId = L"044";
        CLanguageMapping(app).Load(L"044");
        run.SetProp(L"IP", L"55");
        // The last choice outlives the dialogs and the fixture, so it is cleared to keep one
        // test's result out of the next.
        TheLastTapOffChoice() = CTapOffRow();
    }
};

TEST_F(TapOffDialogsUi, AUnitOfAJsaRunIsChosenInFourSteps)
{
    CTapOffDlg dialog;
    dialog.m_strCatalog = L"JSA";
    dialog.m_pRun = &run;
    std::wstring kindText, unitText;
    bool configurator = false;
    // The callback runs inside DoModal below. It reads the controls into locals while the dialog
    // is open, and the expectations follow once it has closed.
    host.OnNextModal([&](CDialog& open) {
        Pump(std::chrono::milliseconds(100));
        kindText = open.GetDlgItemText(1628);
        configurator = open.GetDlgItem(CTapOffDlg::IDC_CONFIGURATOR)->IsWindowVisible();
        Click(open, 1628);
        SelectWhere(open, CTapOffDlg::IDC_VARIANTS, [](CComboBox& list, int i) { return list.GetItemData(i) == 1; });
        SelectWhere(open, CTapOffDlg::IDC_IP_POLES,
                    [](CComboBox& list, int i) { return list.GetLBText(i) == L" IP55  |  3L+N+PE"; });
        const int unit = CTapOffDlg::kUnitButtons[0];
        // Checked before the click is sent, since Click does not do it.
        open.CheckDlgButton(unit, 1);
        Click(open, unit);
        unitText = open.GetDlgItemText(unit);
        Screenshot(CWxWindowPeer::WindowOf(&open), Artifact("tapoff-dialog.png"));
        Click(open, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(kindText, L"Plug-in tap-off units");
    EXPECT_TRUE(configurator);
    EXPECT_EQ(unitText, L"63 A  -  JSB63CB1  ");
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"JSB63CB1");
    EXPECT_EQ(dialog.m_nKindMask, 3);
    EXPECT_TRUE(std::filesystem::exists(Artifact("tapoff-dialog.png")));
}

TEST_F(TapOffDialogsUi, ADoubleFrameWithFivePlatesIsAccepted)
{
    CMtpfConfigDlg dialog;
    std::wstring count;
    bool okEnabled = false;
    host.OnNextModal([&](CDialog& open) {
        auto& config = static_cast<CMtpfConfigDlg&>(open);
        Pump(std::chrono::milliseconds(100));
        // Rows are numbered from 1 here and from 0 in kRows, so row 13 is kRows[12].
        const auto choose = [&](int row, const wchar_t* token) {
            SelectWhere(open, CMtpfConfigDlg::kRows[static_cast<std::size_t>(row - 1)].list,
                        [&](CComboBox& list, int i) {
                            // The item's data is the index into the property's values, and
                            // matching by token keeps the choice independent of the displayed
                            // text.
                            return config.Model().RowProperty(row)->m_values[list.GetItemData(i)].m_strToken == token;
                        });
        };
        const auto type = [&](int row, const wchar_t* text) {
            const int edit = CMtpfConfigDlg::kRows[static_cast<std::size_t>(row - 1)].edit;
            open.SetDlgItemText(edit, text);
            // Leaving the field is what reports a typed value, so the lost focus is sent by hand.
            open.SendMessage(WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS), 0);
        };
        // The order matters: double comes first, then each choice in row 13 names the plate
        // position that the following rows fill. Row 5 is typed into for the cutout but chosen
        // from its list for the breaker.
        choose(3, L"double");
        choose(13, L"top");
        choose(4, L"sockets");
        choose(13, L"rear2");
        choose(4, L"connectors");
        choose(13, L"bottom");
        choose(4, L"blank");
        choose(13, L"front2");
        choose(4, L"cutout");
        type(5, L"120");
        type(6, L"60");
        type(7, L"80");
        type(8, L"50");
        choose(13, L"front");
        choose(4, L"breaker");
        choose(5, L"zarn7");
        count = open.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT);
        okEnabled = open.GetDlgItem(IDOK)->IsWindowEnabled();
        Pump(std::chrono::milliseconds(300));
        Screenshot(CWxWindowPeer::WindowOf(&open), Artifact("frame-configurator.png"));
        Click(open, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(count, L"5 of 5 plates");
    EXPECT_TRUE(okEnabled);
    const CTapOffRow& choice = TheLastTapOffChoice();
    EXPECT_EQ(choice.m_strRef, L"JSD270MF42");
    EXPECT_EQ(choice.m_nVariant, 1);
    // Only the number of bars is checked, not the text between them.
    EXPECT_EQ(std::count(choice.m_strType.begin(), choice.m_strType.end(), L'|'), 5);
    EXPECT_TRUE(std::filesystem::exists(Artifact("frame-configurator.png")));
}

} // namespace
