// The Options sheet's nine pages from their templates on the wx host, the
// language list with its flags, and the three owner-drawn controls in a
// dialog of their own, painted by the program.
//
// Pictures are left in the build folder under test-artifacts/options/:
// language-page.png (the language list's face with its flag),
// colours-page.png, the drawing, labels and designation pages and
// owner-drawn-controls.png, each drawn from the window
// itself.

#include "services/CLanguageMapping.h"
#include "app/COptionPages.h"
#include "app/COwnerListBox.h"
#include "app/COwnerTabCtrl.h"
#include "app/COwnerTreeCtrl.h"
#include "app/CQuillmarApp.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CImageList.h"
#include "platform/core/CPixelImage.h"
#include "platform/framework/CPropertySheet.h"
#include "platform/framework/SystemSettings.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxWindowPeer.h"
#include "support/TempDir.h"
#include "support/TemplateItems.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

namespace {

using qlm::test::TemplateItem;

// Builds the path without touching the disk; Screenshot creates the folder before it saves.
std::filesystem::path Artifact(const char* name)
{
    return std::filesystem::path(qlm::test::BinaryDir()) / "test-artifacts" / "options" / name;
}

// Runs the event loop for the whole of the given time and has no early way out, so the time is a
// fixed cost of the test. The 10 ms sleep between rounds keeps the loop from taking a full
// processor while it waits.
void Pump(std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The window as the toolkit draws it, children included, whatever lies over
// it on the screen: window tests share one display, so a screen capture can
// show another test's window, or what the screen held a moment before.
wxImage Screenshot(wxWindow* window, const std::filesystem::path& path)
{
    using DrawFunction = void (*)(void* widget, void* cairo);
    // The GTK function is looked up by name among the libraries already loaded in the process. The
    // lookup happens once, as the pointer is static. If the symbol is not found, draw is null, the
    // drawing step is skipped and the picture stays white.
    static const auto draw = reinterpret_cast<DrawFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    std::filesystem::create_directories(path.parent_path());
    window->Refresh();
    window->Update();
    // Layout and paint work still in the queue gets 300 ms to finish before the widget is drawn.
    Pump(std::chrono::milliseconds(300));
    // The picture has the size of the client area, so a pixel position in it is a client
    // coordinate. Callers must take the client origin off a screen position before they read a
    // pixel.
    wxBitmap shot(window->GetClientSize());
    {
        // The memory DC lives in its own block so that the bitmap is released from it before it is
        // saved and converted below.
        wxMemoryDC memory(shot);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        if (draw)
            draw(window->GetHandle(), memory.GetImpl()->GetCairoContext());
    }
    shot.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
    return shot.ConvertToImage();
}

// The names for pages 4, 5 and 6 of the sheet, in that order; the page loop reads them with the
// page number less 4. A name added here needs the loop's range widened with it.
constexpr const char* kCheckBoxPages[] = {"drawing-page.png", "labels-page.png", "designation-page.png"};
// Compared for exact equality with a pixel of the colours page, so the colour must not turn up at
// the same spot on the language page.
constexpr COLORREF kSpecialColour = RGB(40, 150, 90);

// Members are destroyed in the reverse of their order here: the program goes first, then its
// temporary folder, then the toolkit host that both tests' windows depend on.
struct OptionPagesUi : testing::Test {
    CWxHost host;
    qlm::test::TempDir dir;
    CQuillmarApp app;

    OptionPagesUi()
    {
        // Image handlers are kept in one list for the process, so the PNG handler is added only
        // when an earlier test has not done it. wxImage owns the handler once it is added.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // The settings file lies in the temporary folder, so WriteSetting below leaves no trace
        // outside the test.
        app.SetPath(dir.File(L"QLM.INI"));
        app.m_strPartnumDir = dir.Folder(); // without an article table: no price-list names
        // The English texts, as the program shows them: the pages' placeholders
        // are wider than their texts, and GTK lays out no check box whose
        // label is wider than the box.
        std::filesystem::copy_file(qlm::test::ShareDir() + "/DBF/QLM_044.TXT", dir.Path() / "QLM_044.TXT");
        app.m_strDbfDir = dir.Folder();
        // Database error reports are dropped here.
        app.m_code4.SetHandler([](const qlm::CDbfErrorReport&) {});
        app.m_strMyDocuments = L"/home/user/Quillmar Projects/";
        app.m_strLanguageId = L"044";
        app.WriteSetting(L"Language", L"ID", L"044");
        CLanguageMapping(app).Load(L"044");
        // A sample colour the language page does not show anywhere.
        app.m_clrElement[CAppSettings::Special] = kSpecialColour;
        // The test expects five entries in the language list and the selection at 0, which is the
        // place of the current language, 044, in this array. Adding or reordering entries changes
        // both numbers.
        app.m_arrLanguages = {{L"044--0", L"English"}, {L"033--0", L"Fran\u00e7ais"}, {L"049--0", L"Deutsch"},
                              {L"081--128", L"\u65e5\u672c\u8a9e"}, {L"999--0", L"Esperanto"}};
        app.m_arrDevices = {{L"8", L"Special element"}, {L"1", L"Straight length"}, {L"32", L"Joint"},
                            {L"64", L"System joint"},   {L"7", L"Pass-through"},     {L"0", L"End cap"},
                            {L"99", L"Unknown element"}};
    }
};

// Nearly all the work happens in the handler given to OnNextModal, which runs while ShowIn holds
// the sheet open. It stores pictures, titles and the sample's position in locals of the test, and
// the pixel checks follow after the sheet has closed.
TEST_F(OptionPagesUi, ThePagesShowFromTheirTemplatesAndTheLanguagesWithTheirFlags)
{
    COptionPages pages(app, true, false);
    CPropertySheet sheet(L"Options");
    sheet.m_dwFlags |= PSH_NOAPPLYNOW;
    std::vector<bool> shown;
    std::vector<std::wstring> titles;
    wxImage language;
    wxImage colours;
    CPoint sample;
    // Must be registered before ShowIn, because ShowIn returns only when the sheet has ended.
    host.OnNextModal([&](CDialog& dialog) {
        EXPECT_EQ(sheet.GetPageCount(), 9);
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // The page is made active before its window is asked for, and the short pump lets it
            // appear before IsShownOnScreen is read.
            EXPECT_TRUE(sheet.SetActivePage(i));
            Pump(std::chrono::milliseconds(30));
            wxWindow* page = CWxWindowPeer::WindowOf(sheet.GetPage(i));
            shown.push_back(page && page->IsShownOnScreen());
            titles.push_back(sheet.GetPage(i)->GetCaption());
            // The pages whose check boxes need the language file's texts.
            if (i >= 4 && i <= 6)
                Screenshot(CWxWindowPeer::WindowOf(&dialog), Artifact(kCheckBoxPages[i - 4]));
        }
        // The loop above ended on the last page, so the language page has to be chosen again
        // before its list is read and its picture taken.
        sheet.SetActivePage(&pages.m_pageLangue);
        auto* combo = dynamic_cast<CComboBox*>(pages.m_pageLangue.GetDlgItem(CPageLangue::IDC_LANGUAGES));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetCount(), 5);
        EXPECT_EQ(combo->GetCurSel(), 0);
        wxWindow* window = CWxWindowPeer::WindowOf(&dialog);
        language = Screenshot(window, Artifact("language-page.png"));

        sheet.SetActivePage(&pages.m_pageColors);
        Pump(std::chrono::milliseconds(100));
        // A window laid over the sheet does not reach the picture.
        wxFrame cover(nullptr, wxID_ANY, L"Cover", window->GetScreenPosition(), window->GetSize(),
                      wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE);
        // Red differs from the sample colour, so a picture that took in the covering window would
        // fail the pixel check after the sheet closes.
        cover.SetBackgroundColour(*wxRED);
        cover.Show();
        colours = Screenshot(window, Artifact("colours-page.png"));
        cover.Hide();
        // First the page's own value is checked, then, from the picture, what was really painted.
        EXPECT_EQ(pages.m_pageColors.m_clrSample1, kSpecialColour);
        wxWindow* field = CWxWindowPeer::WindowOf(pages.m_pageColors.GetDlgItem(CPageColors::IDC_SAMPLE1));
        ASSERT_NE(field, nullptr);
        const wxRect area = field->GetScreenRect();
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0)); // past the window manager's frame
        // The centre of the sample field, turned from screen to client coordinates. With the field
        // at (400, 300), 60 by 20 in size, and the client origin at (100, 80), the point is (400 +
        // 30 - 100, 300 + 10 - 80) = (330, 230).
        sample = CPoint(area.x + area.width / 2 - origin.x, area.y + area.height / 2 - origin.y);
        // Closes the sheet as its Cancel button would, which is why ShowIn is expected to return
        // IDCANCEL.
        sheet.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(pages.ShowIn(sheet), IDCANCEL);
    // Compares length and values together: a page that was skipped fails this as surely as one
    // that was hidden.
    EXPECT_EQ(shown, std::vector<bool>(9, true));
    for (const std::wstring& title : titles)
        EXPECT_FALSE(title.empty() || title.starts_with(L"MSG_")) << "a page title from the language file";
    // Both images stay invalid if the handler left early, so they are checked before a pixel is
    // read.
    ASSERT_TRUE(language.IsOk());
    ASSERT_TRUE(colours.IsOk());
    const auto at = [](const wxImage& image, CPoint point) {
        return RGB(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y));
    };
    EXPECT_EQ(at(colours, sample), kSpecialColour) << "the colours page's sample, not the page before";
    // The same point on the language page must have another colour; otherwise the match above
    // could come from a page that was never repainted.
    EXPECT_NE(at(language, sample), kSpecialColour);
}

