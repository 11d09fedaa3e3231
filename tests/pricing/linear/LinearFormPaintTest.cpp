// The linear form's own painting on the headless host's recording surfaces:
// the results grid's title outline closes after column 4 whatever columns
// follow, the row scroll bar is set up once and then left where the user
// put it, and the title banner is a white rounded band.

#include "platform/framework/CScrollBar.h"
#include "platform/headless/CHeadlessWindow.h"
#include "platform/headless/CHeadlessUser.h"
#include "LinearFormFixture.h"

#include <gtest/gtest.h>

namespace {

class LinearFormPaintTest : public LinearFormFixture {
protected:
    // A computed 100 m JTA line with as many tap-off units as the sample
    // has, shown in the results view.
    void ShowLine(int tapOffs)
    {
        CLinearLine line;
        line.m_strLabel = L"Feeder";
        line.m_nFamily = 0;
        line.m_nRange = kRangeJTA;
        line.m_nRating = 1600;
        line.m_nConductors = 13;
        line.m_nIP = 55;
        line.m_aSlots.fill(-1);
        line.m_aSlots[0] = 1;
        line.m_aSlots[1] = 1;
        line.m_aSlots[CLinearLine::kSlotLength] = 10000;
        for (int s = 0; s < tapOffs; ++s)
            line.m_aSlots[static_cast<std::size_t>(30 + s)] = 2;
        Model().AppendLine(line);
        ASSERT_TRUE(Form().ComputeLines(0));
        Form().BuildTree(true);
        ASSERT_TRUE(Form().SelectNode(0));
        Form().UpdateTabs();
        Form().SelectTab(2);
        ASSERT_EQ(Model().PanelState(), CLinearFormModel::kPanelResults);
    }
    const CRecordingBackend::Recording& Paint(int id)
    {
        CWnd* area = Form().GetDlgItem(id);
        auto* peer = dynamic_cast<CHeadlessWindow*>(area->GetPeer());
        if (peer->Recording())
            peer->Recording()->ClearRecording();
        area->Invalidate();
        host.PumpMessages();
        return peer->Recording()->Primitives();
    }
    // The right edge of the black title outline (FrameRect draws four fills).
    static int OutlineRight(const CRecordingBackend::Recording& drawn)
    {
        int right = -1;
        for (const CRecordedPrimitive& p : drawn)
            if (p.kind == CRecordedPrimitive::Kind::FillRect && p.Describe().find(L"#000000") != std::wstring::npos)
                right = std::max(right, static_cast<int>(p.rect.right));
        return right;
    }
    // The right edge of the widest fill of the titles' colour.
    static int TitleRowRight(const CRecordingBackend::Recording& drawn)
    {
        int right = -1;
        for (const CRecordedPrimitive& p : drawn)
            if (p.kind == CRecordedPrimitive::Kind::FillRect && p.Describe().find(L"#C0D6FC") != std::wstring::npos)
                right = std::max(right, static_cast<int>(p.rect.right));
        return right;
    }
};

TEST_F(LinearFormPaintTest, TheTitleOutlineClosesAfterColumnFour)
{
    ShowLine(1);
    const auto& drawn = Paint(CLinearDlg::IDC_RESULTS);
    ASSERT_GT(TitleRowRight(drawn), 0);
    EXPECT_EQ(OutlineRight(drawn), TitleRowRight(drawn)) << "columns 5 to 7 off: the outline is the whole title row";
    Form().ToggleColumn(5);
    Form().ToggleColumn(6);
    const auto& wider = Paint(CLinearDlg::IDC_RESULTS);
    EXPECT_LT(OutlineRight(wider), TitleRowRight(wider)) << "columns 5 and 6 stand outside the outline";
}

TEST_F(LinearFormPaintTest, TheRowScrollBarIsSetUpOnce)
{
    ShowLine(7);
    auto* bar = dynamic_cast<CScrollBar*>(Form().GetDlgItem(CLinearDlg::IDC_ROW_SCROLL));
    ASSERT_NE(bar, nullptr);
    Paint(CLinearDlg::IDC_RESULTS);
    ASSERT_TRUE(bar->IsWindowVisible()) << "more rows than the area shows";
    int low = 0;
    int high = 0;
    bar->GetScrollRange(&low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_GT(high, 1);
    ASSERT_TRUE(CHeadlessUser::Scroll(*bar, SB_LINEDOWN));
    EXPECT_EQ(bar->GetScrollPos(), 2);
    EXPECT_EQ(Form().ResultTop(), 2);
    Paint(CLinearDlg::IDC_RESULTS);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetScrollPos(), 2) << "a repaint leaves the bar where it was";
}

TEST_F(LinearFormPaintTest, TheTitleBannerIsAWhiteRoundedBand)
{
    ShowLine(1);
    CWnd* banner = Form().GetDlgItem(CLinearDlg::IDC_TITLE);
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsWindowVisible());
    const auto& drawn = Paint(CLinearDlg::IDC_TITLE);
    const auto round = std::find_if(drawn.begin(), drawn.end(),
                                    [](const CRecordedPrimitive& p) { return p.kind == CRecordedPrimitive::Kind::RoundRect; });
    ASSERT_NE(round, drawn.end());
    EXPECT_NE(round->Describe().find(L"brush=solid/#FFFFFF"), std::wstring::npos) << round->Describe();
    EXPECT_EQ(round->size.cy, round->rect.Height());
    EXPECT_EQ(round->size.cx, round->rect.Height() / 2);
    const bool text = std::any_of(drawn.begin(), drawn.end(), [&](const CRecordedPrimitive& p) {
        return p.kind == CRecordedPrimitive::Kind::Text && !p.text.empty();
    });
    EXPECT_EQ(text, !banner->GetWindowText().empty());
}

} // namespace
