// The menu bar by the keyboard in the design mode, with the design view
// holding the focus as it does after a click in it: Alt and a menu's letter
// opens that menu, F10 opens the bar's first one.

#include "ui/support/DesignFlowWindowFixture.h"

namespace qlm::test {
namespace {

class MenuKeys : public DesignFlowWindow {
protected:
    // Counts the menus the frame opens from now on.
    void CountMenus()
    {
        Frame()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenu() && !event.IsPopup())
                ++opened;
        });
    }
    int opened = 0;
};

TEST_F(MenuKeys, AltWithALetterAndF10OpenTheMenusFromTheDesignView)
{
    CPavinView* view = nullptr;
    CPavinDoc* doc = NewDesign(view);
    ASSERT_NE(doc, nullptr);
    Command(CPavinView::ID_MODE_SELECT);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_NO_FATAL_FAILURE(Click(*view, CPoint(client.Width() / 3, client.Height() / 3)));
    ASSERT_TRUE(PumpUntil([&] { return CWxWindowPeer::WindowOf(view)->HasFocus(); }, 3s)) << "the view has the focus";
    CountMenus();

    struct Case {
        int key;
        int modifiers;
        const char* what;
    };
    for (const Case& c : {Case{'F', wxMOD_ALT, "Alt+F"}, Case{WXK_F10, wxMOD_NONE, "F10"}}) {
        const int before = opened;
        Key(c.key, c.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return opened > before; }, 3s)) << c.what << " opens a menu";
        Screenshot(std::string("menu-by-key-") + c.what + ".png");
        Key(WXK_ESCAPE);
        Key(WXK_ESCAPE);
        Pump(200ms);
    }
}

} // namespace
} // namespace qlm::test
