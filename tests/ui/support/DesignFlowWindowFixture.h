#pragma once
// The whole program on the toolkit under Xvfb, driven as a user drives it:
// what the window tests of the design flow share. Clicks and keys go
// through the X server (the toolkit's input simulator on XTest), menu
// commands are the toolkit's menu events sent to the main frame, and a
// choice in a drop-down list is the toolkit's selection event (opening a
// GTK pop-up list under Xvfb is not reliable). Pictures of the screen and
// the files the tests write stay under test-artifacts/e2e/.

#include "app/CMainFrame.h"
#include "app/CNewDocKindDlg.h"
#include "app/CPriceCoefDlg.h"
#include "app/CQuillmarApp.h"
#include "bom/CBOMGrid.h"
#include "bom/CBOMView.h"
#include "bom/COngletControl.h"
#include "document/C3DPoint.h"
#include "document/CPavinDoc.h"
#include "document/CUndoManager.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/CDialogServices.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CPrintJob.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/core/FrameworkIds.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "properties/CPropDialog.h"
#include "properties/CLengthPage.h"
#include "properties/CPropPage.h"
#include "properties/CRunCatalogPage.h"
#include "runs/CCalcRemark.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CCalcErrorDlg.h"
#include "view/CPavinView.h"

#include "support/BillLines.h"
#include "support/DataHome.h"
#include "support/PriceCoefPopup.h"
#include "support/TestFolders.h"

#include "ui/support/CUiDriver.h"
#include "ui/support/ScreenPicture.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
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

namespace qlm::test {

using namespace std::chrono_literals;

// A generous bound for one step of the program on a loaded machine.
constexpr auto kStepLimit = 20s;

inline std::filesystem::path Artifacts(const std::string& area = "e2e")
{
    const std::filesystem::path dir = std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / area;
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string FileBytes(const std::filesystem::path& path)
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
inline void CollectTexts(wxWindow* window, std::vector<std::wstring>& texts)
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
    // Whether a menu bar item shows enabled when its pop-up opens (false
    // without such an item).
    bool MenuItemEnabled(UINT id)
    {
        wxMenuBar* bar = Frame()->GetMenuBar();
        wxMenu* popup = nullptr;
        wxMenuItem* item = bar ? bar->FindItem(host.CommandIds().ToWx(id), &popup) : nullptr;
        if (!item || !popup)
            return false;
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, popup);
        open.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(open);
        // (Opening refreshes the pop-up's items: the item is looked up again.)
        item = bar->FindItem(host.CommandIds().ToWx(id));
        return item && item->IsEnabled();
    }
    void Command(UINT id)
    {
        wxCommandEvent event(wxEVT_MENU, host.CommandIds().ToWx(id));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
        Pump(50ms);
    }

    // A click of the left button at a point of a window, through the X
    // server. The point must show that window (nothing on top of it).
    void Click(const CWnd& wnd, CPoint client, int button = wxMOUSE_BTN_LEFT)
    {
        wxWindow* window = CWxWindowPeer::WindowOf(&wnd);
        ASSERT_NE(window, nullptr);
        // A window just shown may not have its place on the screen yet (under
        // load its dialog maps late): the user waits until it shows there.
        PumpUntil([&] {
            return window->IsShownOnScreen() &&
                   window->GetScreenRect().Contains(window->ClientToScreen(wxPoint(client.x, client.y)));
        }, 5s);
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
        input.MouseClick(button);
        Pump(30ms);
    }
    void Key(int code, int modifiers = wxMOD_NONE)
    {
        input.Char(code, modifiers);
        Pump(30ms);
    }

    // A menu command picked by the keyboard, as a user without the mouse
    // does (the shared driver's Alt, letter, Down and Enter); false when the
    // item is never reached.
    bool MenuByKeys(int letter, UINT id) { return menuKeys.MenuByKeys(*Frame(), letter, id); }

