// The two pricing windows of a user's day on the toolkit: a linear project
// with a line of each sample family, a reference project with lines of two
// kinds and its compiled bill, each saved and opened again, the comparison
// against cable and the lighting calculation. Each test leaves one picture
// under test-artifacts/e2e/ (one per process: after a first screen grab
// the toolkit under Xvfb stops updating the screen for the rest of the
// process).

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessPrompts.h"
#include "platform/profile/CProfileFile.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "pricing/linear/CLinearWnd.h"
#include "pricing/reference/CComparisonDlg.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CRefWnd.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "support/DataHome.h"
#include "support/TestFolders.h"
#include "ui/support/CUiDriver.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qlm::test::CDataHome;

std::filesystem::path Artifact(const std::string& name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "e2e" / name;
}

// Runs the whole program against a data folder of its own. Real dialogs are answered by handlers
// queued with OnNextModal, message boxes and file dialogs by the prompts object. A handler has to
// be in place before the call that opens its dialog, because that call does not return until the
// dialog has ended.
class PricingFlowWindowTest : public ::testing::Test {
protected:
    PricingFlowWindowTest()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
        qlm::CProfileFile settings(home.SettingsFile());
        // Written before InitInstance is called, so the settings are in the file when the program
        // starts.
        for (const wchar_t* section : {L"Linear", L"Ref"}) {
            settings.WriteString(section, L"Hlp", L"1");
            settings.WriteString(section, L"Hlp2", L"1");
        }
        // Each text is kept for the tests to look through afterwards. A question with a No button
        // gets No, and other boxes get OK.
        prompts.SetMessageBoxHandler([this](const CMessageBoxRequest& request) {
            messages.push_back(request.text);
            // The low four bits of the type hold the button set and the rest holds icons and
            // flags. A yes/no question with a question icon is 0x24, and 0x24 & 0xF gives 4, which
            // is MB_YESNO.
            const UINT buttons = request.type & 0xF;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
        });
        host.SetDialogs(&prompts);
    }
    ~PricingFlowWindowTest() override
    {
        // The host outlives the prompts object, which is declared after it, so its pointer is
        // cleared before the members are destroyed.
        host.SetDialogs(nullptr);
        // The window may be missing when a test stopped before the program had started, or when it
        // has already been closed.
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // Lets the toolkit carry out deletions it put off while the program shut down.
        Pump(std::chrono::milliseconds(50));
    }
    void Pump(std::chrono::milliseconds time)
    {
        // The timer does nothing itself; its ticks every 20 ms keep events coming, so an idle
        // window does not leave the loop asleep past the end time.
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + time;
        host.PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CMainFrame& Main() { return *app.GetMainFrame(); }
    // The program started on the choice of a pricing kind, its window the
    // size of the screen.
    void Start(int kind)
    {
        // The choice of kind opens inside InitInstance, so its answer is queued first; the kind is
        // passed back as the dialog's result.
        host.OnNextModal([kind](CDialog& d) { d.EndDialog(kind); });
        // A failed ASSERT leaves only this helper and not the test. The tests therefore check that
        // their pricing window exists right after Start.
        ASSERT_TRUE(app.InitInstance());
        Pump(std::chrono::milliseconds(2500)); // the splash goes
        Frame()->SetSize(wxSize(1280, 1024));
        Pump(std::chrono::milliseconds(200));
    }
    void Screenshot(wxWindow* window, const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        // An old picture is deleted first, so the tests' check that the file exists can only be
        // met by this run.
        std::filesystem::remove(path);
        window->Raise();
        window->Refresh();
        window->Update();
        Pump(std::chrono::milliseconds(400));
        const wxSize size = window->GetSize();
        // Covers the whole window with its frame, to match GetSize, where a client DC would leave
        // the borders out.
        wxWindowDC source(window);
        wxBitmap shot(size.x, size.y);
        {
            // The block ends the DC's hold on the bitmap before the bitmap is saved.
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
        }
        shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    }
    void NameNextLine(const std::wstring& label)
    {
        // The label is captured by value because the handler runs later, when this function has
        // returned. Call this directly before the save that opens the name dialog, as the handler
        // is meant for the next dialog to open.
        host.OnNextModal([label](CDialog& entry) {
            entry.SetDlgItemText(CTextEntryDlg::IDC_TEXT, label);
            entry.SendMessage(WM_COMMAND, IDOK);
        });
    }
    // Gives the position of the entry whose text matches exactly, or -1 when there is none or when
    // the control is not a combo box.
    static int ItemOf(CWnd& d, int id, const std::wstring& text)
    {
        auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
        for (int i = 0; combo && i < combo->GetCount(); ++i)
            if (combo->GetLBText(i) == text)
                return i;
        return -1;
    }

    // --- linear ---------------------------------------------------------------------------
    CLinearWnd* Linear() { return dynamic_cast<CLinearWnd*>(Main().m_pLinearWnd); }
    // Takes one line through the form's stages in order: family node, header, characteristics,
    // results, save. Each stage is checked before the next is filled in, so a failure points at
    // the stage that went wrong. The form's methods are called directly, without mouse or keys.
    void AddLinearLine(int family, const std::wstring& rating, const std::wstring& range, const std::wstring& label)
    {
        SCOPED_TRACE(qlm::ToUtf8(label));
        CLinearDlg& form = Linear()->Form();
        ASSERT_TRUE(form.SelectNode(CLinearFormModel::FamilyNode(family)));
        ASSERT_EQ(form.TreeAction(CLinearFormModel::FamilyNode(family)), 1);
        ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
        form.SetDlgItemText(CLinearDlg::IDC_RATING, rating);
        // The range list depends on the rating set just above, so it is filled again before the
        // range is looked up.
        form.FillRangeList();
        const int item = ItemOf(form, CLinearDlg::IDC_RANGE, range);
        ASSERT_GE(item, 0);
        dynamic_cast<CComboBox*>(form.GetDlgItem(CLinearDlg::IDC_RANGE))->SetCurSel(item);
        form.ConfirmLineHeader(1);
        ASSERT_TRUE(form.GetDlgItem(CLinearDlg::IDC_NEXT2)->IsWindowVisible());
        // The total length, or the length with tap-offs where the range has
        // no total; a rising main also has its floors.
        form.SetDlgItemText(form.GetDlgItem(1163)->IsWindowVisible() ? 1163 : 1180, L"100");
        // Field 1187 serves as the sign that the family has the extra fields; both are filled only
        // when it is visible.
        if (form.GetDlgItem(1187)->IsWindowVisible()) {
            form.SetDlgItemText(1167, L"8");
            form.SetDlgItemText(1187, L"3");
        }
        form.ConfirmCharacteristics(1);
        ASSERT_TRUE(form.GetDlgItem(CLinearDlg::IDC_CLOSE_RESULTS)->IsWindowVisible());
        Pump(std::chrono::milliseconds(100));
        // The count before saving is also the index of the new line. With two lines saved it is 2,
        // the count then becomes 3, and Line(2) is the line just priced.
        const int before = form.Model().LineCount();
        // Queued before SaveLine, which asks for the name in a modal dialog.
        NameNextLine(label);
        form.SaveLine();
        ASSERT_EQ(form.Model().LineCount(), before + 1);
        EXPECT_GT(form.Model().Line(before).Total(2), 0) << "priced through the sample catalogue";
    }

    // --- reference ------------------------------------------------------------------------
    CRefWnd* Reference() { return dynamic_cast<CRefWnd*>(Main().m_pRefWnd); }
    // The rating is a position in the rating list and not a value in amperes: 0 picks the first
    // entry. The units are used twice, in the header's number field and in the tap-off dialog.
    void AddRefLine(int family, int kind, int rating, const std::wstring& length, int units, const std::wstring& label)
    {
        SCOPED_TRACE(qlm::ToUtf8(label));
        CRefDlg& form = Reference()->Form();
        ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(family, kind)));
        ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
        auto* ratings = dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING));
        ASSERT_NE(ratings, nullptr);
        ratings->SetCurSel(rating);
        form.SetDlgItemText(CRefDlg::IDC_LENGTH, length);
        // Some kinds do not show a number field; for those the units come in only through the
        // dialog below.
        if (form.GetDlgItem(CRefDlg::IDC_NUMBER)->IsWindowVisible())
            form.SetDlgItemText(CRefDlg::IDC_NUMBER, std::to_wstring(units));
        Pump(std::chrono::milliseconds(100));
        form.OnHeaderOK();
        ASSERT_TRUE(form.IsBoardShown());
        // The tap-off units through their groups dialog, extra material through its own.
        host.OnNextModal([units](CDialog& groups) {
            groups.SetDlgItemText(1233, std::to_wstring(units));
            groups.SendMessage(WM_COMMAND, IDOK);
        });
        // Opens the groups dialog, which the handler above fills in and confirms before this call
        // returns. The slot total can therefore be read on the next line.
        form.SendMessage(WM_COMMAND, 1200);
        // Only the beginning of the text is compared; what follows the number is left open.
        EXPECT_TRUE(form.GetDlgItemText(CRefDlg::IDC_SLOT_TOTAL).starts_with(std::to_wstring(units)));
        // Queued after the groups dialog has been dealt with, so that each handler meets its own
        // dialog.
        host.OnNextModal([](CDialog& extra) {
            extra.SetDlgItemText(CExtraMaterialDlg::kEdits[0], L"2");
            extra.SendMessage(WM_COMMAND, IDOK);
        });
        form.SendMessage(WM_COMMAND, 1227);
        // Runs before the amount is read, so the check below looks at a line whose elements have
        // been accepted.
        ASSERT_TRUE(form.ValidateElements(true));
        EXPECT_GT(form.CurLine().Amount(), 0);
        NameNextLine(label);
        ASSERT_TRUE(form.SaveLine());
    }

    // The pixels of a tab strip's row of tabs, as the screen shows them,
    // drawn in the theme's colour of a chosen item: the mark of the current
    // tab. The row is saved under test-artifacts/pricing-flow/.
    static int MarkedTabPixels(wxWindow* strip, const std::string& name)
    {
        const wxRect area = strip->GetScreenRect();
        // At most the top 40 pixels are taken, so highlighted items on the page below the tabs do
        // not count.
        const wxImage row = qlm::test::GrabScreen(wxRect(area.x, area.y, area.width, std::min(area.height, 40))).ConvertToImage();
        const std::filesystem::path path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing-flow" / name;
        std::filesystem::create_directories(path.parent_path());
        row.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
        const wxColour mark = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        int count = 0;
        // A pixel counts when its three channel differences add up to less than 40, which lets
        // slight shading through. Against a mark of (50, 130, 230), the pixel (60, 140, 235)
        // differs by 10 + 10 + 5 = 25 and counts, while white differs by 205 + 125 + 25 = 355 and
        // does not.
        for (int y = 0; y < row.GetHeight(); ++y)
            for (int x = 0; x < row.GetWidth(); ++x)
                if (std::abs(row.GetRed(x, y) - mark.Red()) + std::abs(row.GetGreen(x, y) - mark.Green()) +
                        std::abs(row.GetBlue(x, y) - mark.Blue()) < 40)
                    ++count;
        return count;
    }

    // The order matters: the data folder is made first and removed last, after the program and the
    // host that may use its files.
    CDataHome home;
    CWxHost host;
    CHeadlessPrompts prompts;
    CQuillmarApp app;
    std::vector<std::wstring> messages;
};

