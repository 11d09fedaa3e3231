// Views made from dialog templates, printing and previews of views, and
// pop-up menus.
#include "NotesDocument.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CFormView.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/DataExchange.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include <gtest/gtest.h>

using namespace notes;

namespace {

// Runs views inside a document application on the headless host, and menus both with and without a
// window. OpenView registers a document template for the view class under test, opens a new
// document through it and hands back the view. The tests then queue the answers a user would give
// to dialogs or menus, call the command, and read what the host recorded. Answers have to be
// queued before the call that asks for them.
constexpr UINT kFormTemplate = 30300;
constexpr int kNameEdit = 1001;

class CFormApp : public CNotesApp {
public:
    // Builds the form's template in memory, and only for the id that CNameForm passes to its base;
    // other ids report failure.
    bool LoadDialogTemplate(UINT id, CDialogSpec& spec) const override
    {
        if (id != kFormTemplate)
            return false;
        // The popup and caption styles suit a dialog; the form test checks that the view made from
        // this template has lost the caption.
        spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        spec.caption = L"Form";
        // Template rectangles are in dialog units, not pixels, which is why the test expects
        // another size for the view.
        spec.rect = CRect(0, 0, 200, 100);
        CDialogItemSpec edit;
        edit.className = L"Edit";
        edit.id = kNameEdit;
        edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        edit.rect = CRect(10, 10, 110, 24);
        spec.items.push_back(edit);
        return true;
    }
};

class CNameForm : public CFormView {
public:
    CNameForm() : CFormView(kFormTemplate) {}
    std::wstring m_name = L"north feed";
    // Starts true so that the false the test expects can only come from OnCreate having run.
    bool m_bEditAtCreate = true;

protected:
    int OnCreate() override
    {
        m_bEditAtCreate = GetDlgItem(kNameEdit) != nullptr;
        return CFormView::OnCreate();
    }
    // One line serves both directions: the exchange object decides whether m_name fills the
    // control or is filled from it.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kNameEdit, m_name); }
};

class ViewTest : public ::testing::Test {
protected:
    // Looks only at template 0 and document 0, so it is meant for one call per test. The result is
    // null when no document opened or its first view is of another class.
    template <class View>
    View* OpenView()
    {
        app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(kTemplateId, CreateObjectOf<CNotesDoc>(),
                                                               CreateObjectOf<CFrameWnd>(), CreateObjectOf<View>()));
        app.OnFileNew();
        CDocument* opened = app.GetDocManager()->GetTemplate(0)->GetDocument(0);
        return opened ? dynamic_cast<View*>(opened->GetView(0)) : nullptr;
    }

    // The host is declared before the application, so it is constructed first and destroyed last.
    CHeadlessHost host;
    CFormApp app;
};

TEST_F(ViewTest, FormViewHoldsTheTemplatesControlsAndExchangesItsMembers)
{
    CNameForm* form = OpenView<CNameForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->m_bEditAtCreate); // WM_CREATE comes before the controls
    EXPECT_EQ(form->GetDlgItemText(kNameEdit), L"north feed");
    // 200 by 100 dialog units with base units of 6 by 13: 200 * 6 / 4 = 300, and 100 * 13 / 8 =
    // 162.5, rounded up to 163.
    EXPECT_EQ(form->GetTemplateSize(), CSize(300, 163));
    EXPECT_FALSE(form->GetStyle() & WS_CAPTION);
    // The form fills its frame.
    CRect client;
    form->GetParentFrame()->GetClientRect(&client);
    EXPECT_EQ(form->GetPeer()->GetRect(), client);

    CHeadlessUser::TypeDlgItem(*form, kNameEdit, L"south feed");
    // True copies from the controls to the members; the typed text is not in m_name before this
    // call.
    EXPECT_TRUE(form->UpdateData(true));
    EXPECT_EQ(form->m_name, L"south feed");
}

// A view of two pages, each with its number.
class CTwoPageView : public CView {
public:
    bool OnPreparePrinting(CPrintInfo* info) override
    {
        // The page count goes into the info before DoPreparePrinting receives it; the job then has
        // two pages.
        info->SetMaxPage(2);
        return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        dc->TextOut(100, 100, L"Page " + std::to_wstring(info->m_nCurPage));
        // Kept in the view so that the test can compare the drawing area with the page size once
        // the job is over.
        m_rectDraw = info->m_rectDraw;
    }
    CRect m_rectDraw;
};

// Overrides only OnDraw, so printing and preview of this view run through the base class's
// preparation and page handling.
class COnePageView : public CView {
public:
    void OnDraw(CDC* dc) override { dc->TextOut(0, 0, L"drawing"); }
};

bool HasText(const std::vector<std::wstring>& page, const std::wstring& text)
{
    // Primitives are recorded as strings with the drawn text in quotes. Searching with the quotes
    // demands the whole text, so "Page 1" would not match a recorded "Page 10".
    for (const std::wstring& primitive : page)
        if (primitive.find(L"\"" + text + L"\"") != std::wstring::npos)
            return true;
    return false;
}