    // The refresh of the article data ends on the price-coefficient popup over
    // the frame. The popup closes when it loses activation, but with no window
    // manager on the test display it is never activated: it is closed here as
    // the user's next click elsewhere would close it, so that it does not
    // stay over the tool bars in the later pictures.
    void ClosePriceCoefficients(CPavinDoc& doc)
    {
        ASSERT_TRUE(PumpUntil([&] { return qlm::test::PriceCoefDlgOf(doc).IsWindowVisible(); }))
            << "the refresh shows the price coefficients";
        doc.ClosePriceCoefDlg();
        EXPECT_TRUE(PumpUntil([&] { return !qlm::test::PriceCoefDlgOf(doc).IsWindowVisible(); }));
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
        shot.SaveFile((Artifacts(artifactArea) / name).string(), wxBITMAP_TYPE_PNG);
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
    // The quantity of a part in a bill of materials (its first row); 0
    // without one.
    // A bill's line of a reference ("" without one).
    static std::wstring Line(const std::vector<std::wstring>& bill, const std::wstring& reference)
    {
        for (const std::wstring& row : bill)
            if (row.find(L"0:" + reference + L" ") != std::wstring::npos ||
                row.find(L"|0:" + reference + L"|") != std::wstring::npos)
                return row;
        return {};
    }
    static int Quantity(const std::vector<std::wstring>& bill, const std::wstring& reference)
    {
        // (A reference is padded with blanks, or ends its cell.)
        for (const std::wstring& row : bill)
            if (row.find(L"0:" + reference + L" ") != std::wstring::npos ||
                row.find(L"|0:" + reference + L"|") != std::wstring::npos) {
                const std::size_t at = row.find(L"|1:");
                return at == std::wstring::npos ? -1 : std::stoi(row.substr(at + 3));
            }
        return 0;
    }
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
        ASSERT_EQ(doc.GetEditMode(), 10) << "a new run waits for its start";
        // Zoomed out until the focus shows in the view; the point, below the
        // focus, stays within a view that the bill of materials leaves low.
        const auto focus = [&] { return view.ToDevice(doc.GetScene().Project(doc.GetFocus())); };
        const auto inside = [&](CPoint point) {
            CRect client;
            view.GetClientRect(&client);
            client.DeflateRect(40, 40);
            return client.PtInRect(point);
        };
        for (int step = 0; step < 8 && !inside(focus()); ++step)
            Command(CPavinView::ID_ZOOM_OUT);
        CRect viewArea;
        view.GetClientRect(&viewArea);
        offset.cy = std::max<int>(30, std::min<int>(offset.cy, viewArea.bottom - 45 - focus().y));
        const auto target = [&] { return focus() + offset; };
        ASSERT_TRUE(inside(target())) << "the point " << target().x << "," << target().y << " in a view of "
                                      << viewArea.Width() << " x " << viewArea.Height();
        Click(view, target());
        ASSERT_TRUE(PumpUntil([&] { return run->GetStartMarker() != nullptr; })) << "the click placed the start";
        Key(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return doc.GetEditMode() == 1; })) << "Enter fixed the start: the extend mode";
    }
    // The current run drawn in the extend mode by clicks at the ends of
    // its stretches.
    void ExtendRun(CPavinDoc& doc, CPavinView& view, const std::vector<C3DPoint>& stretches)
    {
        if (doc.GetEditMode() != 1)
            Command(CPavinView::ID_MODE_EXTEND);
        ASSERT_EQ(doc.GetEditMode(), 1);
        // Zoomed out until every stretch's end shows in the view.
        const auto allShown = [&] {
            CRect client;
            view.GetClientRect(&client);
            client.DeflateRect(20, 20);
            C3DPoint end = doc.GetFocus();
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
            const C3DPoint from = doc.GetFocus();
            Click(view, view.ToDevice(doc.GetScene().Project(from + by)));
            EXPECT_TRUE(PumpUntil([&] { return !(doc.GetFocus() == from); })) << "the click extended the run";
        }
    }

    // A branch off a stretch of the current run: the turn mode's right
    // button on the stretch at `on` puts an elbow lying straight into it,
    // and the branch is drawn from there in the extend mode, which makes
    // that elbow a tee.
    void DrawBranch(CPavinDoc& doc, CPavinView& view, const C3DPoint& on, const std::vector<C3DPoint>& stretches)
    {
        Command(CPavinView::ID_MODE_TURN);
        ASSERT_EQ(doc.GetEditMode(), 3) << "the turn mode";
        ASSERT_NO_FATAL_FAILURE(Click(view, view.ToDevice(doc.GetScene().Project(on)), wxMOUSE_BTN_RIGHT));
        ASSERT_TRUE(PumpUntil([&] { return doc.HasPendingElement(); })) << "an elbow lying straight waits in the stretch";
        Command(CPavinView::ID_MODE_EXTEND);
        ASSERT_NO_FATAL_FAILURE(ExtendRun(doc, view, stretches));
    }

    // The length of the stretch at `on` typed on its length page: the
    // stretch selected by a click in the select mode, its pages shown by
    // the Properties command, the length page's tab clicked, the length
    // typed over the drawn one and entered.
    void TypeLength(CPavinDoc& doc, CPavinView& view, const C3DPoint& on, const std::string& typed)
    {
        Command(CPavinView::ID_MODE_SELECT);
        ASSERT_EQ(doc.GetEditMode(), 0) << "the select mode";
        ASSERT_NO_FATAL_FAILURE(Click(view, view.ToDevice(doc.GetScene().Project(on))));
        ASSERT_TRUE(PumpUntil([] { return CDevSelection::Element() != nullptr; })) << "the click selected the stretch";
        ASSERT_NE(CDevSelection::Part(), CDevSelection::partBody) << "the stretch, not an element's body";
        Command(CPavinView::ID_PROPERTIES);
        CLengthPage* page = nullptr;
        int tab = -1;
        const auto listed = [&] {
            CPropDialog* window = CPropDialog::Get();
            for (std::size_t i = 0; window && i < window->GetPages().size(); ++i)
                if (auto* length = dynamic_cast<CLengthPage*>(window->GetPages()[i])) {
                    page = length;
                    tab = static_cast<int>(i);
                }
            return page != nullptr;
        };
        ASSERT_TRUE(PumpUntil(listed)) << "the stretch's pages list its length page";
        CPropDialog& window = *CPropDialog::Get();
        CRect item;
        ASSERT_TRUE(window.GetTabCtrl().GetItemRect(tab, &item));
        ASSERT_NO_FATAL_FAILURE(Click(window.GetTabCtrl(), item.CenterPoint()));
        ASSERT_TRUE(PumpUntil([&] { return window.GetCurrentPage() == page && page->IsWindowVisible(); }))
            << "the tab shows the length page";
        EXPECT_FALSE(page->GetDlgItemText(CLengthPage::kFirst).empty()) << "the page shows the drawn length";
        const int steps = doc.GetUndoManager().GetPosition();
        CWnd& edit = *page->GetDlgItem(CLengthPage::kFirst);
        ASSERT_NO_FATAL_FAILURE(Click(edit, CPoint(10, 8)));
        Key('A', wxMOD_CONTROL);
        input.Text(typed.c_str());
        Pump(50ms);
        Key(WXK_RETURN);
        CDev* stretch = CDevSelection::Element();
        ASSERT_NE(stretch, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return stretch->m_nLength == std::stoi(typed); })) << "the length is entered";
        // The history keeps the last twelve steps: once it is full, the
        // newest step drops the oldest and the position stays.
        EXPECT_EQ(doc.GetUndoManager().GetPosition(), std::min(steps + 1, CUndoManager::kSlots))
            << "the entered length is one undo step";
    }

    // The selected element's pages in the property window (opened by the
    // Properties command when it is closed), and the tab of the page of
    // class Page clicked; the page, or null when it did not come up.
    template <class Page>
    Page* ShowPage()
    {
        if (!CPropDialog::Get())
            Command(CPavinView::ID_PROPERTIES);
        Page* page = nullptr;
        int tab = -1;
        const auto listed = [&] {
            CPropDialog* window = CPropDialog::Get();
            for (std::size_t i = 0; window && i < window->GetPages().size(); ++i)
                if (auto* shown = dynamic_cast<Page*>(window->GetPages()[i])) {
                    page = shown;
                    tab = static_cast<int>(i);
                }
            return page != nullptr;
        };
        if (!PumpUntil(listed)) {
            ADD_FAILURE() << "the element's pages do not list the page";
            return nullptr;
        }
        Pump(100ms);
        CPropDialog* window = CPropDialog::Get();
        CRect item;
        if (!window || !listed() || !window->GetTabCtrl().GetItemRect(tab, &item)) {
            ADD_FAILURE() << "the page has no tab";
            return nullptr;
        }
        Click(window->GetTabCtrl(), item.CenterPoint());
        const auto shown = [&] {
            CPropDialog* now = CPropDialog::Get();
            return now && now->GetCurrentPage() == page && page->IsWindowVisible();
        };
        if (!PumpUntil(shown)) {
            ADD_FAILURE() << "the tab does not show the page";
            return nullptr;
        }
        return page;
    }

    // The far end of the current run made a feed unit, as the "make start"
    // tool does on a click on the run's last stretch (`last`, the stretch
    // drawn last). The click falls on the stretch's element, clear of the
    // elbow before it and of the open end: on a short stretch, zoomed out
    // (500 mm over some 18 pixels), a point a few pixels from the open end
    // misses it and the tool refuses the click.
    void CloseRun(CPavinDoc& doc, CPavinView& view, const C3DPoint& last)
    {
        CRun* run = doc.GetCurrentRun();
        ASSERT_NE(run, nullptr);
        const auto starts = [run] {
            return std::count_if(run->GetElements().begin(), run->GetElements().end(),
                                 [](const auto& element) { return element->m_nType == CDev::typeStart; });
        };
        const auto before = starts();
        Command(CPavinView::ID_MODE_MAKE_START);
        // The stretch's element as the scene picks it along the stretch:
        // the farthest tenth from the open end still on it, less a tenth.
        const CDev* far = run->GetCurrentElement();
        const auto at = [&](int tenth) { return doc.GetScene().Project(doc.GetFocus() + last * (-tenth / 10.0)); };
        int tenth = 9;
        while (tenth > 1 && doc.PickElement(at(tenth), nullptr) != far)
            --tenth;
        ASSERT_GT(tenth, 1) << "the last stretch shows on the view";
        ASSERT_NO_FATAL_FAILURE(Click(view, view.ToDevice(at(tenth - 1))));
        ASSERT_TRUE(PumpUntil([&] { return starts() == before + 1; })) << "the click made the far end a feed unit";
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
        // (The choice is answered once the window manager has shown it, as a
        // user answers it: a dialog hidden before the window manager maps it
        // is still taken for shown by the toolkit when the map comes.)
        host.OnNextModal([this](CDialog& d) {
            Pump(300ms);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(app.InitInstance());
        if (!Frame() || !PumpUntil([this] { return !app.m_splash.HasWindow(); }))
            return nullptr;
        host.SetDialogs(&dialogs);
        host.OnNextModal([this](CDialog& d) {
            Pump(300ms);
            d.EndDialog(CNewDocKindDlg::kDesign);
        });
        Command(ID_FILE_NEW);
        if (!PumpUntil([this] { return ActiveDesign() != nullptr; }))
            return nullptr;
        view = DesignView(*ActiveDesign());
        return view ? ActiveDesign() : nullptr;
    }

    // The folder under test-artifacts of the screen's pictures.
    std::string artifactArea = "e2e";
    CDataHome home;
    CWxHost host;
    CUiDriver menuKeys{host};
    CQuillmarApp app;
    CScriptedDialogs dialogs;
    wxUIActionSimulator input;
};

} // namespace qlm::test
