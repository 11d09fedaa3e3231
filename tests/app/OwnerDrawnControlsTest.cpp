// The program's own-drawn controls on the headless host: the tree's clicks,
// boxes and pictures, the tab widths and tab drawing, and the list box's
// transparent pictures.
#include "app/COwnerListBox.h"
#include "app/COwnerTabCtrl.h"
#include "app/COwnerTreeCtrl.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CClientDC.h"
#include "platform/core/CPixelImage.h"
#include "platform/framework/SystemSettings.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "platform/headless/CHeadlessWindow.h"
#include "platform/headless/CRecordingDC.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = CRecordedPrimitive::Kind;

// The host is declared before the parent window, so it is built first and destroyed last; the
// windows made in the constructor and in the tests have it for their whole life.
struct OwnerDrawn : testing::Test {
    CHeadlessHost host;
    CWnd parent;

    OwnerDrawn() { parent.CreateEx(0, L"Window", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }

    // Paints the window through its message handler and returns what that one paint recorded. The
    // result refers to the window's own recording, so painting the same window again replaces what
    // the caller is looking at.
    static const CRecordingBackend::Recording& Painted(CWnd& wnd)
    {
        auto* peer = dynamic_cast<CHeadlessWindow*>(wnd.GetPeer());
        // A window may have no recording yet, so there may be nothing to clear. Without the
        // clearing, shapes of an earlier paint could satisfy a search.
        peer->Recording() ? peer->Recording()->ClearRecording() : void();
        wnd.SendMessage(WM_PAINT);
        return peer->Recording()->Primitives();
    }
    // The two points must match in this order and the polyline must have just these two, so a line
    // drawn from right to left or as part of a longer one is not found.
    static bool HasLine(const CRecordingBackend::Recording& drawn, CPoint from, CPoint to)
    {
        return std::any_of(drawn.begin(), drawn.end(), [&](const CRecordedPrimitive& p) {
            return p.kind == Kind::Polyline && p.points.size() == 2 && p.points[0] == from && p.points[1] == to;
        });
    }
    static bool HasRectangle(const CRecordingBackend::Recording& drawn, const CRect& rect)
    {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const CRecordedPrimitive& p) { return p.kind == Kind::Rectangle && p.rect == rect; });
    }
};

