// Property sheets on the headless host: pages made when first shown, pages
// that refuse to be left, OK, Apply and Cancel.
#include "platform/framework/CPropertyPage.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/CTabCtrl.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include "support/TemplateItems.h"

#include <gtest/gtest.h>

namespace {

// Runs a sheet of two pages, each with one edit field under this id, through user actions scripted
// in advance. A test hands OnNextModal a callback, and DoModal then runs it while the sheet is
// open; what the pages hold afterwards is checked once DoModal has returned. The pages count their
// OnApply and OnReset calls, which shows which of them the sheet reached.
constexpr int IDC_VALUE = 1015;

// The caption becomes the text of the page's tab. The rectangle is in dialog units, not pixels.
CDialogSpec PageTemplate(const wchar_t* caption, int width)
{
    CDialogSpec spec;
    spec.style = WS_CHILD | WS_CAPTION;
    spec.caption = caption;
    spec.rect = CRect(0, 0, width, 118);
    spec.items.push_back(qlm::test::TemplateItem(L"Edit", IDC_VALUE, WS_TABSTOP, CRect(10, 10, 60, 22)));
    return spec;
}

class StepsPage : public CPropertyPage {
public:
    StepsPage() : CPropertyPage(PageTemplate(L"Steps", 231)) {}
    int m_nZoomIn = 10;
    int applied = 0;
    int resets = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_nZoomIn);
        // The range check follows the exchange of the same field, so that a refusal concerns that
        // control. It accepts 1 to 200, which is why a test types 201.
        DDV_MinMaxInt(pDX, m_nZoomIn, 1, 200);
    }
    bool OnApply() override
    {
        ++applied;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++resets; }
};

class UserPage : public CPropertyPage {
public:
    // Wider than the Steps page (300 against 231), so this page decides how wide the sheet must be
    // even before it is shown.
    UserPage() : CPropertyPage(PageTemplate(L"User", 300)) {}
    std::wstring m_strName = L"Ann";
    int applied = 0;
    int resets = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_strName); }
    bool OnApply() override
    {
        ++applied;
        return CPropertyPage::OnApply();
    }
    void OnReset() override { ++resets; }
};

struct PropertySheets : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Quillmar"};
    StepsPage steps;
    UserPage user;
    // Declared after the pages whose addresses it is given, so it is destroyed before them.
    CPropertySheet sheet{L"Options"};

    void SetUp() override
    {
        sheet.AddPage(&steps);
        sheet.AddPage(&user);
    }
    // The cast holds only because the sheet is the one dialog these tests run modally.
    static CTabCtrl& Tabs(CDialog& d) { return *static_cast<CPropertySheet&>(d).GetTabControl(); }
};

TEST_F(PropertySheets, APageIsMadeWhenFirstShownAndABadValueKeepsItsTab)
{
    host.OnNextModal([this](CDialog& d) {
        EXPECT_EQ(Tabs(d).GetItemCount(), 2);
        EXPECT_EQ(Tabs(d).GetItemText(1), L"User");
        EXPECT_TRUE(steps.HasWindow());
        EXPECT_FALSE(user.HasWindow()) << "not shown yet";
        EXPECT_EQ(steps.GetDlgItemText(IDC_VALUE), L"10");
        CHeadlessUser::TypeDlgItem(steps, IDC_VALUE, L"201");
        // Leaving a page reads its fields first. 201 fails the range check, so one message box
        // appears and the tab stays; 20 passes further down.
        EXPECT_FALSE(CHeadlessUser::SelectTab(Tabs(d), 1));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
        CHeadlessUser::TypeDlgItem(steps, IDC_VALUE, L"20");
        EXPECT_TRUE(CHeadlessUser::SelectTab(Tabs(d), 1));
        EXPECT_TRUE(user.HasWindow());
        EXPECT_FALSE(steps.IsWindowVisible());
        EXPECT_EQ(user.GetDlgItemText(IDC_VALUE), L"Ann");
        CHeadlessUser::TypeDlgItem(user, IDC_VALUE, L"Bob");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(steps.m_nZoomIn, 20);
    EXPECT_EQ(user.m_strName, L"Bob");
    EXPECT_EQ(steps.applied, 1);
    EXPECT_EQ(user.applied, 1);
    // The page windows are gone after DoModal, so results have to be read from the members.
    EXPECT_FALSE(steps.HasWindow());
}

TEST_F(PropertySheets, CancelResetsOnlyThePagesThatWereShown)
{
    host.OnNextModal([this](CDialog& d) {
        CHeadlessUser::TypeDlgItem(steps, IDC_VALUE, L"55");
        CHeadlessUser::PressKey(*steps.GetDlgItem(IDC_VALUE), VK_ESCAPE);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The typed 55 stayed in the edit field: Escape ends the sheet without moving it into the
    // member.
    EXPECT_EQ(steps.m_nZoomIn, 10);
    EXPECT_EQ(steps.resets, 1);
    EXPECT_EQ(user.resets, 0);
    EXPECT_EQ(steps.applied + user.applied, 0);
}

TEST_F(PropertySheets, EnterInAPageIsTheSheetsOKAndTheSheetHoldsItsWidestPage)
{
    host.OnNextModal([this](CDialog& d) {
        CRect area;
        Tabs(d).GetWindowRect(&area);
        CRect page(0, 0, 300, 118);
        // Turns the widest page's size from dialog units into pixels, the unit of the tab
        // control's rectangle, before the two are compared.
        d.MapDialogRect(&page);
        EXPECT_GT(area.Width(), page.Width());
        CHeadlessUser::TypeDlgItem(steps, IDC_VALUE, L"33");
        CHeadlessUser::PressKey(*steps.GetDlgItem(IDC_VALUE), VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(steps.m_nZoomIn, 33);
}

TEST_F(PropertySheets, ApplyIsEnabledByAChangedPage)
{
    host.OnNextModal([this](CDialog& d) {
        CWnd* apply = d.GetDlgItem(ID_APPLY_NOW);
        // A failed ASSERT leaves only this lambda; DoModal still returns and the checks after it
        // still run.
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(apply->IsWindowEnabled());
        CHeadlessUser::TypeDlgItem(steps, IDC_VALUE, L"44");
        // StepsPage has no handler for edits of its own, so the test reports the change itself;
        // this is what enables Apply.
        steps.SetModified();
        EXPECT_TRUE(apply->IsWindowEnabled());
        CHeadlessUser::Click(*apply);
        EXPECT_EQ(steps.m_nZoomIn, 44);
        EXPECT_EQ(steps.applied, 1);
        EXPECT_FALSE(apply->IsWindowEnabled());
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL); // left open: cancelled
    EXPECT_EQ(steps.m_nZoomIn, 44) << "applied values stay after a later Cancel";
}

} // namespace