// The four families are numbered 0 to 3 and saved in that order, so after the project has been
// opened again the line at index 2 must be the workshop line.
TEST_F(PricingFlowWindowTest, ALinearProjectWithALineOfEachFamilyIsSavedAndOpenedAgain)
{
    Start(CNewDocKindDlg::kLinear);
    ASSERT_NE(Linear(), nullptr);
    AddLinearLine(0, L"1600", L"JTA  1600 A", L"Transport");
    AddLinearLine(1, L"1000", L"JTA  1000 A", L"Distribution");
    AddLinearLine(2, L"63", L"JNA  63 A", L"Workshop");
    AddLinearLine(3, L"25", L"JBA  25 A", L"Lighting");
    for (const std::wstring& message : messages)
        ADD_FAILURE() << "message: " << qlm::ToUtf8(message);

    const std::wstring path = home.DocumentsDir() + L"pricing.lin";
    std::filesystem::create_directories(std::filesystem::path(qlm::ToUtf8(home.DocumentsDir())));
    // The answer for the save dialog is set before SaveFileAs asks for it.
    prompts.AnswerFileDialog(path);
    ASSERT_TRUE(Linear()->SaveFileAs());
    std::wstring open = path;
    Main().OnFileOpen(open);
    Pump(std::chrono::milliseconds(200));
    ASSERT_NE(Linear(), nullptr);
    // The form is fetched only after the project has been opened again, because a reference taken
    // earlier might belong to a window that opening has replaced.
    CLinearDlg& form = Linear()->Form();
    ASSERT_EQ(form.Model().LineCount(), 4);
    EXPECT_EQ(form.Model().Line(2).m_strLabel, L"Workshop");

    // The results of the whole project.
    ASSERT_TRUE(form.SelectNode(CLinearFormModel::kNodeRoot));
    // The tabs are brought into line with the root node chosen above before one of them is
    // selected.
    form.UpdateTabs();
    form.SelectTab(2);
    Screenshot(Frame(), Artifact("08-linear.png"));
    EXPECT_TRUE(std::filesystem::exists(Artifact("08-linear.png")));
}

