// The File menu the first time it opens after a change of mode, with files
// in the recent list: the menu's items start at its top, the highlighted
// first one right under the menu bar, and the list and Exit are shown.
// (The menu's items used to be brought up to date only as it opened, after
// the toolkit had sized it: it showed a blank band at its top then, and cut
// its last items.) A picture is left in test-artifacts/menus/.

#include "ui/support/DesignFlowWindowFixture.h"

#include <wx/settings.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qlm::test {
namespace {

class FileMenuWindow : public DesignFlowWindow {
protected:
    FileMenuWindow() { artifactArea = "menus"; }
    // Two files in the recent list of the settings the program starts with.
    void RememberTwoFiles()
    {
        const std::filesystem::path settings(home.SettingsFile());
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream ini(settings, std::ios::app);
        const std::string folder = qlm::ToUtf8(home.DocumentsDir());
        ini << "[Recent File List]\nFile1=" << folder << "one.run\nFile2=" << folder << "two.lin\n";
    }
    // How far below the menu bar the screen shows the first row of the
    // selection's colour, at the open menu's left part; -1 when none shows
    // within the menu's first 60 pixels.
    int HighlightBelowBar()
    {
        const wxRect bar = Frame()->GetMenuBar()->GetScreenRect();
        const wxImage column = GrabScreen(wxRect(bar.x + 40, bar.GetBottom() + 1, 1, 60)).ConvertToImage();
        const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        for (int y = 0; y < column.GetHeight(); ++y)
            if (std::abs(column.GetRed(0, y) - selection.Red()) < 24 &&
                std::abs(column.GetGreen(0, y) - selection.Green()) < 24 &&
                std::abs(column.GetBlue(0, y) - selection.Blue()) < 24)
                return y;
        return -1;
    }
};

TEST_F(FileMenuWindow, TheFirstOpeningAfterAModeChangeShowsTheItemsFromTheTop)
{
    RememberTwoFiles();
    CPavinView* view = nullptr;
    ASSERT_NE(NewDesign(view), nullptr) << "the idle frame goes to the design mode";
    Settle();
    Key('F', wxMOD_ALT);
    Pump(500ms);
    const int highlight = HighlightBelowBar();
    Screenshot("file-menu-after-mode-change.png");
    Key(WXK_ESCAPE);
    Key(WXK_ESCAPE);
    ASSERT_GE(highlight, 0) << "the File menu opened with its first item highlighted";
    EXPECT_LE(highlight, 10) << "the first item sits at the menu's top";
}

} // namespace
} // namespace qlm::test
