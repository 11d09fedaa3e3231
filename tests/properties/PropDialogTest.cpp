// The property window on the headless host: showing an object and taking
// it down, the posted show, the tab chosen, the window's growth, the pin,
// activation, closing and reopening, navigation, and a page whose window
// cannot be made.
#include "PropWindowFixture.h"

#include "platform/headless/CHeadlessUser.h"
#include "properties/CRunNamePage.h"
#include "properties/CElementPage.h"

namespace {

using namespace qlm::test;

// A page of a given caption and pixel height, made without a resource.
class CSizedPage : public CPropPage {
public:
    // The page gets template id 0 and describes its window in memory instead. The rectangle given
    // here is not the final size; OnInitDialog sets that.
    CSizedPage(CRun* run, const std::wstring& caption, int height) : CPropPage(0, run), m_nHeight(height)
    {
        CDialogSpec spec;
        spec.style = WS_CHILD;
        spec.rect = CRect(0, 0, 100, 20);
        spec.caption = caption;
        InitModalIndirect(spec);
    }

protected:
    bool OnInitDialog() override
    {
        CPropPage::OnInitDialog();
        // The size is set in pixels once the window exists, because the property window compares
        // it with its page area to decide whether to grow.
        SetWindowPos(nullptr, 0, 0, 200, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
        return true;
    }

private:
    int m_nHeight;
};

// A page whose command shows its object again and then goes on with its
// own work, as a page does that answers a question by showing its run
// anew.
class CReshowingPage : public CSizedPage {
public:
    explicit CReshowingPage(CRun* run) : CSizedPage(run, L"Again", 20) {}
    void ShowAgain()
    {
        CPropDialog::Notify(m_pObject, CPropDialog::kMsgShow);
        // By now the show has replaced the pages and this page has lost its window. Writing to the
        // member still works only because the old page is kept until the current message is over.
        m_bWentOn = true;
    }
    bool m_bWentOn = false;
};

// What a sized stand-in shows: its caption and pixel height.
struct SizedPage {
    std::wstring caption;
    int height = 0;
};

// An object that is neither a run nor an element; with a sized page, it
// lists one page, which the sized stand-ins' window makes.
class CThing : public CObjWithProp {
public:
    CThing() = default;
    // One listed entry is enough to get a page; a thing made by the default constructor lists none
    // and can serve as a plain object to name in a message.
    explicit CThing(SizedPage page) : m_page(std::move(page)), m_kinds{{PageKind::Option}} {}
    // The span points into the object's own list, so the thing must outlive its use.
    std::span<const CPageEntry> GetPageKinds() const override { return m_kinds; }
    SizedPage m_page;

private:
    std::vector<CPageEntry> m_kinds;
};

// A run whose only page is a sized stand-in.
class CBareRun : public CTestRangeRun {
public:
    CBareRun(CPavinDoc* document, SizedPage page) : CTestRangeRun(document, L"JTA"), m_page(std::move(page))
    {
        m_runPages = {{PageKind::Option}};
    }
    SizedPage m_page;
};

// The sized stand-ins of the things and bare runs; nothing for another
// object.
std::unique_ptr<CPropPage> SizedStandIn(const CPageEntry&, CObjWithProp& object)
{
    if (auto* thing = dynamic_cast<CThing*>(&object))
        return std::make_unique<CSizedPage>(nullptr, thing->m_page.caption, thing->m_page.height);
    if (auto* run = dynamic_cast<CBareRun*>(&object))
        return std::make_unique<CSizedPage>(run, run->m_page.caption, run->m_page.height);
    // A null answer makes CStandInWindow fall back to the ordinary page, so paged runs keep their
    // real pages in the same window.
    return nullptr;
}

using PropDialog = PropWindowFixture;

int Height(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect.Height();
}

// Both calls accept that no window exists: Notify answers 0 and does not open one, and
// CloseIfNotPinned does nothing.
TEST_F(PropDialog, WithoutAWindowNothingIsSent)
{
    CPagedRun& run = AddRun();
    EXPECT_EQ(CPropDialog::Notify(&run, CPropDialog::kMsgShow), 0);
    CPropDialog::CloseIfNotPinned();
    EXPECT_EQ(CPropDialog::Get(), nullptr);
}

TEST_F(PropDialog, ARunOpensOnItsCatalogueTabAndAnotherObjectGoingAwayEmptiesTheWindow)
{
    CPagedRun& run = AddRun();
    CPropDialog& window = ShowObject(run);
    // The name and catalogue pages plus the four that CPagedRun adds make six tabs; index 1 is the
    // catalogue.
    ASSERT_EQ(window.GetTabCtrl().GetItemCount(), 6);
    EXPECT_TRUE(window.GetTabCtrl().IsWindowVisible());
    EXPECT_EQ(window.GetCurrentIndex(), 1);
    // Each tab is the page's caption between blanks.
    EXPECT_EQ(window.GetTabCtrl().GetItemText(0), L" " + window.GetPages()[0]->GetCaption() + L" ");
    EXPECT_FALSE(window.GetPages()[0]->GetCaption().empty());
    EXPECT_TRUE(window.GetCurrentPage()->IsWindowVisible());
    EXPECT_EQ(window.GetShownObject(), &run);

    // Whichever object is named, what is shown goes; unpinned, the window
    // then closes.
    const CWndRef firstPage = window.GetPages()[0]->GetRef();
    CThing other;
    EXPECT_EQ(CPropDialog::Notify(&other, CPropDialog::kMsgGone), 1);
    EXPECT_EQ(window.GetShownObject(), nullptr);
    EXPECT_TRUE(window.GetPages().empty());
    ASSERT_NE(firstPage.Get(), nullptr) << "a page that went lives until the current message is over";
    EXPECT_FALSE(firstPage.Get()->HasWindow());
    // Pumping ends the current message: the page is freed and the unpinned window, now empty,
    // closes.
    host.PumpMessages();
    EXPECT_EQ(firstPage.Get(), nullptr);
    EXPECT_EQ(CPropDialog::Get(), nullptr);
}

TEST_F(PropDialog, APageThatShowsItsObjectAgainOutlivesTheMessageItRunsIn)
{
    CPagedRun& run = AddRun();
    run.AddPage({PageKind::Option});
    OpenWithStandIns([](const CPageEntry& entry, CObjWithProp& object) -> std::unique_ptr<CPropPage> {
        if (entry.kind != PageKind::Option)
            return nullptr;
        return std::make_unique<CReshowingPage>(dynamic_cast<CRun*>(&object));
    }).SetPinned(true);
    CPropDialog& window = ShowObject(run);
    auto* page = dynamic_cast<CReshowingPage*>(window.GetPages().back());
    ASSERT_NE(page, nullptr);
    const CWndRef ref = page->GetRef();

    page->ShowAgain();
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_TRUE(page->m_bWentOn);
    EXPECT_FALSE(page->HasWindow());
    // The old page is still alive here, so the new one cannot have been given the same address and
    // comparing the pointers is meaningful. After the pump below it would not be.
    EXPECT_NE(window.GetPages().back(), page) << "the run shows on new pages";
    EXPECT_EQ(window.GetShownObject(), &run);
    host.PumpMessages();
    EXPECT_EQ(ref.Get(), nullptr) << "the old page goes once the message is over";
    EXPECT_EQ(window.GetShownObject(), &run);
}

TEST_F(PropDialog, PinnedTheWindowStaysOpenAndEmpty)
{
    CPagedRun& run = AddRun();
    CPropDialog& window = ShowObject(run);
    window.SetPinned(true);
    // The pin keeps the window open through both ways of closing: losing its object here and
    // CloseIfNotPinned below. Without an object the tabs are hidden.
    CPropDialog::Notify(&run, CPropDialog::kMsgGone);
    host.PumpMessages();
    ASSERT_EQ(CPropDialog::Get(), &window);
    EXPECT_EQ(window.GetShownObject(), nullptr);
    EXPECT_FALSE(window.GetTabCtrl().IsWindowVisible());
    CPropDialog::CloseIfNotPinned();
    EXPECT_EQ(CPropDialog::Get(), &window);
}

TEST_F(PropDialog, APostedShowWaitsForTheCurrentMessage)
{
    CPagedRun& run = AddRun();
    CPropDialog& window = Open();
    // The return value 1 only says that a window took the message; the run appears when the
    // messages are pumped.
    EXPECT_EQ(CPropDialog::Notify(&run, CPropDialog::kMsgPostShow), 1);
    EXPECT_EQ(window.GetShownObject(), nullptr);
    host.PumpMessages();
    EXPECT_EQ(window.GetShownObject(), &run);
}

TEST_F(PropDialog, TheTabOfTheLastCaptionIsChosenAgain)
{
    CPagedRun& first = AddRun();
    CPagedRun& second = AddRun();
    OpenWithStandIns(SizedStandIn);
    CPropDialog& window = ShowObject(first);
    ASSERT_TRUE(CHeadlessUser::SelectTab(window.GetTabCtrl(), 3));
    EXPECT_EQ(window.GetCurrentIndex(), 3);
    // Both runs list the same captions, so the tab chosen on the first, index 3, is found again on
    // the second.
    CPropDialog::Notify(&second, CPropDialog::kMsgShow);
    EXPECT_EQ(window.GetShownObject(), &second);
    EXPECT_EQ(window.GetCurrentIndex(), 3);

    // An object without a tab of that caption opens on its first.
    CThing thing({L"Elsewhere", 50});
    CPropDialog::Notify(&thing, CPropDialog::kMsgShow);
    EXPECT_EQ(window.GetCurrentIndex(), 0);
    // The thing lives on this test's stack while the window lasts until the fixture is destroyed,
    // so it must be taken out of the window first.
    CPropDialog::Notify(&thing, CPropDialog::kMsgGone);
}

TEST_F(PropDialog, ATallerRunPageGrowsTheWindowAndTheNextObjectRestoresIt)
{
    CPropDialog& window = OpenWithStandIns(SizedStandIn);
    const int initial = Height(window);
    // The heights are measured against this area rather than fixed numbers: a page of exactly this
    // height fits, and one 40 pixels taller makes both the window and its page area 40 pixels
    // taller.
    const int area = window.InitialPageArea().Height();

    auto fits = std::make_unique<CBareRun>(doc.get(), SizedPage{L"Fits", area});
    auto taller = std::make_unique<CBareRun>(doc.get(), SizedPage{L"Taller", area + 40});
    CThing element({L"Element", area + 40});

    // The messages are not pumped between these shows; the window is unpinned and would close once
    // the next object had taken the place of the shown one.
    CPropDialog::Notify(fits.get(), CPropDialog::kMsgShow);
    EXPECT_EQ(Height(window), initial);
    CPropDialog::Notify(taller.get(), CPropDialog::kMsgShow);
    EXPECT_EQ(Height(window), initial + 40);
    EXPECT_EQ(window.PageArea().Height(), area + 40);
    // The element is as tall as the second run, yet the window returns to its first height: only a
    // run's page makes it grow.
    CPropDialog::Notify(&element, CPropDialog::kMsgShow);
    EXPECT_EQ(Height(window), initial);
    CPropDialog::Notify(&element, CPropDialog::kMsgGone);
}

TEST_F(PropDialog, ARunOfAnUninstalledCatalogueShowsNoTabs)
{
    // JVA is not among the ranges the fixture installs, so the catalogue is unknown and the status
    // below becomes 0.
    CPagedRun& run = AddRun(L"JVA");
    // As when the run was read from a file: the run keeps whether its
    // catalogue is known.
    run.m_nCatalogStatus = run.RunsKnownCatalog();
    ASSERT_EQ(run.m_nCatalogStatus, 0);
    CPropDialog& window = ShowObject(run);
    EXPECT_EQ(window.GetShownObject(), &run);
    EXPECT_FALSE(window.GetTabCtrl().IsWindowVisible());
    // The pages are still made, so there is a current page to ask, but it stays hidden like the
    // tabs.
    EXPECT_FALSE(window.GetCurrentPage()->IsWindowVisible());
    // A tab click changes nothing while the tabs are hidden.
    EXPECT_EQ(window.SelectPage(0), 0);
}

TEST_F(PropDialog, ThePinTogglesOnItsSquareOnly)
{
    CPropDialog& window = Open();
    ASSERT_FALSE(window.IsPinned());
    CHeadlessUser::LeftClick(window, CPoint(27, 10));
    EXPECT_FALSE(window.IsPinned());
    CHeadlessUser::LeftClick(window, CPoint(26, 23));
    EXPECT_TRUE(window.IsPinned());
    // The setting is written when the pin is toggled, while the window is still open.
    EXPECT_EQ(app.GetSetting(L"Dialog Property", L"StayVisible", L""), L"True");
}

TEST_F(PropDialog, LosingActivationCommitsAndClosesUnlessAModalDialogIsUp)
{
    CPagedRun& run = AddRun();
    CPropDialog& window = ShowObject(run);
    ASSERT_TRUE(window.SelectPage(0));
    CPropPage& page = *window.GetCurrentPage();
    ASSERT_TRUE(CHeadlessUser::TypeDlgItem(page, CRunNamePage::kName, L"Feeder"));

    // While the page is in modal mode, losing activation neither stores the typed name nor closes
    // the window.
    page.m_nMode = CPropPage::kModalMode;
    Deactivate(window);
    host.PumpMessages();
    ASSERT_EQ(CPropDialog::Get(), &window);
    EXPECT_NE(RunProp(run, L"Name"), L"Feeder");

    page.m_nMode = 0;
    Deactivate(window);
    // The commit happens during the deactivation itself, before any pumping; the closing follows
    // when the messages are handled.
    EXPECT_EQ(RunProp(run, L"Name"), L"Feeder");
    host.PumpMessages();
    EXPECT_EQ(CPropDialog::Get(), nullptr);
}

TEST_F(PropDialog, ClosingKeepsThePlaceAndReopeningTakesIt)
{
    app.WriteSetting(L"Dialog Property", L"Left", L"5000");
    CPropDialog& window = Open();
    CRect rect;
    window.GetWindowRect(&rect);
    const CSize screen = host.GetScreenSize();
    // A saved edge beyond the screen wraps around to the remainder instead of leaving the window
    // out of sight.
    EXPECT_EQ(rect.left, 5000 % screen.cx);
    // Only the place changes, the size stays. 300 and 200 lie within the screen, so they come back
    // unwrapped when the window is reopened below.
    window.MoveWindow(CRect(300, 200, 300 + rect.Width(), 200 + rect.Height()));
    CPropDialog::CloseIfNotPinned();
    EXPECT_EQ(CPropDialog::Get(), nullptr);
    EXPECT_EQ(app.GetSetting(L"Dialog Property", L"Left", L""), L"300");
    EXPECT_EQ(app.GetSetting(L"Dialog Property", L"Top", L""), L"200");
    EXPECT_EQ(app.GetSetting(L"Dialog Property", L"StayVisible", L""), L"False");
    Open().GetWindowRect(&rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(300, 200));
}

TEST_F(PropDialog, NavigatingKeepsAnUnpinnedWindowOpen)
{
    CPagedRun& first = AddRun();
    CPagedRun& second = AddRun();
    CPropDialog& window = ShowObject(first);
    // Next goes by the order in the document, so the test first makes sure that the second run
    // directly follows the first.
    ASSERT_EQ(doc->GetRun(doc->FindRun(&first) + 1), &second);
    // Another object replaces the shown one here, which would close an unpinned window at the next
    // pump; the navigation command keeps it open without setting the pin.
    window.SendMessage(WM_COMMAND, CPropDialog::kNext);
    host.PumpMessages();
    ASSERT_EQ(CPropDialog::Get(), &window);
    EXPECT_EQ(window.GetShownObject(), &second);
    EXPECT_FALSE(window.IsPinned());
    EXPECT_EQ(doc->GetCurrentRun(), &second);
}

TEST_F(PropDialog, APageWithoutATemplateKeepsItsTabAndNothingBreaks)
{
    CPagedRun& run = AddRun();
    // A dialog id that names no template.
    run.AddPage({PageKind::Option});
    // The id given to the page has no dialog behind it, so its window cannot be made; the other
    // entries get their ordinary pages.
    OpenWithStandIns([&run](const CPageEntry& entry, CObjWithProp&) -> std::unique_ptr<CPropPage> {
        if (entry.kind != PageKind::Option)
            return nullptr;
        return std::make_unique<CElementPage>(L"CMissingPage", 29999, &run);
    });
    CPropDialog& window = ShowObject(run);
    ASSERT_EQ(window.GetTabCtrl().GetItemCount(), 7);
    EXPECT_FALSE(window.GetPages()[6]->HasWindow());
    // Selecting the tab succeeds although the page has no window. The steps below leave it and
    // return, and then deactivate with it as the current page, so hiding, showing and committing
    // all have to cope with a missing window.
    EXPECT_EQ(window.SelectPage(6), 1);
    EXPECT_EQ(window.SelectPage(1), 1);
    ASSERT_TRUE(window.SelectPage(6));
    Deactivate(window);
    host.PumpMessages();
    EXPECT_EQ(CPropDialog::Get(), nullptr);
}

} // namespace