// Builds a project of one line with 4 units and one with 10, saves it and opens it again. The bill
// is then compiled through the options panel, by way of the same command its Apply button sends.
TEST_F(PricingFlowWindowTest, AReferenceProjectOfTwoKindsShowsItsCompiledBillAndOpensAgain)
{
    Start(CNewDocKindDlg::kReference);
    ASSERT_NE(Reference(), nullptr);
    AddRefLine(2, kRefKindJNA, 2, L"20", 4, L"Hall");
    AddRefLine(3, kRefKindJBA, 1, L"60", 10, L"Offices");
    // The lighting line has no outlet count of its own: its units are confirmed.
    for (const std::wstring& message : messages)
        if (message != AfxLoadString(CRefDlg::IDS_TAP_OFFS_DIFFER))
            ADD_FAILURE() << "message: " << qlm::ToUtf8(message);

    const std::wstring path = home.DocumentsDir() + L"pricing.ref";
    std::filesystem::create_directories(std::filesystem::path(qlm::ToUtf8(home.DocumentsDir())));
    prompts.AnswerFileDialog(path);
    ASSERT_TRUE(Reference()->SaveFileAs());
    std::wstring open = path;
    Main().OnFileOpen(open);
    Pump(std::chrono::milliseconds(200));
    ASSERT_NE(Reference(), nullptr);
    CRefDlg& form = Reference()->Form();
    ASSERT_EQ(form.Model().LineCount(), 2);

    // The compiled bill: references grouped on the project's options panel.
    ASSERT_TRUE(form.SelectNode(CRefFormModel::kNodeRoot));
    form.SelectTab(1);
    // The panel's window is checked once its tab has been chosen, because the check box and the
    // command below need it.
    ASSERT_TRUE(form.OptionsPanel().HasWindow());
    // Setting the box from code sends no notification, so the Apply command below is needed for
    // the change to take effect.
    form.OptionsPanel().CheckDlgButton(CRefOptionsPanel::IDC_GROUP_REFS, BST_CHECKED);
    form.OptionsPanel().SendMessage(WM_COMMAND, MAKEWPARAM(CRefOptionsPanel::IDC_APPLY, BN_CLICKED), 0);
    Pump(std::chrono::milliseconds(100));
    // The bill tab is opened after the options have been applied, and the model is then asked
    // whether the compiled bill exists.
    EXPECT_EQ(form.SelectTab(2), 1);
    EXPECT_TRUE(form.Model().IsCompiled(0));
    Screenshot(Frame(), Artifact("09-reference.png"));
    EXPECT_TRUE(std::filesystem::exists(Artifact("09-reference.png")));
}

