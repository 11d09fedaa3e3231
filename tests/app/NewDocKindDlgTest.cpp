// The choice of the kind of new work (dialog 248) on the headless host: the
// kinds allowed decide which buttons show, how the dialog closes up around
// them, and whether it shows at all.
#include "app/CNewDocKindDlg.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/CWinApp.h"
#include "platform/headless/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Seen {
    std::vector<int> buttons; // the visible buttons, left to right
    std::vector<int> pictures;
    CRect client;
    std::vector<CRect> rects; // of the visible buttons
};

Seen ObserveKinds(CDialog& dialog)
{
    Seen seen;
    std::vector<std::pair<int, int>> shown;
    for (int id : {CNewDocKindDlg::IDC_LINEAR, CNewDocKindDlg::IDC_REFERENCE, CNewDocKindDlg::IDC_DESIGN}) {
        CWnd* button = dialog.GetDlgItem(id);
        if (!button->IsWindowVisible())
            continue;
        CRect rect;
        button->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        shown.push_back({rect.left, id});
        seen.rects.push_back(rect);
    }
    std::sort(shown.begin(), shown.end());
    std::sort(seen.rects.begin(), seen.rects.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    for (const auto& [x, id] : shown)
        seen.buttons.push_back(id);
    for (int id : {CNewDocKindDlg::IDC_LINEAR_PICTURE, CNewDocKindDlg::IDC_REFERENCE_PICTURE,
                   CNewDocKindDlg::IDC_DESIGN_PICTURE})
        if (dialog.GetDlgItem(id)->IsWindowVisible())
            seen.pictures.push_back(id);
    dialog.GetClientRect(&seen.client);
    return seen;
}

struct NewDocKindDlgTest : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Quillmar"};

    // Runs the dialog with the kinds allowed; when it shows, its state is
    // kept and the last visible button is pressed.
    int Run(bool linear, bool reference, bool design, std::optional<Seen>& seen)
    {
        host.OnNextModal([&seen](CDialog& dialog) {
            seen = ObserveKinds(dialog);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(seen->buttons.back(), BN_CLICKED));
        });
        CNewDocKindDlg dialog;
        dialog.m_bLinear = linear;
        dialog.m_bRef = reference;
        dialog.m_bDesign = design;
        return dialog.DoModal();
    }
};

TEST_F(NewDocKindDlgTest, OneKindAloneEndsAtOnceWithoutShowing)
{
    struct Case {
        bool linear, reference, design;
        int result;
    };
    const Case cases[] = {
        {false, false, true, CNewDocKindDlg::kDesign},    {false, false, false, CNewDocKindDlg::kDesign},
        {false, true, false, CNewDocKindDlg::kReference}, {true, false, false, CNewDocKindDlg::kLinear},
    };
    for (const Case& c : cases) {
        std::optional<Seen> seen;
        EXPECT_EQ(Run(c.linear, c.reference, c.design, seen), c.result);
        EXPECT_FALSE(seen) << "shown with " << c.linear << c.reference << c.design;
    }
    EXPECT_TRUE(host.Modals().empty());
}

TEST_F(NewDocKindDlgTest, TheDialogClosesUpAroundTheKindsAllowed)
{
    using D = CNewDocKindDlg;
    std::optional<Seen> all;
    EXPECT_EQ(Run(true, true, true, all), D::kDesign);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->buttons, (std::vector<int>{D::IDC_LINEAR, D::IDC_REFERENCE, D::IDC_DESIGN}));
    ASSERT_EQ(all->rects.size(), 3u);

    // The dialog narrows by the distance between the hidden button and the
    // one that takes its place (in the full layout), or, without design, to
    // a right margin as wide as the left one.
    struct Case {
        bool linear, reference, design;
        std::vector<int> buttons, pictures;
        int result;
        int from, to; // the buttons of the full layout whose distance is dropped
    };
    const Case cases[] = {
        {true, false, true, {D::IDC_LINEAR, D::IDC_DESIGN}, {D::IDC_LINEAR_PICTURE, D::IDC_DESIGN_PICTURE}, D::kDesign,
         1, 2},
        {false, true, true, {D::IDC_REFERENCE, D::IDC_DESIGN}, {D::IDC_REFERENCE_PICTURE, D::IDC_DESIGN_PICTURE},
         D::kDesign, 0, 1},
        {true, true, false, {D::IDC_LINEAR, D::IDC_REFERENCE}, {D::IDC_LINEAR_PICTURE, D::IDC_REFERENCE_PICTURE},
         D::kReference, -1, -1},
    };
    for (const Case& c : cases) {
        std::optional<Seen> seen;
        EXPECT_EQ(Run(c.linear, c.reference, c.design, seen), c.result);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->buttons, c.buttons);
        EXPECT_EQ(seen->pictures, c.pictures);
        // Two buttons in the places of the first two.
        EXPECT_EQ(seen->rects[0], all->rects[0]);
        EXPECT_EQ(seen->rects[1], all->rects[1]);
        if (c.from >= 0)
            EXPECT_EQ(seen->client.Width(),
                      all->client.Width() - (all->rects[static_cast<std::size_t>(c.to)].left -
                                             all->rects[static_cast<std::size_t>(c.from)].left));
        else
            EXPECT_EQ(seen->client.right - seen->rects[1].right, seen->rects[0].left);
    }
}

TEST_F(NewDocKindDlgTest, ButtonsAndPicturesComeFromTheResources)
{
    host.OnNextModal([](CDialog& dialog) {
        EXPECT_EQ(dynamic_cast<CStatic*>(dialog.GetDlgItem(CNewDocKindDlg::IDC_LINEAR_PICTURE))->GetBitmap(), 251u);
        EXPECT_EQ(dynamic_cast<CStatic*>(dialog.GetDlgItem(CNewDocKindDlg::IDC_REFERENCE_PICTURE))->GetBitmap(),
                  31002u);
        EXPECT_EQ(dynamic_cast<CStatic*>(dialog.GetDlgItem(CNewDocKindDlg::IDC_DESIGN_PICTURE))->GetBitmap(), 30998u);
        const std::wstring text = dialog.GetDlgItemText(CNewDocKindDlg::IDC_DESIGN);
        EXPECT_EQ(text.front(), L'\n');
        EXPECT_EQ(text.back(), L'\n');
        EXPECT_NE(text.find(L"MSG_30151"), std::wstring::npos) << "string 30151 between two line feeds";
    });
    CNewDocKindDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "closing it chooses nothing";
}

} // namespace
