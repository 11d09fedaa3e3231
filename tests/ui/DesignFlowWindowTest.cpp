// A user's day with a design, on the toolkit: the program starts on a data
// folder seeded as an installer would, File New makes a design from the
// model file, a JT run is given its catalogue and rating on the property
// window's run page and drawn with pointer clicks and keys in the design
// view, calculated (the bill of materials lists its parts), undone and
// redone, joined by a JR run and visited through the sheet tabs, saved,
// closed, reopened from the recent-file list and exported (CSV, DXF, the
// view as BMP and JPEG, the design and the bill of materials printed into
// PDF files).
//
// Clicks and keys go through the X server (the toolkit's input simulator
// on XTest), so they reach the program exactly as a user's would; menu
// commands are the toolkit's menu events sent to the main frame, and a
// choice in a drop-down list is the toolkit's selection event (opening a
// GTK pop-up list under Xvfb is not reliable).
//
// Every step leaves a picture of the whole screen under
// test-artifacts/e2e/ (01-new.png, 02-run.png, ...), and the files the
// exports write beside them.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMGrid.h"
#include "bom/CBOMView.h"
#include "bom/COngletControl.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CPrintJob.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "properties/CPropDialog.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "runs/CCalcErrorDlg.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CPavinView.h"

#include "support/DataHome.h"

#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qlm::test::CDataHome;

// The bill-of-materials export of every run as CSV, the view's picture and
// the DXF drawing.
constexpr UINT kExportCsvCommand = 32882;
constexpr UINT kPictureCommand = 32953;
constexpr UINT kDrawingCommand = 33004;

// A generous bound for one step of the program on a loaded machine.
constexpr auto kStepLimit = 20s;

std::filesystem::path Artifacts()
{
    const std::filesystem::path dir = std::filesystem::path(QLM_BINARY_DIR) / "test-artifacts" / "e2e";
    std::filesystem::create_directories(dir);
    return dir;
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file names the program is given, answered in order, and the message
// boxes it asks, answered from a script; a box nobody expected is cancelled
// and kept for the test to report.
class CScriptedDialogs : public CDialogServices {
public:
    void AnswerFile(const std::filesystem::path& path) { m_files.push_back(qlm::FromUtf8(path.string())); }
    void AnswerBox(int button) { m_boxes.push_back(button); }
    bool Done() const { return m_files.empty() && m_boxes.empty(); }

    int MessageBox(const CMessageBoxRequest& request) override
    {
        if (m_boxes.empty()) {
            m_unexpected.push_back(request.text);
            return IDCANCEL;
        }
        const int button = m_boxes.front();
        m_boxes.pop_front();
        return button;
    }
    std::optional<CFileDialogAnswer> GetFileName(const CFileDialogRequest& request) override
    {
        if (m_files.empty()) {
            m_unexpected.push_back(L"file dialog: " + request.title);
            return std::nullopt;
        }
        CFileDialogAnswer answer{m_files.front(), 1};
        m_files.pop_front();
        return answer;
    }
    std::optional<COLORREF> ChooseColor(const CColorDialogRequest&) override { return std::nullopt; }
    std::optional<CFontDialogAnswer> ChooseFont(const CFontDialogRequest&) override { return std::nullopt; }
    std::optional<std::wstring> BrowseForFolder(const CFolderDialogRequest&) override { return std::nullopt; }

    std::vector<std::wstring> m_unexpected;

private:
    std::deque<std::wstring> m_files;
    std::deque<int> m_boxes;
};

// Every text a window under the toolkit's top-level windows shows.
void CollectTexts(wxWindow* window, std::vector<std::wstring>& texts)
{
    if (!window->IsShown())
        return;
    texts.push_back(window->GetLabel().ToStdWstring());
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        texts.push_back(edit->GetValue().ToStdWstring());
    if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window))
        for (unsigned i = 0; i < items->GetCount(); ++i)
            texts.push_back(items->GetString(i).ToStdWstring());
    for (wxWindow* child : window->GetChildren())
        CollectTexts(child, texts);
}