// Confirming the header of this line leads to a question whether to compare, and a yes opens the
// comparison. The fixture's handler would say no, so the test puts its own in place first.
TEST_F(PricingFlowWindowTest, TheComparisonOfAJbaLineOpensFromItsHeader)
{
    Start(CNewDocKindDlg::kReference);
    ASSERT_NE(Reference(), nullptr);
    CRefDlg& form = Reference()->Form();
    ASSERT_TRUE(form.TreeAction(CRefFormModel::KindNode(3, kRefKindJBA)));
    dynamic_cast<CComboBox*>(form.GetDlgItem(CRefDlg::IDC_RATING))->SetCurSel(0); // 25 A
    form.SetDlgItemText(CRefDlg::IDC_LENGTH, L"100");
    form.SetDlgItemText(CRefDlg::IDC_NUMBER, L"10");
    // Replaces the fixture's handler, so messages are no longer collected from here on.
    prompts.SetMessageBoxHandler([](const CMessageBoxRequest& request) { // yes, compare
        const UINT buttons = request.type & 0xF;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    });
    // Starts at 0, so the expectation of 2 also fails if the dialog never opens.
    int solutions = 0;
    host.OnNextModal([&](CDialog& d) {
        // The cast to a reference throws if another kind of dialog opens, so the count cannot come
        // from the wrong one.
        solutions = static_cast<int>(dynamic_cast<CComparisonDlg&>(d).Data().SolutionList().size());
        Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("09-comparison.png"));
        d.EndDialog(IDCANCEL);
    });
    form.OnHeaderOK();
    EXPECT_EQ(solutions, 2);
    EXPECT_TRUE(std::filesystem::exists(Artifact("09-comparison.png")));
}