TEST_F(OwnerDrawn, ATreeWithoutButtonsOpensOnAPictureClickAndOnlySelectsOnTheText)
{
    COwnerTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 200, 200), &parent, 100));
    HTREEITEM node = tree.InsertItem(L"Family");
    tree.InsertItem(L"Line", node);
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(node, &text, true));

    // Five pixels right and four down from the corner of the text rectangle, so the click lands on
    // the label and not on the picture.
    CHeadlessUser::LeftClick(tree, CPoint(text.left + 5, text.top + 4));
    EXPECT_EQ(tree.GetSelectedItem(), node);
    EXPECT_FALSE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED) << "a text click only selects";

    // The picture's rectangle is derived from the text rectangle by the control's own function, so
    // the click follows its layout.
    const CRect picture = COwnerTreeCtrl::ImageRect(text);
    CHeadlessUser::LeftClick(tree, CPoint(picture.left + 3, picture.top + 4));
    EXPECT_TRUE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
    // The flag has to be down again once the click is over; if it stayed up it would still stand
    // at the next click.
    EXPECT_EQ(tree.m_bClickAsDoubleClick, 0);
    // The picture rectangle can be used again, because opening the node puts its child below it
    // and does not move the node itself.
    CHeadlessUser::LeftClick(tree, CPoint(picture.left + 3, picture.top + 4));
    EXPECT_FALSE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED) << "a second click closes it";

    // With expand buttons the picture is an ordinary place to click.
    tree.ModifyStyle(0, TVS_HASBUTTONS);
    // The second click left the node closed, so staying closed here shows that the click did not
    // open it.
    CHeadlessUser::LeftClick(tree, CPoint(picture.left + 3, picture.top + 4));
    EXPECT_FALSE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(OwnerDrawn, ATreeWithLinesAndButtonsBoxesItsNodesAndShowsTheirState)
{
    COwnerTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent,
                            100));
    HTREEITEM root = tree.InsertItem(L"Root");
    HTREEITEM closed = tree.InsertItem(L"Closed", root);
    tree.InsertItem(L"Inside", closed);
    HTREEITEM open = tree.InsertItem(L"Open", root);
    tree.InsertItem(L"Shown", open);
    HTREEITEM leaf = tree.InsertItem(L"Leaf", root);
    // The root must be open for its children to have rectangles. Of the two inner nodes just one
    // is opened, which gives one node of each state to compare.
    tree.Expand(root, TVE_EXPAND);
    tree.Expand(open, TVE_EXPAND);

    // Without pictures of their own the items show 0 when closed and 1 when open. A leaf shows 0
    // while the tree has buttons and 2 when it has none.
    EXPECT_EQ(tree.ShownImage(closed, false), 0);
    EXPECT_EQ(tree.ShownImage(open, false), 1);
    EXPECT_EQ(tree.ShownImage(leaf, false), 0) << "a leaf of a tree with buttons";
    tree.ModifyStyle(TVS_HASBUTTONS, 0);
    EXPECT_EQ(tree.ShownImage(leaf, false), 2);
    // 5 is the ordinary picture and 6 the one for the selected state; the second argument of
    // ShownImage asks for the latter.
    tree.SetItemImage(leaf, 5, 6);
    EXPECT_EQ(tree.ShownImage(leaf, true), 6) << "pictures beyond 1 are the item's own";
    // The buttons were taken away for the leaf checks above and must be back before painting,
    // since the boxes are what is searched for below.
    tree.ModifyStyle(0, TVS_HASBUTTONS);

    // The boxes are drawn, with the last child, at the end of its line.
    CRect closedText;
    CRect openText;
    ASSERT_TRUE(tree.GetItemRect(closed, &closedText, true));
    ASSERT_TRUE(tree.GetItemRect(open, &openText, true));
    // The centre of the box lies 12 pixels plus one indent left of the text. With a text at 60 and
    // an indent of 19 that is 60 - 19 - 1 + 8 - 19 = 29. Both nodes are children of the root, so
    // one x serves for both.
    const int x = closedText.left - 19 - 1 + 8 - tree.GetIndent();
    const int closedY = (closedText.top + closedText.bottom) / 2;
    const int openY = (openText.top + openText.bottom) / 2;
    const auto& drawn = Painted(tree);
    // The rectangle reaches from 4 before the centre to 5 after it. The right and bottom edges are
    // exclusive, so the box is 9 pixels wide and high with the centre in its middle.
    EXPECT_TRUE(HasRectangle(drawn, CRect(x - 4, closedY - 4, x + 5, closedY + 5)));
    EXPECT_TRUE(HasRectangle(drawn, CRect(x - 4, openY - 4, x + 5, openY + 5)));
    // The stroke runs from 2 before the centre to 3 after it; as a GDI line leaves out its end
    // point, it covers 5 pixels centred on x.
    EXPECT_TRUE(HasLine(drawn, {x - 2, closedY}, {x + 3, closedY})) << "minus";
    EXPECT_TRUE(HasLine(drawn, {x, closedY - 2}, {x, closedY + 3})) << "the closed node's plus";
    EXPECT_TRUE(HasLine(drawn, {x - 2, openY}, {x + 3, openY}));
    EXPECT_FALSE(HasLine(drawn, {x, openY - 2}, {x, openY + 3})) << "the open node has a minus only";
}

