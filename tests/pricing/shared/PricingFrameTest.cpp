// What both pricing windows share, on the headless host: the Options
// command shows the sheet with the pages of the window's kind of pricing,
// and the Project information command edits the project's properties,
// which the spreadsheet values file then carries.

#include "pricing/reference/RefWndFixture.h"

#include "app/CProjectInfoDlg.h"
#include "platform/base/Utf16.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CPropertySheet.h"
#include "pricing/linear/CLinearWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

enum class Kind { Linear, Reference };

// A kind of window with the number of pages its options sheet must have.
struct Case {
    const char* name;
    Kind kind;
    int optionPages;
};

const Case kCases[] = {
    {"linear", Kind::Linear, 4},
    {"reference", Kind::Reference, 5},
};

class PricingFrameTest : public qlm::test::RefWndFixture {
protected:
    // Makes a window of the given kind. The base fixture supplies the reference window; for the
    // linear one the main frame is built here first. The checks are EXPECT because the fatal
    // ASSERT forms need a function that returns void.
    CPricingFrame& Window(Kind kind)
    {
        if (kind == Kind::Reference)
            return Reference();
        auto made = std::make_unique<qlm::test::CChoosingFrame>();
        // The plain pointer is taken before the frame's ownership is moved away two lines below,
        // where made becomes empty.
        frame = made.get();
        EXPECT_TRUE(frame->LoadFrame(CMainFrame::IDR_MAINFRAME));
        frame->OwnSelf(std::move(made));
        app.m_pMainWnd = frame;
        frame->EnterIdleMode();
        EXPECT_TRUE(frame->CreateLinearWnd(nullptr));
        // The frame holds the window under a more general type, and the cast also proves that it
        // is a linear window.
        auto* wnd = dynamic_cast<CLinearWnd*>(frame->m_pLinearWnd);
        EXPECT_NE(wnd, nullptr);
        return *wnd;
    }
    // Sends a command update for the id through the window, as a menu would before it is shown,
    // and returns the state the handler left.
    static bool Enabled(CPricingFrame& wnd, UINT id)
    {
        CCmdUI ui(id);
        ui.DoUpdate(&wnd, true);
        return ui.m_bEnabled;
    }
    // The values file of a spreadsheet export of the whole project.
    std::wstring ExportValues(CPricingFrame& wnd)
    {
        const std::wstring path = dir.File(L"values.txt");
        // The export is called on the concrete window types, so the kind is found by cast. The
        // pointer cast gives null for another type, whereas the reference cast in the else branch
        // throws.
        if (auto* linear = dynamic_cast<CLinearWnd*>(&wnd))
            EXPECT_TRUE(linear->WriteExportData(path, false));
        else
            EXPECT_TRUE(dynamic_cast<CRefWnd&>(wnd).WriteExportData(path, false));
        // Binary mode keeps the bytes as they are, since a translation of line ends would break up
        // the two-byte characters.
        std::ifstream in(dir.Path() / "values.txt", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return qlm::DecodeUtf16LE(bytes);
    }
};

TEST_F(PricingFrameTest, TheOptionsCommandShowsTheSheetWithThePagesOfTheKindOfPricing)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CPricingFrame& wnd = Window(c.kind);
        EXPECT_TRUE(Enabled(wnd, CPricingFrame::ID_OPTIONS));
        int pages = 0;
        // Must be set before the command is sent: the sheet is modal, so SendMessage returns only
        // after this handler has closed it. pages is captured by reference to bring the count out.
        host.OnNextModal([&](CDialog& dialog) {
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            pages = sheet.GetPageCount();
            sheet.SendMessage(WM_COMMAND, IDOK);
        });
        // The name is stored and then loaded into the application, so that OK has a known value to
        // write back. It has to survive the way through the pages.
        app.WriteSetting(L"User", L"Name", L"Ann");
        app.CAppSettings::Read();
        wnd.SendMessage(WM_COMMAND, CPricingFrame::ID_OPTIONS);
        EXPECT_EQ(pages, c.optionPages);
        EXPECT_EQ(app.GetSetting(L"User", L"Name", L""), L"Ann") << "OK writes the pages back";
        ASSERT_TRUE(wnd.CanClose());
    }
}

TEST_F(PricingFrameTest, ProjectInformationEditsThePropertiesThatTheSpreadsheetExportCarries)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CPricingFrame& wnd = Window(c.kind);
        EXPECT_TRUE(Enabled(wnd, CPricingFrame::ID_PROJECT_INFO));
        // The later checks of the modified flag mean something only if the project starts
        // unmodified.
        ASSERT_FALSE(wnd.IsModified());

        // Cancel keeps the properties and the project unchanged.
        host.OnNextModal([](CDialog& dialog) {
            dialog.SetDlgItemText(CProjectInfoDlg::IDC_NAME, L"Not kept");
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
        });
        wnd.SendMessage(WM_COMMAND, CPricingFrame::ID_PROJECT_INFO);
        // Null means that the property does not exist at all, not that it is empty, so Cancel has
        // not even created it.
        EXPECT_EQ(wnd.Props().GetProp(L"Name"), nullptr);
        EXPECT_FALSE(wnd.IsModified());

        host.OnNextModal([](CDialog& dialog) {
            dialog.SetDlgItemText(CProjectInfoDlg::IDC_NAME, L"Hall B");
            dialog.SetDlgItemText(CProjectInfoDlg::IDC_CLIENT, L"Nord Logistics");
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        wnd.SendMessage(WM_COMMAND, CPricingFrame::ID_PROJECT_INFO);
        // Stops here if the property is missing, because the next line dereferences it.
        ASSERT_NE(wnd.Props().GetProp(L"Name"), nullptr);
        EXPECT_EQ(*wnd.Props().GetProp(L"Name"), L"Hall B");
        EXPECT_TRUE(wnd.IsModified());
        const std::wstring values = ExportValues(wnd);
        EXPECT_NE(values.find(L"Hall B"), std::wstring::npos);
        EXPECT_NE(values.find(L"Nord Logistics"), std::wstring::npos);

        // The edit has left the project modified. The flag is cleared before the window is asked
        // whether it can close, and the next kind then starts with a window of its own.
        wnd.SetModified(false);
        ASSERT_TRUE(wnd.CanClose());
    }
}

} // namespace