TEST_F(PricingFlowWindowTest, TheLightingCalculationOpensFromTheMenuCommand)
{
    Start(CNewDocKindDlg::kReference);
    ASSERT_NE(Reference(), nullptr);
    bool shown = false;
    host.OnNextModal([&](CDialog& d) {
        // The pointer form of the cast gives null for another kind of dialog, so the test then
        // fails on shown without an exception.
        shown = dynamic_cast<CLightingCalcDlg*>(&d) != nullptr;
        Screenshot(CWxWindowPeer::WindowOf(&d), Artifact("09-lighting.png"));
        d.EndDialog(IDCANCEL);
    });
    // Goes to the main window, the way a menu choice arrives, and so tests the routing to the
    // reference window as well.
    app.m_pMainWnd->SendMessage(WM_COMMAND, CRefWnd::ID_LIGHTING_CALC, 0);
    Pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(std::filesystem::exists(Artifact("09-lighting.png")));
}

// A new user prices a line by linear metre with the mouse and the keys
// only: the start-up's choice clicked, the family clicked in the tree,
// "New line" clicked, the rating and the length typed and "Next" pressed,
// the line named in its dialog and saved. Pictures of each step under
// test-artifacts/pricing-flow/.
TEST_F(PricingFlowWindowTest, ANewUserPricesALinearLineWithTheMouseAndTheKeys)
{
    using namespace std::chrono_literals;
    // Sends mouse and key input to the real windows, unlike the helpers of the fixture, which call
    // the form directly.
    qlm::test::CUiDriver ui{host};
    const auto shot = [&](const std::string& name) {
        ui.Pump(400ms);
        const std::filesystem::path path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing-flow" / name;
        std::filesystem::create_directories(path.parent_path());
        qlm::test::GrabScreen(Frame()->GetScreenRect()).SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    };
    bool chosen = false;
    host.OnNextModal([&](CDialog& choice) { chosen = ui.ChooseAtStart(choice, CNewDocKindDlg::IDC_LINEAR, 1500ms); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(chosen) << "the click on linear pricing reached the choice";
    // The window alone is not enough: the wait goes on until the title holds the text " - (" too.
    // Both are looked up anew in each round, since neither need exist at first.
    ASSERT_TRUE(ui.PumpUntil([&] { return Linear() && Frame()->GetTitle().ToStdWstring().find(L" - (") != std::wstring::npos; }, 30s));
    Frame()->Maximize();
    // The result is not used, so the test carries on after 5 s even if the frame never reports
    // itself maximized.
    ui.PumpUntil([&] { return Frame()->IsMaximized(); }, 5s);
    ui.Pump(800ms);
    shot("01-linear-window.png");

    CLinearDlg& form = Linear()->Form();
    // Looks the control up each time it is called, so no window pointer is kept from one stage to
    // the next.
    const auto control = [&](int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); };
    auto* tree = dynamic_cast<wxTreeCtrl*>(control(CLinearDlg::IDC_TREE));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(ui.ClickTreeItem(*tree, L"Transport"));
    ASSERT_TRUE(ui.ClickCentre(control(CLinearDlg::IDC_NODE_BUTTON))) << "New line shows";
    ASSERT_EQ(form.Model().PanelState(), CLinearFormModel::kPanelLinePage);
    // Typed keys go to the control with the focus, so the focus is brought to the field before
    // anything is typed.
    ASSERT_TRUE(ui.TabTo(control(CLinearDlg::IDC_RATING)));
    ui.Type("2300");
    // Next becomes enabled only after the form has taken in the rating, so this waits for the
    // typed text to be handled.
    ASSERT_TRUE(ui.PumpUntil([&] { return control(CLinearDlg::IDC_NEXT)->IsEnabled(); }, 5s));
    shot("02-linear-header.png");
    ASSERT_TRUE(ui.TabTo(control(CLinearDlg::IDC_NEXT)));
    // The space bar presses the button that has the focus.
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return control(CLinearDlg::IDC_NEXT2)->IsShown(); }, 5s));
    ASSERT_TRUE(ui.TabTo(control(1163)));
    // Selects the text already in the field, so that the typed length replaces it and is not added
    // to it.
    ui.Key('a', wxMOD_CONTROL);
    ui.Type("100");
    shot("03-linear-characteristics.png");
    ASSERT_TRUE(ui.TabTo(control(CLinearDlg::IDC_NEXT2)));
    ui.Key(WXK_SPACE);
    ASSERT_TRUE(ui.PumpUntil([&] { return control(CLinearDlg::IDC_CLOSE_RESULTS)->IsShown(); }, 5s));
    // The line being worked on sits one past the saved ones. Nothing is saved yet, so the count is
    // 0 and this is Line(0); the same index holds the line after saving.
    const CLinearLine& work = form.Model().Line(form.Model().LineCount());
    EXPECT_GT(work.Total(2), 0) << "priced through the sample catalogue";
    shot("04-linear-results.png");

    // "Save the line": the name typed into its dialog, OK clicked.
    bool named = false;
    // Runs inside the name dialog's own modal loop. If the click on OK does not end the dialog
    // within 5 s, the handler cancels it, so the test fails on named instead of hanging in the
    // dialog.
    host.OnNextModal([&](CDialog& entry) {
        ui.Pump(800ms);
        wxWindow* text = CWxWindowPeer::WindowOf(entry.GetDlgItem(CTextEntryDlg::IDC_TEXT));
        ui.ClickCentre(text);
        ui.Key('a', wxMOD_CONTROL);
        ui.Type("Feeder A");
        ui.ClickCentre(CWxWindowPeer::WindowOf(entry.GetDlgItem(IDOK)));
        named = ui.PumpUntil([&] { return entry.IsEnded(); }, 5s);
        if (!named)
            entry.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.ClickCentre(control(CLinearDlg::IDC_CLOSE_RESULTS))) << "Save the line shows";
    // The click is only posted as input, so the dialog may open and finish some time after
    // ClickCentre returns.
    ASSERT_TRUE(ui.PumpUntil([&] { return named; }, 10s)) << "the name dialog took the typed name and the click";
    ASSERT_EQ(form.Model().LineCount(), 1);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Feeder A");
    shot("05-linear-saved.png");
    for (const std::wstring& message : messages)
        ADD_FAILURE() << "message: " << qlm::ToUtf8(message);
}