TEST_F(ViewTest, PrintingDrawsEveryPageOfTheViewOnThePrinter)
{
    CTwoPageView* view = OpenView<CTwoPageView>();
    ASSERT_NE(view, nullptr);
    CPrintSettings chosen;
    chosen.printerName = L"office";
    host.Printer().AnswerPrintDialog(chosen);
    view->OnFilePrint();
    ASSERT_EQ(host.Printer().Jobs().size(), 1u);
    const CHeadlessPrinting::Job& job = host.Printer().Jobs()[0];
    EXPECT_FALSE(job.preview);
    EXPECT_EQ(job.title, L"Notes1");
    EXPECT_EQ(job.settings.printerName, L"office");
    // 210 mm / 25.4 * 600 is 4960.6 and 297 mm gives 7015.7; the fractions are dropped.
    EXPECT_EQ(job.pageSize, CSize(4960, 7015)); // A4 at 600 pixels per inch
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_TRUE(HasText(job.pages[0], L"Page 1"));
    EXPECT_TRUE(HasText(job.pages[1], L"Page 2"));
    EXPECT_EQ(view->m_rectDraw, CRect(0, 0, 4960, 7015));
    // The printer chosen stays for the next job.
    EXPECT_EQ(app.m_printSettings.printerName, L"office");

    host.Printer().CancelPrintDialog();
    view->OnFilePrint();
    // Cancelling adds no job, so the count is still the one from the first print.
    EXPECT_EQ(host.Printer().Jobs().size(), 1u);
}

TEST_F(ViewTest, PreviewNeedsNoDialogAndFollowsThePrintSetUp)
{
    COnePageView* view = OpenView<COnePageView>();
    ASSERT_NE(view, nullptr);
    CPrintSettings landscape;
    landscape.orientation = CPrintSettings::Orientation::Landscape;
    host.Printer().AnswerPrintSetup(landscape);
    app.OnFilePrintSetup();
    view->OnFilePrintPreview();
    EXPECT_EQ(host.Printer().PrintDialogsShown(), 0);
    ASSERT_EQ(host.Printer().Jobs().size(), 1u);
    const CHeadlessPrinting::Job& job = host.Printer().Jobs()[0];
    EXPECT_TRUE(job.preview);
    // Landscape swaps the two sides of the portrait page, which shows that the preview took the
    // orientation from the set-up.
    EXPECT_EQ(job.pageSize, CSize(7015, 4960));
    // A view that does not count its pages prints one.
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(HasText(job.pages[0], L"drawing"));
}

TEST_F(ViewTest, PopupMenuUpdatesItsItemsAndSendsTheChosenCommand)
{
    COnePageView* view = OpenView<COnePageView>();
    CFrameWnd* frame = view->GetParentFrame();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_FILE_SAVE, L"Save");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_FILE_OPEN, L"Open");
    host.AnswerPopupMenu(ID_FILE_SAVE);
    EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, frame), ID_FILE_SAVE);
    ASSERT_EQ(host.PopupMenus().size(), 1u);
    // The separator shows up in the recorded items with id 0.
    EXPECT_EQ(host.PopupMenus()[0], (std::vector<UINT>{ID_FILE_SAVE, 0, ID_FILE_OPEN}));
    // The document handles Save; nobody handles Open.
    EXPECT_EQ(popup.GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(popup.GetMenuState(ID_FILE_OPEN, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    // Without TPM_RETURNCMD the command is posted to the owner.
    host.AnswerPopupMenu(ID_FILE_SAVE);
    popup.TrackPopupMenu(0, 10, 10, frame);
    // The answer is queued before pumping, because the posted Save runs inside PumpMessages and
    // asks for a file name there. One dialog in total also shows that the earlier TPM_RETURNCMD
    // call only returned the id.
    host.Prompts().CancelFileDialog();
    host.PumpMessages();
    EXPECT_EQ(host.Prompts().FileDialogs().size(), 1u);
}

TEST(Menu, ItemsChangeByCommandOrByPosition)
{
    CMenu menu;
    menu.CreateMenu();
    auto file = std::make_unique<CMenu>();
    file->CreatePopupMenu();
    file->AppendMenu(MF_STRING, 100, L"One");
    file->AppendMenu(MF_STRING, 101, L"Two");
    menu.AppendPopup(std::move(file), L"File");
    menu.AppendMenu(MF_STRING, 200, L"Help");

    // A popup has no command id of its own, so position 0 yields the not-found value.
    EXPECT_EQ(menu.GetMenuItemID(0), MENU_ITEM_NOT_FOUND);
    // For a popup the state carries the number of its items in the high byte: two items give 2 <<
    // 8, or 512, beside MF_POPUP.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), MF_POPUP | (2u << 8));
    // The return value is the state before the change, here unchecked. By command the search goes
    // into submenus, so item 101 is found from the menu bar.
    EXPECT_EQ(menu.CheckMenuItem(101, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuState(1, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.CheckMenuItem(999, MF_CHECKED), MENU_ITEM_NOT_FOUND);
    // Inserts before item 101, inside the submenu that holds it, which puts the new item at
    // position 1 there.
    EXPECT_TRUE(menu.InsertMenu(101, MF_BYCOMMAND, 150, L"One and a half"));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuString(1, MF_BYPOSITION), L"One and a half");
    EXPECT_TRUE(menu.EnableMenuItem(200, MF_GRAYED) == 0u);
    // Removing the popup by position takes its items along, so command 100 can no longer be found
    // below.
    EXPECT_TRUE(menu.RemoveMenu(0, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuState(100, MF_BYCOMMAND), MENU_ITEM_NOT_FOUND);
    // A copy is a menu of its own.
    CMenu copy = menu;
    copy.ModifyMenu(0, MF_BYPOSITION, 201, L"About");
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), L"Help");
}

} // namespace