// The dialog is built from a specification in memory, and its OnInitDialog ties the three controls
// to the template's windows and fills them. The handler then checks them in two ways: a picture of
// the whole dialog for the tab strip, and a direct DrawItem call into a memory bitmap for the list
// box.
TEST_F(OptionPagesUi, TheOwnerDrawnControlsPaintThemselvesInADialog)
{
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    spec.rect = CRect(0, 0, 300, 160);
    spec.caption = L"Owner-drawn controls";
    // The numbers 1001 to 1003 are the link to OnInitDialog, which attaches the tree, the tabs and
    // the list by them.
    spec.items = {
        TemplateItem(L"SysTreeView32", 1001, TVS_HASLINES | TVS_HASBUTTONS, CRect(8, 8, 108, 150)),
        TemplateItem(L"SysTabControl32", 1002, TCS_OWNERDRAWFIXED, CRect(116, 8, 292, 80)),
        TemplateItem(L"ListBox", 1003, LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL, CRect(116, 88, 200, 150)),
        TemplateItem(L"Button", IDOK, BS_DEFPUSHBUTTON, CRect(236, 134, 292, 150), L"OK"),
    };
    // The brushes, the image list and the bitmaps are members because the controls are given
    // pointers to them; they must live as long as the dialog paints.
    struct Dialog : CDialog {
        COwnerTreeCtrl tree;
        COwnerTabCtrl tabs;
        COwnerListBox list;
        CImageList images;
        CBrush body;
        CBrush strip;
        CBitmap pictures[2];
        CBitmap* pointers[2] = {&pictures[0], &pictures[1]};
        bool OnInitDialog() override
        {
            CDialog::OnInitDialog();
            // The C++ objects have no window until they are attached here, so this comes before
            // the calls that insert items.
            SubclassDlgItem(1001, &tree);
            SubclassDlgItem(1002, &tabs);
            SubclassDlgItem(1003, &list);
            // Pictures: closed node (yellow), open node (orange), leaf (green).
            CPixelImage strip3(48, 16, RGB(255, 255, 255));
            const COLORREF colours[] = {RGB(230, 200, 0), RGB(240, 130, 0), RGB(0, 160, 60)};
            // Each picture fills one 16-pixel cell of the strip and leaves a white margin. For the
            // second, i = 1, columns 2 to 13 become 18 to 29 of the strip.
            for (int i = 0; i < 3; ++i)
                for (int y = 3; y < 13; ++y)
                    for (int x = 2; x < 14; ++x)
                        strip3.SetPixel(i * 16 + x, y, colours[i]);
            // With cells 16 wide, the 48-pixel strip added next gives three images, numbered 0 to
            // 2.
            images.Create(16, 16);
            images.Add(strip3);
            tree.SetImageList(&images);
            HTREEITEM root = tree.InsertItem(L"Busways");
            HTREEITEM closed = tree.InsertItem(L"Closed", root);
            tree.InsertItem(L"Inside", closed);
            HTREEITEM open = tree.InsertItem(L"Open", root);
            tree.InsertItem(L"Shown", open);
            tree.InsertItem(L"Leaf", root);
            // Expanded only now that the children exist, as a node without children has nothing to
            // expand. "Closed" has a child too but is left shut, so the picture shows a closed
            // node, an open one and a leaf.
            tree.Expand(root, TVE_EXPAND);
            tree.Expand(open, TVE_EXPAND);
            tree.SelectItem(open);

            body.CreateSolidBrush(RGB(255, 250, 220));
            strip.CreateSolidBrush(RGB(200, 220, 255));
            tabs.m_pBodyBrush = &body;
            // This brush's colour, RGB(200, 220, 255), is the one read back from the picture
            // beside the tabs.
            tabs.m_pStripBrush = &strip;
            tabs.InsertItem(0, L"Lines");
            tabs.InsertItem(1, L"Totals");
            // Called after both labels are in, since the widths are fitted to the tabs that exist.
            tabs.FitTabWidths();
            tabs.Invalidate();

            // Two white pictures of 40 by 24 with a coloured block over columns 8 to 31 and rows 6
            // to 17, red for item 0 and blue for item 1. The pixel checks at the end of the test
            // rely on these bounds.
            for (int i = 0; i < 2; ++i) {
                CPixelImage picture(40, 24, RGB(255, 255, 255));
                for (int y = 6; y < 18; ++y)
                    for (int x = 8; x < 32; ++x)
                        picture.SetPixel(x, y, i == 0 ? RGB(200, 0, 0) : RGB(0, 0, 200));
                pictures[i].CreateFromImage(picture);
            }
            list.m_ppBitmaps = pointers;
            list.AddString(L"");
            list.AddString(L"");
            list.SetCurSel(0);
            return true;
        }
    } dialog;
    dialog.InitModalIndirect(spec);
    wxImage shot;
    CPoint strip;
    CPixelImage drawn;
    host.OnNextModal([&](CDialog& d) {
        // Gives the dialog time for its first paint, which the check of m_wndBody below depends
        // on.
        Pump(std::chrono::milliseconds(500));
        wxWindow* window = CWxWindowPeer::WindowOf(&d);
        shot = Screenshot(window, Artifact("owner-drawn-controls.png"));
        const wxRect tabs = CWxWindowPeer::WindowOf(&dialog.tabs)->GetScreenRect();
        const wxPoint origin = window->ClientToScreen(wxPoint(0, 0)); // past the window manager's frame
        // A point 4 pixels in from the right and top edges of the tab control. The two short tabs
        // start at the left, so this spot shows the bare strip.
        strip = CPoint(tabs.GetRight() - 4 - origin.x, tabs.y + 4 - origin.y);
        EXPECT_TRUE(dialog.tabs.GetStyle() & TCS_OWNERDRAWFIXED);
        EXPECT_TRUE(dialog.tabs.m_wndBody.HasWindow()) << "the bar's first paint made the page area";
        EXPECT_EQ(dialog.list.GetCurSel(), 0);
        // The list box's picture drawn by the toolkit's own drawing: a selected
        // item shows the highlight around the picture, and the picture's other
        // pixels OR the inverted highlight.
        CDC memory;
        EXPECT_TRUE(memory.AttachBackend(CWxDrawingBackend::CreateMemory()));
        CBitmap target;
        EXPECT_TRUE(target.CreateCompatibleBitmap(&memory, 50, 30));
        CBitmap* old = memory.SelectObject(&target);
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_LISTBOX;
        // Item 0 is the one with the red block, the colour used in the last check.
        item.itemID = 0;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_SELECTED;
        item.pDC = &memory;
        // Larger than the 40 by 24 picture on purpose, so that part of the item lies beyond it.
        item.rcItem = CRect(0, 0, 50, 30);
        dialog.list.DrawItem(&item);
        // The bitmap is taken out of the DC before its pixels are read.
        memory.SelectObject(old);
        drawn = target.GetImage();
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(RGB(shot.GetRed(strip.x, strip.y), shot.GetGreen(strip.x, strip.y), shot.GetBlue(strip.x, strip.y)),
              RGB(200, 220, 255))
        << "the strip beside the tabs, painted by the program";

    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The point (2, 2) lies in the picture's white margin, (45, 27) outside its 40 by 24 pixels,
    // and (16, 10) inside the red block.
    EXPECT_EQ(drawn.GetPixel(2, 2), highlight) << "the picture's white ground";
    EXPECT_EQ(drawn.GetPixel(45, 27), highlight) << "the item beyond the picture";
    // The masks clear the top byte, which the inversion sets and a colour does not use. With a
    // highlight of RGB(240, 100, 50), or 0x3264F0, the inverse is 0xCD9B0F, and OR with red
    // 0x0000C8 gives 0xCD9BCF.
    EXPECT_EQ(drawn.GetPixel(16, 10), (RGB(200, 0, 0) | (~highlight & 0xFFFFFF)) & 0xFFFFFF);
}

} // namespace