class DesignFlowWindow : public ::testing::Test {
protected:
    DesignFlowWindow()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        app.SetProgramPath(CDataHome::ProgramPath());
    }
    ~DesignFlowWindow() override
    {
        host.SetDialogs(nullptr);
        if (CPropDialog* window = CPropDialog::Get())
            window->DestroyWindow();
        if (app.m_pMainWnd && app.m_pMainWnd->HasWindow())
            app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
        // The pointer goes back to the screen's corner for the tests after.
        input.MouseMove(0, 0);
        Pump(50ms);
    }

    // Lets the toolkit run until done() holds or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kStepLimit)
    {
        wxTimer ticks;
        ticks.Start(20);
        const auto end = std::chrono::steady_clock::now() + limit;
        host.PumpUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    }
    void Pump(std::chrono::milliseconds time)
    {
        PumpUntil([] { return false; }, time);
    }
    // Lets the program's idle time run (the command states, the status
    // bar) and the windows repaint.
    void Settle()
    {
        app.OnIdle(0);
        Pump(200ms);
    }

    wxFrame* Frame() const { return dynamic_cast<wxFrame*>(CWxWindowPeer::WindowOf(app.m_pMainWnd)); }
    CMainFrame& Main() const { return *app.GetMainFrame(); }
    CPavinDoc* ActiveDesign() const
    {
        CMDIChildWnd* child = Main().MDIGetActive();
        return child ? dynamic_cast<CPavinDoc*>(child->GetActiveDocument()) : nullptr;
    }
    static CPavinView* DesignView(CPavinDoc& doc)
    {
        for (int i = 0; CView* v = doc.GetView(i); ++i)
            if (auto* view = dynamic_cast<CPavinView*>(v))
                return view;
        return nullptr;
    }
    static CBOMView* BomView(CPavinDoc& doc)
    {
        for (int i = 0; CView* v = doc.GetView(i); ++i)
            if (auto* view = dynamic_cast<CBOMView*>(v))
                return view;
        return nullptr;
    }

    // A menu command as the toolkit hands a menu pick to the main frame.
    void Command(UINT id)
    {
        wxCommandEvent event(wxEVT_MENU, host.CommandIds().ToWx(id));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
        Pump(50ms);
    }

    // A click of the left button at a point of a window, through the X
    // server. The point must show that window (nothing on top of it).
    void Click(const CWnd& wnd, CPoint client)
    {
        wxWindow* window = CWxWindowPeer::WindowOf(&wnd);
        ASSERT_NE(window, nullptr);
        const wxPoint screen = window->ClientToScreen(wxPoint(client.x, client.y));
        // The property window is moved aside when it hides the point, to the
        // screen's far side, as a user drags it out of the way.
        if (wxWindow* cover = wxFindWindowAtPoint(screen); cover && cover != window) {
            wxWindow* top = wxGetTopLevelParent(cover);
            if (CPropDialog::Get() && top == CWxWindowPeer::WindowOf(CPropDialog::Get())) {
                const int width = wxGetDisplaySize().x;
                top->Move(screen.x < width / 2 ? width - top->GetSize().x : 0, top->GetPosition().y);
                PumpUntil([&] { return wxFindWindowAtPoint(screen) == window; }, 2s);
            }
        }
        wxWindow* over = wxFindWindowAtPoint(screen);
        ASSERT_EQ(over, window) << "the point " << screen.x << "," << screen.y << " of the window at "
                                << window->GetScreenRect().x << "," << window->GetScreenRect().y << " size "
                                << window->GetSize().x << "x" << window->GetSize().y << " shows "
                                << (over ? wxString(over->GetClassInfo()->GetClassName()) : wxString("nothing")) << " of "
                                << (over ? wxGetTopLevelParent(over)->GetLabel() : wxString());
        input.MouseMove(screen);
        Pump(30ms);
        input.MouseClick();
        Pump(30ms);
    }
    void Key(int code, int modifiers = wxMOD_NONE)
    {
        input.Char(code, modifiers);
        Pump(30ms);
    }

    // Chooses the first item of a drop-down list that starts with text, as
    // the toolkit reports a choice from the list; false if none does.
    bool Choose(CComboBox& combo, const std::wstring& text)
    {
        int index = -1;
        for (int i = 0; i < combo.GetCount() && index < 0; ++i)
            if (combo.GetLBText(i).starts_with(text))
                index = i;
        wxWindow* window = CWxWindowPeer::WindowOf(&combo);
        auto* items = dynamic_cast<wxItemContainer*>(window);
        if (index < 0 || !items)
            return false;
        wxCommandEvent event(dynamic_cast<wxChoice*>(window) && !dynamic_cast<wxComboBox*>(window) ? wxEVT_CHOICE
                                                                                                  : wxEVT_COMBOBOX,
                             window->GetId());
        if (auto* choice = dynamic_cast<wxChoice*>(window))
            choice->SetSelection(index);
        else if (auto* box = dynamic_cast<wxComboBox*>(window))
            box->SetSelection(index);
        else
            return false;
        event.SetInt(index);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        Pump(50ms);
        return true;
    }

    // The whole screen as a picture for a person to look at; texts the
    // windows show that are still placeholders are failures.
    void Screenshot(const std::string& name)
    {
        Settle();
        for (wxWindow* top : wxTopLevelWindows) {
            std::vector<std::wstring> texts;
            CollectTexts(top, texts);
            for (const std::wstring& text : texts)
                EXPECT_EQ(text.find(L"MSG_"), std::wstring::npos) << name << ": " << qlm::ToUtf8(text);
        }
        const wxBitmap shot = qlm::test::GrabScreen(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
        shot.SaveFile((Artifacts() / name).string(), wxBITMAP_TYPE_PNG);
    }

    // The bill of materials of every run, one text line per row.
    static std::vector<std::wstring> Bill(CPavinDoc& doc)
    {
        std::vector<std::wstring> rows;
        for (int r = 0; r < doc.GetRunCount(); ++r) {
            CRun* run = doc.GetRun(r);
            if (!run)
                continue;
            const CBOMGrid& grid = run->GetGrid();
            for (int row = 1; row <= grid.GetItemCount(); ++row) {
                std::wstring line;
                for (int col = 0; col < grid.GetColumnCount(); ++col)
                    line += std::to_wstring(grid.GetColumn(col)->m_nKind) + L":" + grid.GetCellString(row, col) + L"|";
                rows.push_back(line);
            }
        }
        return rows;
    }
    // The part references of a bill of materials (its rows' reference
    // cells, in order).
    static std::vector<std::wstring> References(const std::vector<std::wstring>& bill)
    {
        std::vector<std::wstring> references;
        for (const std::wstring& row : bill) {
            const std::size_t at = row.find(L"|0:");
            references.push_back(at == std::wstring::npos ? std::wstring()
                                                          : row.substr(at + 3, row.find(L'|', at + 3) - at - 3));
        }
        return references;
    }
    static std::vector<std::wstring> References(CPavinDoc& doc) { return References(Bill(doc)); }
    static bool BillNames(const std::vector<std::wstring>& bill, const std::wstring& part)
    {
        return std::any_of(bill.begin(), bill.end(),
                           [&part](const std::wstring& row) { return row.find(part) != std::wstring::npos; });
    }

    // A click on a sheet tab, where the strip shows it.
    void ClickTab(COngletControl& strip, int tab)
    {
        ASSERT_GE(tab, 0);
        strip.EnsureVisible(tab);
        Pump(50ms);
        CRect client;
        strip.GetClientRect(&client);
        CRect hits(client.right, client.bottom, client.left, client.top);
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x)
                if (strip.HitTest(strip.ToLogical(CPoint(x, y))) == tab) {
                    hits.left = std::min<int>(hits.left, x);
                    hits.right = std::max<int>(hits.right, x);
                    hits.top = std::min<int>(hits.top, y);
                    hits.bottom = std::max<int>(hits.bottom, y);
                }
        ASSERT_LE(hits.left, hits.right) << "tab " << tab << " is not shown";
        const CPoint centre((hits.left + hits.right) / 2, (hits.top + hits.bottom) / 2);
        ASSERT_EQ(strip.HitTest(strip.ToLogical(centre)), tab);
        Click(strip, centre);
    }

    // The current run's catalogue and rating on the property window's
    // catalogue page, opened by the Edit menu's Run properties.
    void SetCatalogue(CPavinDoc& doc, const std::wstring& catalogue, const std::wstring& rating)
    {
        Command(CPavinView::ID_RUN_PROPERTIES);
        CPropDialog* window = CPropDialog::Get();
        ASSERT_NE(window, nullptr) << "Run properties opens the property window";
        const auto catalogueShown = [&] {
            CPropPage* page = window->GetCurrentPage();
            return page && page->DialogId() == CRunCatalogPage::kTemplate && page->IsWindowVisible();
        };
        ASSERT_TRUE(PumpUntil(catalogueShown)) << "the run's catalogue page is shown";
        auto* catalogs = dynamic_cast<CComboBox*>(window->GetCurrentPage()->GetDlgItem(CRunCatalogPage::kCatalog));
        ASSERT_NE(catalogs, nullptr);
        ASSERT_TRUE(Choose(*catalogs, catalogue + L" : ")) << "the catalogue list names its ranges";
        ASSERT_TRUE(PumpUntil([&] { return doc.GetCurrentRun() && doc.GetCurrentRun()->GetCatalog() == catalogue; }));
        ASSERT_TRUE(PumpUntil(catalogueShown)) << "the new run's pages are shown";
        auto* ratings = dynamic_cast<CComboBox*>(window->GetCurrentPage()->GetDlgItem(CRunCatalogPage::kRating));
        ASSERT_NE(ratings, nullptr);
        ASSERT_TRUE(Choose(*ratings, rating)) << "the rating list offers " << qlm::ToUtf8(rating);
    }

    // A run started by a click below the focus and fixed with Enter.
    void StartRun(CPavinDoc& doc, CPavinView& view, CSize offset)
    {
        CRun* run = doc.GetCurrentRun();
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(doc.m_nEditMode, 10) << "a new run waits for its start";
        // Zoomed out until the point shows in the view.
        const auto target = [&] { return view.ToDevice(doc.GetScene().Project(doc.m_ptFocus)) + offset; };
        const auto shown = [&] {
            CRect client;
            view.GetClientRect(&client);
            client.DeflateRect(40, 40);
            return client.PtInRect(target());
        };
        for (int step = 0; step < 8 && !shown(); ++step)
            Command(CPavinView::ID_ZOOM_OUT);
        ASSERT_TRUE(shown());
        Click(view, target());
        ASSERT_TRUE(PumpUntil([&] { return run->GetStartMarker() != nullptr; })) << "the click placed the start";
        Key(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return doc.m_nEditMode == 1; })) << "Enter fixed the start: the extend mode";
    }
    // The current run drawn in the extend mode by clicks at the ends of
    // its stretches.
    void ExtendRun(CPavinDoc& doc, CPavinView& view, const std::vector<C3DPoint>& stretches)
    {
        if (doc.m_nEditMode != 1)
            Command(CPavinView::ID_MODE_EXTEND);
        ASSERT_EQ(doc.m_nEditMode, 1);
        // Zoomed out until every stretch's end shows in the view.
        const auto allShown = [&] {
            CRect client;
            view.GetClientRect(&client);
            client.DeflateRect(20, 20);
            C3DPoint end = doc.m_ptFocus;
            for (const C3DPoint& by : stretches) {
                end = end + by;
                if (!client.PtInRect(view.ToDevice(doc.GetScene().Project(end))))
                    return false;
            }
            return true;
        };
        for (int step = 0; step < 8 && !allShown(); ++step)
            Command(CPavinView::ID_ZOOM_OUT);
        ASSERT_TRUE(allShown());
        for (const C3DPoint& by : stretches) {
            const C3DPoint from = doc.m_ptFocus;
            Click(view, view.ToDevice(doc.GetScene().Project(from + by)));
            EXPECT_TRUE(PumpUntil([&] { return !(doc.m_ptFocus == from); })) << "the click extended the run";
        }
    }

    // Calculates the current run through the menu; the remarks dialog, if
    // the calculation has remarks, is read and closed.
    void Calculate(CPavinDoc& doc, std::vector<std::wstring>& remarks)
    {
        CRun* run = doc.GetCurrentRun();
        ASSERT_NE(run, nullptr);
        host.OnNextModal([&remarks](CDialog& d) {
            remarks.push_back(d.GetDlgItemText(CCalcErrorDlg::IDC_ERROR));
            d.EndDialog(IDCANCEL);
        });
        Command(CPavinView::ID_CALCULATE);
        EXPECT_TRUE(PumpUntil([&] { return doc.GetCurrentRun() && doc.GetCurrentRun()->m_nState != 0; }))
            << "the run is calculated";
        host.OnNextModal(nullptr);
    }

    // The program started on the data folder and a design made by File
    // New: the active design, its view in `view`.
    CPavinDoc* NewDesign(CPavinView*& view)
    {
        host.OnNextModal([](CDialog& d) { d.EndDialog(IDCANCEL); });
        EXPECT_TRUE(app.InitInstance());
        if (!Frame() || !PumpUntil([this] { return !app.m_splash.HasWindow(); }))
            return nullptr;
        host.SetDialogs(&dialogs);
        host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
        Command(ID_FILE_NEW);
        if (!PumpUntil([this] { return ActiveDesign() != nullptr; }))
            return nullptr;
        view = DesignView(*ActiveDesign());
        return view ? ActiveDesign() : nullptr;
    }

    CDataHome home;
    CWxHost host;
    CQuillmarApp app;
    CScriptedDialogs dialogs;
    wxUIActionSimulator input;
};