TEST_F(OwnerDrawn, TabsOfShortLabelsAreFifteenBlanksAndSixteenPixelsWide)
{
    COwnerTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 101));
    tabs.InsertItem(0, L"A");
    tabs.InsertItem(1, L"Short");
    CRect before;
    // Taken before the widths are fitted, to compare the height afterwards.
    tabs.GetItemRect(0, &before);
    // The recording device gives every character of a font one width.
    const int blank = CClientDC(&tabs).GetTextExtent(L" ").cx;
    ASSERT_GT(blank, 0);
    // The five letters of the longest label are fewer than 15, so the minimum of 15 blanks
    // decides. With a blank of 8 pixels the tab is 15 * 8 + 16 = 136 wide.
    EXPECT_EQ(tabs.FitTabWidths(), 15 * blank + 16);
    CRect tab;
    tabs.GetItemRect(1, &tab);
    EXPECT_EQ(tab.Width(), 15 * blank + 16);
    EXPECT_EQ(tab.Height(), before.Height()) << "the height stays";
    // This label has 27 characters and passes the minimum, so its own length decides: with a blank
    // of 8 pixels, 27 * 8 + 16 = 232.
    tabs.InsertItem(2, L"A label longer than fifteen");
    EXPECT_EQ(tabs.FitTabWidths(), 27 * blank + 16);
}

TEST_F(OwnerDrawn, TabsAreDrawnByStateInTheBodyBrush)
{
    COwnerTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 101));
    tabs.InsertItem(0, L"First");
    tabs.InsertItem(1, L"Second");
    CBrush body;
    body.CreateSolidBrush(RGB(200, 220, 240));
    tabs.m_pBodyBrush = &body;
    // The highlighted state is what turns the label of the second tab grey in the checks below.
    tabs.SetItemState(1, TCIS_HIGHLIGHTED, TCIS_HIGHLIGHTED);

    CRecordingDC dc;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_TAB;
    item.pDC = &dc;
    item.rcItem = CRect(10, 0, 90, 20);
    item.itemID = 0;
    tabs.DrawItem(&item);
    item.itemID = 1;
    tabs.DrawItem(&item);
    const auto& drawn = dc.Primitives();
    // Both tabs get the same item rectangle, 0 to 20. Its bottom comes out at 23 for both, its top
    // at 3 for one and at 1 for the other. The search only shows that both shapes were drawn, not
    // which tab has which.
    ASSERT_TRUE(HasRectangle(drawn, CRect(10, 3, 90, 23)));
    ASSERT_TRUE(HasRectangle(drawn, CRect(10, 1, 90, 23)));
    const auto texts = std::count_if(drawn.begin(), drawn.end(), [](const CRecordedPrimitive& p) {
        return p.kind == Kind::Text;
    });
    // One label for each of the two DrawItem calls.
    EXPECT_EQ(texts, 2);
    for (const CRecordedPrimitive& p : drawn) {
        if (p.kind == Kind::Text) {
            EXPECT_EQ(p.state.textColour,
                      p.text == L"Second" ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT));
        }
    }

    // The first erase with a body brush makes the owner-drawn style and the
    // page area's field.
    tabs.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
    // The control was created without this style, so the erase must have added it.
    EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
    EXPECT_TRUE(tabs.m_wndBody.HasWindow());
    EXPECT_FALSE(tabs.m_wndStrip.HasWindow()) << "no strip brush";
    // The field over the page area gets the very brush that was set on the control, not a copy, so
    // it is painted in the same colour as the tabs.
    EXPECT_EQ(tabs.OnCtlColor(&tabs.m_wndBody), &body);
}