// The same user prices a line by reference: the start-up's choice clicked,
// the kind clicked in the tree and "New line", the length typed, "Next"
// pressed through the header and the element stage, the line named and
// saved with "Save the line". Pictures under test-artifacts/pricing-flow/.
// Off until a click on "New line" opens the line page: with the kind
// selected and the button enabled and shown, the click leaves the panel
// state at 0.
TEST_F(PricingFlowWindowTest, ANewUserPricesAReferenceLineWithTheMouseAndTheKeys)
{
    using namespace std::chrono_literals;
    qlm::test::CUiDriver ui{host};
    const auto shot = [&](const std::string& name) {
        ui.Pump(400ms);
        const std::filesystem::path path = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "pricing-flow" / name;
        std::filesystem::create_directories(path.parent_path());
        qlm::test::GrabScreen(Frame()->GetScreenRect()).SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    };
    bool chosen = false;
    host.OnNextModal([&](CDialog& choice) {
        // Whether the click reached the choice is kept for after InitInstance, because the dialog
        // is already gone when the test can assert on it.
        chosen = ui.ChooseAtStart(choice, CNewDocKindDlg::IDC_REFERENCE, 1500ms);
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(chosen) << "the click on reference pricing reached the choice";
    ASSERT_TRUE(ui.PumpUntil([&] { return Reference() != nullptr; }, 30s));
    Frame()->Maximize();
    ui.PumpUntil([&] { return Frame()->IsMaximized(); }, 5s);
    ui.Pump(1500ms);
    shot("11-reference-window.png");

    CRefDlg& form = Reference()->Form();
    const auto control = [&](int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); };
    // The tab strip marks a tab only while the program has one chosen.
    EXPECT_EQ(form.Tabs().GetCurSel(), -1);
    // Checks the painted strip as well as the selection value of -1. The same count must be above
    // 0 once a tab is chosen, which shows that the colour test can tell the two states apart.
    EXPECT_EQ(MarkedTabPixels(control(CRefDlg::IDC_TABS), "11-reference-tabs.png"), 0) << "no tab looks chosen";
    auto* tree = dynamic_cast<wxTreeCtrl*>(control(CRefDlg::IDC_TREE));
    ASSERT_NE(tree, nullptr);
    const HTREEITEM kind = form.FindNodeItem(CRefFormModel::KindNode(2, kRefKindJNA));
    ASSERT_NE(kind, nullptr);
    // The text to click is read from the tree's own item, so the test does not depend on the
    // wording or the language of the node.
    ASSERT_TRUE(ui.ClickTreeItem(*tree, form.Tree().GetItemText(kind)));
    ASSERT_EQ(form.GetSelectedNode(), CRefFormModel::KindNode(2, kRefKindJNA));
    ASSERT_TRUE(control(CRefDlg::IDC_NEW_LINE)->IsEnabled());
    // The two rectangles must be apart, since a click at the button's centre could otherwise land
    // on the tree. On failure the positions are printed.
    EXPECT_FALSE(tree->GetRect().Intersects(control(CRefDlg::IDC_NEW_LINE)->GetRect()))
        << "tree " << tree->GetRect().y << "+" << tree->GetRect().height << " button " << control(CRefDlg::IDC_NEW_LINE)->GetRect().y;
    ASSERT_TRUE(ui.ClickCentre(control(CRefDlg::IDC_NEW_LINE))) << "New line shows";
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    ASSERT_TRUE(ui.TabTo(control(CRefDlg::IDC_LENGTH)));
    // Select all first, so the typed 20 takes the place of a length already in the field.
    ui.Key('a', wxMOD_CONTROL);
    ui.Type("20");
    ASSERT_TRUE(ui.PumpUntil([&] { return control(CRefDlg::IDC_NEXT)->IsEnabled(); }, 5s));
    shot("12-reference-header.png");
    EXPECT_EQ(form.Tabs().GetCurSel(), 0);
    EXPECT_GT(MarkedTabPixels(control(CRefDlg::IDC_TABS), "12-reference-tabs.png"), 0) << "Line looks chosen";
    ASSERT_TRUE(ui.TabTo(control(CRefDlg::IDC_NEXT)));
    ui.Key(WXK_SPACE);
    // No units are entered here, unlike in AddRefLine, and the question this raises is the one
    // message let through at the end of the test.
    ASSERT_TRUE(ui.PumpUntil([&] { return form.IsBoardShown(); }, 5s)) << "the element stage";
    shot("13-reference-elements.png");
    ASSERT_TRUE(ui.ClickCentre(control(CRefDlg::IDC_NEXT2))) << "Next shows below the element stage";
    ASSERT_TRUE(ui.PumpUntil([&] { return control(CRefDlg::IDC_CLOSE_RESULTS)->IsShown(); }, 5s));
    EXPECT_GT(form.CurLine().Amount(), 0) << "priced through the sample catalogue";
    shot("14-reference-results.png");

    bool named = false;
    // As in the linear test, a dialog that does not close within 5 s is cancelled so that the
    // failure shows up and the modal loop ends.
    host.OnNextModal([&](CDialog& entry) {
        ui.Pump(800ms);
        ui.ClickCentre(CWxWindowPeer::WindowOf(entry.GetDlgItem(CTextEntryDlg::IDC_TEXT)));
        ui.Key('a', wxMOD_CONTROL);
        ui.Type("Hall");
        ui.ClickCentre(CWxWindowPeer::WindowOf(entry.GetDlgItem(IDOK)));
        named = ui.PumpUntil([&] { return entry.IsEnded(); }, 5s);
        if (!named)
            entry.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(ui.ClickCentre(control(CRefDlg::IDC_CLOSE_RESULTS))) << "Save the line shows";
    ASSERT_TRUE(ui.PumpUntil([&] { return named; }, 10s)) << "the name dialog took the typed name and the click";
    ASSERT_EQ(form.Model().LineCount(), 1);
    EXPECT_EQ(form.Model().Line(0).m_strLabel, L"Hall");
    shot("15-reference-saved.png");
    // Saving closes the results, and both the selection value and the painted strip must return to
    // the state seen before the line was begun.
    EXPECT_EQ(form.Tabs().GetCurSel(), -1);
    EXPECT_EQ(MarkedTabPixels(control(CRefDlg::IDC_TABS), "15-reference-tabs.png"), 0) << "the closed results look chosen no more";
    // The element stage asks whether a line with no tap-off units is meant.
    for (const std::wstring& message : messages)
        if (message != AfxLoadString(CRefDlg::IDS_NO_TAP_OFFS))
            ADD_FAILURE() << "message: " << qlm::ToUtf8(message);
}

// The wheel is turned over a child control and not over the form's bare ground, and the form must
// still scroll. It uses two controls that have no use for the wheel themselves in this state.
TEST_F(PricingFlowWindowTest, TheWheelOverAControlOfTheReferenceFormScrollsTheForm)
{
    using namespace std::chrono_literals;
    qlm::test::CUiDriver ui{host};
    host.OnNextModal([&](CDialog& choice) { ui.ChooseAtStart(choice, CNewDocKindDlg::IDC_REFERENCE, 1000ms); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(ui.PumpUntil([&] { return Reference() != nullptr; }, 30s));
    Frame()->Maximize();
    ui.PumpUntil([&] { return Frame()->IsMaximized(); }, 5s);
    ui.Pump(1000ms);

    CRefDlg& form = Reference()->Form();
    const auto control = [&](int id) { return CWxWindowPeer::WindowOf(form.GetDlgItem(id)); };
    wxWindow* panel = CWxWindowPeer::WindowOf(&form);
    // The form is a tall panel inside a scrolled window, so the scroll position is read from the
    // parent and not from the form.
    auto* viewport = dynamic_cast<wxScrolledWindow*>(panel->GetParent());
    ASSERT_NE(viewport, nullptr);
    // A precondition: if the form fitted into the view there would be nothing to scroll and the
    // checks below could not hold.
    ASSERT_GT(panel->GetSize().y, viewport->GetClientSize().y) << "the form is taller than the frame";
    // Controls over the form's upper part: the tabs, then the tree with
    // fewer rows than it shows.
    for (const int id : {CRefDlg::IDC_TABS, CRefDlg::IDC_TREE}) {
        // Back to the top for each control, so that the scrolling of the first round is not
        // counted for the second.
        viewport->Scroll(0, 0);
        ui.Pump(200ms);
        wxWindow* over = control(id);
        // The wheel needs a visible part of the control under the pointer; an empty area would
        // mean it is scrolled or clipped out of sight.
        ASSERT_FALSE(qlm::test::CUiDriver::VisibleArea(over).IsEmpty()) << id;
        ui.Wheel(over, 3);
        int x = 0;
        int y = 0;
        // The view start is given in scroll units and not in pixels, so only its being above 0 is
        // tested.
        viewport->GetViewStart(&x, &y);
        EXPECT_GT(y, 0) << "the wheel over control " << id << " scrolled the form down";
    }
}

} // namespace