TEST_F(DesignFlowWindow, ADesignIsDrawnCalculatedSavedReopenedAndExportedThroughTheWindows)
{
    // 1. The program starts; the start-up's choice is cancelled, and File
    // New makes a design from the model file.
    host.OnNextModal([](CDialog& d) { d.EndDialog(IDCANCEL); });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_TRUE(PumpUntil([this] { return !app.m_splash.HasWindow(); })) << "the splash goes";
    ASSERT_EQ(Main().GetMode(), CMainFrame::kModeIdle);
    host.SetDialogs(&dialogs);
    host.OnNextModal([](CDialog& d) { d.EndDialog(CNewDocKindDlg::kDesign); });
    Command(ID_FILE_NEW);
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "File New made a design";
    EXPECT_EQ(Main().GetMode(), CMainFrame::kModeDesign);
    CPavinDoc* doc = ActiveDesign();
    CPavinView* view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(BomView(*doc), nullptr);
    Screenshot("01-new.png");

    // 2. A JT run: started by a click and Enter, its catalogue and rating
    // chosen on the property window, then drawn by clicks.
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JTA", L"2500 A"));
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(*run->GetProp(L"Calibre"), L"25");
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(0, -2000, 0), C3DPoint(2500, 0, 0)}));
    ASSERT_GE(run->GetElements().size(), 3u);
    Screenshot("02-run.png");

    // 3. Calculated: the bill of materials lists the sample catalogue's
    // parts of the run's range and rating.
    std::vector<std::wstring> remarks;
    ASSERT_NO_FATAL_FAILURE(Calculate(*doc, remarks));
    if (doc->GetCurrentRun()->m_nState == 1) {
        EXPECT_FALSE(remarks.empty()) << "a calculation with remarks shows them";
    }
    const std::vector<std::wstring> bill = Bill(*doc);
    EXPECT_TRUE(BillNames(bill, L"JTA2500")) << "catalogue parts of the run's range and rating";
    CBOMView* bom = BomView(*doc);
    ASSERT_NE(bom->GetShownGrid(), nullptr);
    EXPECT_GT(bom->GetShownGrid()->GetItemCount(), 0) << "the bill-of-materials pane shows the parts";
    Screenshot("03-calculate.png");

    // 4. Undo and redo the calculation through the Edit menu: the same bill
    // of materials.
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) != bill; })) << "undo takes the calculation back";
    Command(ID_EDIT_REDO);
    EXPECT_TRUE(PumpUntil([&] { return Bill(*doc) == bill; })) << "redo brings the same parts";
    Screenshot("04-undo-redo.png");

    // 5. A second run, of range JR, beside the first; the sheet tabs switch
    // between the runs and the project's sheet lists the parts of both.
    // (Undo and redo rebuilt the runs: the first run is a new object.)
    CRun* first = doc->GetCurrentRun();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetCatalog(), L"JTA");
    const int runs = doc->GetRunCount();
    Command(CPavinView::ID_NEW_RUN);
    ASSERT_TRUE(PumpUntil([&] { return doc->GetRunCount() == runs + 1 && doc->GetCurrentRun() != first; }));
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JRA", L"1600 A"));
    CRun* second = doc->GetCurrentRun();
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, -2000, 0), C3DPoint(3000, 0, 0)}));
    Screenshot("05-second-run.png");
    ASSERT_NO_FATAL_FAILURE(Calculate(*doc, remarks));
    const std::vector<std::wstring> both = Bill(*doc);
    EXPECT_TRUE(BillNames(both, L"JTA2500"));
    EXPECT_TRUE(BillNames(both, L"JRA")) << "the second run's parts";
    COngletControl& strip = bom->GetStrip();
    ASSERT_EQ(strip.GetItemCount(), doc->GetRunCount() + 1) << "the project's tab and one per run";
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, bom->FindGrid(&first->GetGrid())));
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() == first; })) << "the first run's tab makes it current";
    EXPECT_EQ(bom->GetShownGrid(), &first->GetGrid());
    Screenshot("05-first-tab.png");
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, 0));
    ASSERT_TRUE(PumpUntil([&] { return strip.GetCurSel() == 0; }));
    const CBOMGrid* total = bom->GetShownGrid();
    ASSERT_NE(total, nullptr);
    std::vector<std::wstring> totalRows;
    for (int row = 1; row <= total->GetItemCount(); ++row)
        for (int col = 0; col < total->GetColumnCount(); ++col)
            totalRows.push_back(total->GetCellString(row, col));
    EXPECT_TRUE(BillNames(totalRows, L"JTA2500")) << "the project's sheet holds the first run's parts";
    EXPECT_TRUE(BillNames(totalRows, L"JRA")) << "and the second run's";
    Screenshot("05-total-tab.png");
    ASSERT_NO_FATAL_FAILURE(ClickTab(strip, bom->FindGrid(&second->GetGrid())));
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() == second; }));

    // 6. Saved as a ".run", closed, and opened again from the recent-file
    // list: the same runs and the same bill of materials.
    const std::filesystem::path saved = Artifacts() / "design.run";
    std::filesystem::remove(saved);
    dialogs.AnswerFile(saved);
    Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(doc->GetPathName(), qlm::FromUtf8(saved.string()));
    EXPECT_FALSE(doc->IsModified());
    std::vector<std::size_t> elements;
    for (int r = 0; r < doc->GetRunCount(); ++r)
        elements.push_back(doc->GetRun(r)->GetElements().size());
    Command(ID_FILE_CLOSE);
    ASSERT_TRUE(PumpUntil([this] { return Main().GetMode() == CMainFrame::kModeIdle; })) << "closed: the idle frame";
    Screenshot("06-closed.png");
    ASSERT_GE(app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app.GetRecentFileList())[0], qlm::FromUtf8(saved.string()));
    Command(ID_FILE_MRU_FILE1);
    ASSERT_TRUE(PumpUntil([this] { return ActiveDesign() != nullptr; })) << "the recent file opens";
    doc = ActiveDesign();
    view = DesignView(*doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(References(*doc), References(both));
    std::vector<std::size_t> reopened;
    for (int r = 0; r < doc->GetRunCount(); ++r)
        reopened.push_back(doc->GetRun(r)->GetElements().size());
    EXPECT_EQ(reopened, elements);
    Screenshot("06-reopened.png");

    // 7. Exports: the bill of materials as CSV, the drawing as DXF, the view
    // as BMP and JPEG (a name outside the document's naming pattern is asked
    // about first), the design and the bill of materials printed into PDF
    // files.
    const auto exported = [&](UINT command, const std::string& name, int boxes) {
        const std::filesystem::path path = Artifacts() / name;
        std::filesystem::remove(path);
        dialogs.AnswerFile(path);
        for (int i = 0; i < boxes; ++i)
            dialogs.AnswerBox(IDOK);
        Command(command);
        EXPECT_TRUE(dialogs.Done()) << name << ": the program asked less than expected";
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
        return path;
    };
    const std::filesystem::path csv = exported(kExportCsvCommand, "bom.csv", 0);
    const std::filesystem::path dxf = exported(kDrawingCommand, "drawing.dxf", 1);
    const std::filesystem::path bmp = exported(kPictureCommand, "view.bmp", 1);
    const std::filesystem::path jpg = exported(kPictureCommand, "view.jpg", 1);
    // The CSV (UTF-16LE with its mark): a title row, then one row per part
    // of both runs.
    const std::string csvBytes = FileBytes(csv);
    ASSERT_TRUE(qlm::HasUtf16Bom(csvBytes));
    const std::wstring table = qlm::DecodeUtf16LE(csvBytes);
    EXPECT_LT(table.find(L"Reference"), table.find(L'\n')) << "the title row names the columns";
    EXPECT_NE(table.find(L"A.2;JTA2500ET411;"), std::wstring::npos);
    EXPECT_NE(table.find(L";JRA1600LP4A;"), std::wstring::npos);
    EXPECT_GT(std::filesystem::exists(dxf) ? std::filesystem::file_size(dxf) : 0, 100u);
    EXPECT_EQ(FileBytes(bmp).substr(0, 2), "BM");
    EXPECT_EQ(FileBytes(jpg).substr(0, 3), "\xFF\xD8\xFF");
    wxImage picture;
    EXPECT_TRUE(picture.LoadFile(jpg.string(), wxBITMAP_TYPE_JPEG)) << "the JPEG decodes";
    const auto printed = [&](CView& printedView, const std::string& name) {
        const std::filesystem::path pdf = Artifacts() / name;
        std::filesystem::remove(pdf);
        app.m_printSettings.outputFile = qlm::FromUtf8(pdf.string());
        EXPECT_TRUE(CPrintJob::Print(printedView, false, true)) << name;
        app.m_printSettings.outputFile.clear();
        EXPECT_EQ(FileBytes(pdf).substr(0, 5), "%PDF-") << name;
    };
    printed(*view, "design.pdf");
    printed(*BomView(*doc), "bom.pdf");
    Screenshot("07-exported.png");
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
}

