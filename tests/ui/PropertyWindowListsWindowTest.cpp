// The property window's drop-down lists under a window manager, used as a
// user does: a click opens the run's range list, and the window stays open
// while the list is down; a key chooses from the open list; the keyboard
// moves a list (Down) and opens it (Alt+Down), and Escape closes it, without
// the window closing.

#include "platform/wx/CWxOwnPopups.h"
#include "ui/support/DesignFlowWindowFixture.h"

namespace qlm::test {
namespace {

class PropertyWindowLists : public DesignFlowWindow {
protected:
    // The run's catalogue page in the property window, shown by the Edit
    // menu's Run properties.
    CRunCatalogPage* CataloguePage()
    {
        Command(CPavinView::ID_RUN_PROPERTIES);
        CRunCatalogPage* page = nullptr;
        PumpUntil([&] {
            CPropDialog* window = CPropDialog::Get();
            page = window ? dynamic_cast<CRunCatalogPage*>(window->GetCurrentPage()) : nullptr;
            return page && page->IsWindowVisible();
        });
        return page;
    }
    static wxWindow* Top() { return CPropDialog::Get() ? CWxWindowPeer::WindowOf(CPropDialog::Get()) : nullptr; }
    static bool ListOpen() { return Top() && CWxOwnPopups::IsListOpen(*Top()); }
    // Whether the window stays open for a while (the loss of activation
    // closes it one posted message later).
    bool StaysOpen()
    {
        return !PumpUntil([] { return CPropDialog::Get() == nullptr; }, 800ms);
    }
};

TEST_F(PropertyWindowLists, AListOpensAndIsChosenFromWithoutTheWindowClosing)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartRun(*doc, *view, CSize(0, 120))); // the run's properties need its start
    CRunCatalogPage* page = CataloguePage();
    ASSERT_NE(page, nullptr) << "Run properties shows the catalogue page";
    Pump(500ms); // the window manager has given the window the focus
    CWnd& ranges = *page->GetDlgItem(CRunCatalogPage::kCatalog);

    // A click opens the range list; the window stays.
    ASSERT_NO_FATAL_FAILURE(Click(ranges, CPoint(20, 10)));
    EXPECT_TRUE(PumpUntil(ListOpen, 3s)) << "the click opened the list";
    EXPECT_TRUE(StaysOpen()) << "an open list of the window is not leaving it";
    Screenshot("property-range-list-open.png");
    // A range chosen from the open list by the keyboard.
    Key(WXK_DOWN);
    Key(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return doc->GetCurrentRun() && !doc->GetCurrentRun()->GetCatalog().empty(); }))
        << "the range chosen in the list is the run's";
    EXPECT_FALSE(ListOpen());
    ASSERT_TRUE(StaysOpen());

    // The rating list, by the keyboard: Down moves it, Alt+Down opens it.
    ASSERT_TRUE(PumpUntil([&] {
        CPropDialog* window = CPropDialog::Get();
        page = window ? dynamic_cast<CRunCatalogPage*>(window->GetCurrentPage()) : nullptr;
        return page && page->IsWindowVisible() && page->GetDlgItem(CRunCatalogPage::kRating)->IsWindowVisible();
    })) << "the window shows the new run's catalogue page";
    CWnd& ratings = *page->GetDlgItem(CRunCatalogPage::kRating);
    ASSERT_NO_FATAL_FAILURE(Click(ratings, CPoint(20, 10)));
    EXPECT_TRUE(PumpUntil(ListOpen, 3s)) << "the click opened the rating list";
    Screenshot("property-rating-list-open.png");
    Key(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return !ListOpen(); }, 3s)) << "Escape closed it";
    ASSERT_TRUE(StaysOpen());
    const std::wstring before = page->GetDlgItemText(CRunCatalogPage::kRating);
    const std::wstring* ratingBefore = doc->GetCurrentRun()->GetProp(L"Calibre");
    const std::wstring calibre = ratingBefore ? *ratingBefore : std::wstring();
    Key(WXK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return page->GetDlgItemText(CRunCatalogPage::kRating) != before; }, 3s))
        << "Down moves the list to the next rating";
    EXPECT_TRUE(PumpUntil([&] {
        const std::wstring* now = doc->GetCurrentRun()->GetProp(L"Calibre");
        return now && *now != calibre;
    }, 3s)) << "and the run takes it";
    Key(WXK_DOWN, wxMOD_ALT);
    EXPECT_TRUE(PumpUntil(ListOpen, 3s)) << "Alt+Down opened the list";
    EXPECT_TRUE(StaysOpen());
    Key(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return !ListOpen(); }, 3s)) << "Escape closed the list";
    EXPECT_TRUE(StaysOpen()) << "and the window is still there";
}

} // namespace
} // namespace qlm::test
