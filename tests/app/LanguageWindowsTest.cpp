// The language object's font and menu texts applied to windows and menus:
// which items keep a text in which slot, and which windows take the font.
#include "app/LanguageWindows.h"
#include "services/CLanguageUi.h"
#include "services/LanguageCharSet.h"
#include "services/LanguageTestHost.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CStatic.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessWindow.h"

#include <gtest/gtest.h>

namespace {

// The fake finder gives each language its own face name, so a test can tell from the name which
// language's font was chosen.
CLanguageUi MakeUi(int systemCodePage)
{
    return CLanguageUi(systemCodePage, std::make_unique<CFakeFontFinder>(std::map<std::string, std::wstring>{
                                           {"en", L"Western Sans"}, {"ru", L"Cyrillic Sans"}}));
}

// File (New, separator, recent files, Exit) and Help (About).
CMenu MenuWithTwoPopups()
{
    auto file = std::make_unique<CMenu>();
    file->CreatePopupMenu();
    file->AppendMenu(MF_STRING, 57600, L"&New");
    file->AppendMenu(MF_SEPARATOR);
    file->AppendMenu(MF_STRING | MF_GRAYED, 57616, L"Recent File");
    file->AppendMenu(MF_STRING, 57665, L"E&xit");
    auto help = std::make_unique<CMenu>();
    help->CreatePopupMenu();
    // The check mark and the tab with its shortcut are there to show that both survive the change.
    help->AppendMenu(MF_STRING | MF_CHECKED, 32967, L"&Index\tF1");
    CMenu bar;
    bar.CreateMenu();
    // The bar takes over the popup, so the local pointer is empty afterwards.
    bar.AppendPopup(std::move(file), L"&File");
    bar.AppendPopup(std::move(help), L"&Help");
    return bar;
}

TEST(LanguageMenus, AnActiveLanguageKeepsTheItemTextsFromTheLastItemOn)
{
    CLanguageUi ui = MakeUi(1252);
    // Russian does not fit the system's code page 1252, which makes the language active and its
    // texts worth keeping.
    ASSERT_TRUE(ui.CreateCharsetFont(LanguageCharSet::Russian, true));
    CMenu bar = MenuWithTwoPopups();
    EXPECT_TRUE(MakeMenuOwnerDrawn(&bar, false, ui));
    // Help, its item, File, then File's items from Exit back to New.
    const std::wstring expected[] = {L"&Help", L"&Index\tF1", L"&File", L"E&xit", L"&New"};
    // The bar is walked from its last popup to its first, taking each title and then its items
    // from the bottom up. The separator and the recent file are passed over, so seven entries fill
    // five slots.
    for (std::size_t slot = 0; slot < std::size(expected); ++slot)
        EXPECT_EQ(ui.m_strMenuTexts[slot], expected[slot]) << slot;
    EXPECT_EQ(bar.Items()[1].data, 0u);
    // An item inside a popup holds its slot number with 0x10000 added: the Help item in slot 1
    // gives 0x10001, and Exit in slot 3 gives 0x10003. The Help title above, in slot 0, holds
    // plain 0.
    EXPECT_EQ(bar.GetSubMenu(1)->Items()[0].data, 0x10000u | 1);
    EXPECT_EQ(bar.GetSubMenu(0)->Items()[3].data, 0x10000u | 3);
    EXPECT_EQ(bar.GetSubMenu(0)->Items()[2].data, 0u) << "the recent-file entry keeps no slot";
    // The items stay what they were: the toolkit draws them.
    EXPECT_EQ(bar.GetSubMenu(0)->GetMenuString(57665, MF_BYCOMMAND), L"E&xit");
    EXPECT_NE(bar.GetSubMenu(1)->GetMenuState(32967, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // The second range starts at slot 100 and leaves the first alone.
    CMenu context = MenuWithTwoPopups();
    MakeMenuOwnerDrawn(&context, true, ui);
    EXPECT_EQ(ui.m_strMenuTexts[100], L"&Help");
    EXPECT_EQ(ui.m_strMenuTexts[0], L"&Help");
    std::wstring text;
    // The order is the same as in the first range, so New, the fifth text, lies in slot 104. The
    // item's data alone is enough to find its text again.
    EXPECT_EQ(ui.GetMenuItemText(text, context.GetSubMenu(0)->Items()[0].data), 0x10000);
    EXPECT_EQ(text, L"&New");
}

TEST(LanguageMenus, AnInactiveLanguageLeavesMenusAlone)
{
    CLanguageUi ui = MakeUi(1252);
    // Code page 1252 covers this character set, so no language drawing is needed. The call below
    // still answers true, although it changes nothing.
    ASSERT_TRUE(ui.CreateCharsetFont(LanguageCharSet::Ansi, true));
    CMenu bar = MenuWithTwoPopups();
    EXPECT_TRUE(MakeMenuOwnerDrawn(&bar, false, ui));
    EXPECT_EQ(ui.m_strMenuTexts[0], L"");
    EXPECT_EQ(bar.GetSubMenu(0)->Items()[0].data, 0u);
}

TEST(LanguageWindows, AnActiveLanguageGivesItsFontToTheWindowAndItsChildren)
{
    CHeadlessHost host;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, L"QLMTestWindow", L"Ввод данных", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CStatic label;
    ASSERT_TRUE(label.Create(L"Имя", WS_CHILD | WS_VISIBLE, CRect(5, 5, 100, 20), &window, 1001));
    CStatic inner;
    // A child of the label and not of the window, so the font has to travel down more than one
    // level.
    ASSERT_TRUE(inner.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &label, 1002));
    // Reads the font from the headless window behind the object, which shows what the window
    // itself was given.
    auto fontOf = [](const CWnd& wnd) { return static_cast<CHeadlessWindow*>(wnd.GetPeer())->GetFont(); };

    CLanguageUi inactive = MakeUi(1252);
    inactive.CreateCharsetFont(LanguageCharSet::Ansi, true);
    std::wstring caption = L"before";
    // The inactive case comes first, while the windows have no font yet and any change would show.
    // The caption must keep its old text as well.
    EXPECT_TRUE(ApplyLanguageFont(&window, &caption, false, inactive));
    EXPECT_FALSE(fontOf(window));
    EXPECT_EQ(caption, L"before");

    CLanguageUi ui = MakeUi(1252);
    ASSERT_TRUE(ui.CreateCharsetFont(LanguageCharSet::Russian, true));
    EXPECT_TRUE(ApplyLanguageFont(&window, &caption, false, ui));
    // The casts give the list one element type, as the three objects have two different classes.
    for (const CWnd* wnd : {static_cast<const CWnd*>(&window), static_cast<const CWnd*>(&label),
                            static_cast<const CWnd*>(&inner)}) {
        ASSERT_TRUE(fontOf(*wnd));
        EXPECT_EQ(fontOf(*wnd)->FaceName(), L"Cyrillic Sans");
        EXPECT_EQ(fontOf(*wnd)->lfCharSet, LanguageCharSet::Russian);
        // At 96 dots per inch, 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus
        // sign asks for character height rather than cell height.
        EXPECT_EQ(fontOf(*wnd)->lfHeight, -11) << "8 points";
        ASSERT_NE(wnd->GetFont(), nullptr);
    }
    // The caption is handed over; the window manager still shows the title.
    EXPECT_EQ(caption, L"Ввод данных");
    EXPECT_EQ(window.GetWindowText(), L"Ввод данных");
    // The language object also keeps a bold font, and 700 is the usual bold weight.
    EXPECT_EQ(CLanguageUi::MakeLogFont(ui.m_fontBold).lfWeight, 700);
}

} // namespace