// A JT run whose last stretch is shorter than any part: the calculation
// opens the calculation-errors dialog on the toolkit with the first remark,
// the element circled on the view behind it; JT lengths are not fixed from
// the dialog, so it offers no lengthening or shortening, and its OK leaves
// the run calculated with remarks.
TEST_F(DesignFlowWindow, ARunNoPartFitsShowsItsFirstRemarkInTheCalculationErrorsDialog)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr) << "File New made a design";
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120)));
    ASSERT_NO_FATAL_FAILURE(SetCatalogue(*doc, L"JTA", L"2500 A"));
    ASSERT_NO_FATAL_FAILURE(ExtendRun(*doc, *view, {C3DPoint(0, -3000, 0), C3DPoint(2500, 0, 0), C3DPoint(0, 250, 0)}));
    CRun* run = doc->GetCurrentRun();
    ASSERT_NE(run, nullptr);

    struct Shown {
        bool onScreen = false;
        std::wstring remark;
        const CDev* element = nullptr;
        int circle = 0;
        bool lengthen = true;
        bool shorten = true;
    };
    std::vector<Shown> shown;
    host.OnNextModal([&](CDialog& d) {
        auto& dialog = dynamic_cast<CCalcErrorDlg&>(d);
        Shown seen;
        wxWindow* window = CWxWindowPeer::WindowOf(&dialog);
        seen.onScreen = window && window->IsShownOnScreen();
        seen.remark = dialog.GetDlgItemText(CCalcErrorDlg::IDC_ERROR);
        if (dialog.m_pRemarks)
            seen.element = (*dialog.m_pRemarks)[static_cast<std::size_t>(dialog.m_nIndex)].m_pDev;
        seen.circle = view->GetHighlightRadius();
        seen.lengthen = dialog.GetDlgItem(CCalcErrorDlg::IDC_LENGTHEN)->IsWindowVisible();
        seen.shorten = dialog.GetDlgItem(CCalcErrorDlg::IDC_SHORTEN)->IsWindowVisible();
        shown.push_back(seen);
        Screenshot("03-calc-errors.png");
        // Closed by a click on its OK button, as a user does.
        Click(*dialog.GetDlgItem(IDOK), CPoint(8, 8));
        if (!PumpUntil([&] { return !window->IsShown(); }, 5s))
            dialog.EndDialog(IDCANCEL);
    });
    Command(CPavinView::ID_CALCULATE);
    EXPECT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() && doc->GetCurrentRun()->m_nState != 0; }));
    host.OnNextModal(nullptr);

    ASSERT_EQ(shown.size(), 1u) << "the dialog opened once";
    EXPECT_TRUE(shown[0].onScreen);
    EXPECT_FALSE(shown[0].remark.empty()) << "the first remark is shown";
    ASSERT_NE(shown[0].element, nullptr);
    EXPECT_EQ(shown[0].element->m_pRun, doc->GetCurrentRun()) << "the remark is on an element of the run";
    EXPECT_GT(shown[0].circle, 0) << "the element is circled on the view";
    EXPECT_FALSE(shown[0].lengthen);
    EXPECT_FALSE(shown[0].shorten);
    EXPECT_EQ(doc->GetCurrentRun()->m_nState, 1) << "calculated with remarks";
    EXPECT_TRUE(dialogs.m_unexpected.empty()) << qlm::ToUtf8(dialogs.m_unexpected.front());
}

} // namespace