TEST_F(OwnerDrawn, ASelectedPictureWithAWhiteGroundShowsTheHighlightAroundIt)
{
    // A picture of 6 x 4: white, with a red pixel and a dark blue one.
    CPixelImage image(6, 4, RGB(255, 255, 255));
    image.SetPixel(2, 1, RGB(255, 0, 0));
    image.SetPixel(3, 2, RGB(0, 0, 128));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The highlight stands for a selected item and white for an ordinary one. White inverted is 0,
    // so the same formula then leaves the pixels as they are.
    for (COLORREF ground : {highlight, RGB(255, 255, 255)}) {
        const CPixelImage shown = COwnerListBox::CombineWithBackground(image, ground, RGB(255, 255, 255));
        EXPECT_EQ(shown.GetPixel(0, 0), ground) << "the picture's white";
        // Other pixels: the pixel OR the inverted ground; on white unchanged.
        const COLORREF inverted = ~ground & 0xFFFFFF;
        // With a ground of 0x800000 the inverted ground is 0x7FFFFF. The red pixel 0x0000FF then
        // becomes 0x7FFFFF and the dark blue one 0x800000 becomes 0xFFFFFF.
        EXPECT_EQ(shown.GetPixel(2, 1), (RGB(255, 0, 0) | inverted) & 0xFFFFFF);
        EXPECT_EQ(shown.GetPixel(3, 2), (RGB(0, 0, 128) | inverted) & 0xFFFFFF);
    }
    EXPECT_EQ(COwnerListBox::CombineWithBackground(image, RGB(255, 255, 255), RGB(255, 255, 255)), image);

    // A selected item: filled with the highlight, the picture at its corner,
    // and the context's colours back afterwards.
    CBitmap picture;
    ASSERT_TRUE(picture.CreateFromImage(image));
    CBitmap* pictures[] = {&picture};
    COwnerListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &parent, 102));
    list.AddString(L"");
    // The control takes a bare pointer without a length. The array has one entry for the one item
    // in the list and is declared before the list, so it outlives it.
    list.m_ppBitmaps = pictures;
    CRecordingDC dc;
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_LISTBOX;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_SELECTED | ODS_FOCUS;
    item.pDC = &dc;
    item.rcItem = CRect(0, 20, 60, 40);
    list.DrawItem(&item);
    const auto& drawn = dc.Primitives();
    // Exactly three steps, and their order matters: the fill has to come before the picture or it
    // would cover it, and the focus frame goes on top.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, Kind::FillRect);
    EXPECT_EQ(drawn[0].rect, item.rcItem);
    EXPECT_EQ(drawn[0].state.bkColour, highlight);
    EXPECT_EQ(drawn[1].kind, Kind::Blit);
    // The picture keeps its size of 6 x 4 at the top left corner of the item, from 0, 20 to 6, 24,
    // and is not stretched to the item's 60 x 20.
    EXPECT_EQ(drawn[1].rect, CRect(0, 20, 6, 24));
    EXPECT_EQ(drawn[2].kind, Kind::FocusRect);
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    // Item numbers below 0 and beyond the list draw no picture.
    item.itemID = -1;
    // The recording adds up over the calls, so a count that is still 3 means that this call drew
    // nothing at all, not even the fill or the focus frame.
    list.DrawItem(&item);
    EXPECT_EQ(dc.Primitives().size(), 3u);
}

TEST_F(OwnerDrawn, TheItemHeightIsMeasuredOnceForTheWholeProcess)
{
    // The height is shared by the whole process, so a list box measured in an earlier test could
    // have fixed it already.
    COwnerListBox::ResetItemHeight();
    CBitmap tall;
    ASSERT_TRUE(tall.CreateFromImage(CPixelImage(20, 40)));
    CBitmap* pictures[] = {&tall};
    COwnerListBox first;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &parent, 103));
    first.m_ppBitmaps = pictures;
    MEASUREITEMSTRUCT measure;
    first.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 40u) << "the picture is higher than the font";
    COwnerListBox second;
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, CRect(0, 0, 100, 100), &parent, 104));
    MEASUREITEMSTRUCT again;
    // This list box has no pictures, so 40 can only be the height kept from the first one.
    second.MeasureItem(&again);
    EXPECT_EQ(again.itemHeight, 40u);
    // Drops the 40 again, so that later tests in the same process measure for themselves.
    COwnerListBox::ResetItemHeight();
}

} // namespace
