// The lighting range guide on its own and from the reference form: the
// range of the focused button, disabled ranges, the column texts, the
// arrows' shape and shading, and the new lighting lines the form starts
// from the guide and from the calculation.

#include "pricing/reference/CLightingGuideDlg.h"

#include "RefWndFixture.h"
#include "services/CLanguageMapping.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CLightingCalcDlg.h"
#include "pricing/reference/CRefDlg.h"

#include <gtest/gtest.h>

namespace {

// The base fixture supplies app, host and Reference(). Loading the mapping in the constructor body
// puts it after the base has built app and before a test opens its first dialog.
class LightingGuideDlgTest : public qlm::test::RefWndFixture {
protected:
    LightingGuideDlgTest() { CLanguageMapping(app).Load(L"044"); }
};

} // namespace

TEST_F(LightingGuideDlgTest, EnterChoosesTheFocusedRange)
{
    struct Case {
        const char* name;
        std::array<bool, 3> enable;
        int focused;    // the button with the focus when the guide opens
        int pressed;    // 0: Enter on the focused one
        int choice;
    };
    // Enable flags and choice numbers do not share an order. The choices are JDP 0, JBA 1 and JBB
    // 2, yet the last case clears the flag at index 2 and expects JBA to be refused. A choice of
    // -1 means nothing was chosen and goes with IDCANCEL.
    const Case cases[] = {
        {"all offered: JDP first", {true, true, true}, CLightingGuideDlg::IDC_JDP, 0, 0},
        {"JDP not offered: JBB first", {false, true, true}, CLightingGuideDlg::IDC_JBB, 0, 2},
        {"JBA pressed", {true, true, true}, CLightingGuideDlg::IDC_JDP, CLightingGuideDlg::IDC_JBA, 1},
        {"a disabled range cannot be chosen", {true, true, false}, CLightingGuideDlg::IDC_JDP,
         CLightingGuideDlg::IDC_JBA, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLightingGuideDlg dialog;
        dialog.m_bEnable = c.enable;
        // The script is registered first because DoModal returns only once the dialog has ended;
        // the checks inside run while the guide is open.
        host.OnNextModal([&](CDialog& d) {
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(c.focused));
            EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowVisible());
            EXPECT_EQ(d.GetDlgItemText(1509).substr(0, 1), L"\n") << "a one-line text sits a line lower";
            if (c.pressed == 0)
                CHeadlessUser::PressKey(*CWnd::GetFocus(), VK_RETURN);
            else
                CHeadlessUser::ClickDlgItem(d, c.pressed);
            // A click on a disabled button leaves the guide open, so the script has to end it or
            // DoModal would not return. Ending with IDCANCEL keeps the expected choice at -1.
            if (!d.IsEnded())
                d.EndDialog(IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(result, c.choice >= 0 ? IDOK : IDCANCEL);
        EXPECT_EQ(dialog.m_nChoice, c.choice);
    }
}

TEST_F(LightingGuideDlgTest, TheArrowIsAShaftAndAHeadShadedTowardsWhite)
{
    const COLORREF green = RGB(135, 228, 191);
    // The outline follows from w, h and a: the shaft runs from x = 4 to 24 - 4 = 20, the head
    // starts at y = 60 - 4 = 56 and its tip is at (24 / 2, 60).
    const CGuideArrow arrow = CGuideArrow::Make(25, 61, green); // w 24, h 60, a 4
    const std::vector<CPoint> outline = {{4, 0}, {20, 0}, {20, 56}, {24, 56}, {12, 60}, {0, 56}, {4, 56}};
    ASSERT_EQ(arrow.outline.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(arrow.outline[i].x, outline[i].x) << i;
        EXPECT_EQ(arrow.outline[i].y, outline[i].y) << i;
    }
    // One entry per pixel column, both ends included: 20 - 4 + 1 = 17, so index i stands for x = 4
    // + i.
    ASSERT_EQ(arrow.shading.size(), 17u); // x 4 to 20
    EXPECT_EQ(arrow.shading.front().x, 4);
    EXPECT_EQ(arrow.shading.front().bottom, 57); // 56 + 4 / 3
    EXPECT_EQ(arrow.shading.front().colour, green);
    EXPECT_EQ(arrow.shading[8].bottom, 60);      // x 12: 56 + 12 / 3
    EXPECT_EQ(arrow.shading[12].colour, RGB(255, 255, 255)); // x 16, three quarters
    // The colour climbs from green to white over 12 columns, in integer arithmetic. Ten steps in,
    // that gives 135 + 100 = 235, 228 + 22 = 250 and 191 + 53 = 244. The remaining four columns
    // fall back to green.
    EXPECT_EQ(arrow.shading[10].colour, RGB(135 + 120 * 10 / 12, 228 + 27 * 10 / 12, 191 + 64 * 10 / 12)); // x 14
    EXPECT_EQ(arrow.shading.back().bottom, 57);  // x 20: 56 + (23 - 20) / 3
    EXPECT_EQ(arrow.shading.back().colour, green);
}

TEST_F(LightingGuideDlgTest, TheGuidesRangeStartsANewLightingLine)
{
    CRefWnd& wnd = Reference();
    CRefDlg& form = wnd.Form();
    ASSERT_TRUE(form.FamilyNodeExists(CRefFormModel::kLightingFamily));
    // The handler is bound to the guide's dialog id and must be in place before the form opens the
    // guide.
    host.OnModal(CLightingGuideDlg::IDD, [](CDialog& d) { CHeadlessUser::ClickDlgItem(d, CLightingGuideDlg::IDC_JBB); });
    form.OpenLightingGuide();
    EXPECT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    EXPECT_EQ(form.GetSelectedNode(), CRefFormModel::NewLineNode(CRefFormModel::kLightingFamily, kRefKindJBB));
}

TEST_F(LightingGuideDlgTest, TheCalculationPresetsTheNewLine)
{
    CRefWnd& wnd = Reference();
    CRefDlg& form = wnd.Form();
    host.OnModal(CLightingCalcDlg::IDD, [this](CDialog& dialog) {
        auto& d = dynamic_cast<CLightingCalcDlg&>(dialog);
        // The same 20 m x 10 m x 4 m room with reflectances 70/50/10 that LightingCalcTest works
        // by hand, so its 6 runs of 10 are expected below.
        for (auto [id, text] : std::initializer_list<std::pair<int, const wchar_t*>>{
                 {1532, L"20"}, {1164, L"10"}, {1494, L"4"}, {1539, L"70"}, {1545, L"50"}, {1546, L"10"}})
            CHeadlessUser::TypeDlgItem(d, id, text);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT);
        CHeadlessUser::SelectItem(*d.GetDlgItem(1547), 0);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT);
        // Id 1164 took the 10 on the first page; after two steps it takes the 500, so the order of
        // typing and Next matters.
        CHeadlessUser::TypeDlgItem(d, 1164, L"500");
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT);
        CHeadlessUser::ClickDlgItem(d, CLightingCalcDlg::IDC_NEXT);
        // This guide is reached through the calculation dialog, not through a modal handler, so
        // the click and the message pump both happen inside this script.
        CHeadlessUser::ClickDlgItem(*d.Guide(), CLightingGuideDlg::IDC_JBA);
        host.PumpMessages();
    });
    form.OpenLightingCalc();
    ASSERT_EQ(form.Model().PanelState(), CRefFormModel::kPanelLinePage);
    EXPECT_EQ(form.GetSelectedNode(), CRefFormModel::NewLineNode(CRefFormModel::kLightingFamily, kRefKindJBA));
    // The luminaires are 20 m / 10 = 2 m apart, and the run length is 20000 - 1000 = 19000 mm,
    // shown in metres.
    EXPECT_EQ(form.GetDlgItemText(CRefDlg::IDC_LENGTH), L"19"); // 19000 mm
    EXPECT_EQ(form.GetDlgItemText(CRefDlg::IDC_NUMBER), L"10");
    EXPECT_EQ(form.CurLine().m_nCount, 6);
    // The same code that LightingTextTest expects for JBLUM158: 6 with bit 16 set.
    EXPECT_EQ(form.Model().m_config.m_nSectionSlots[13], 6 | (1 << 16));
    EXPECT_EQ(form.CurLine().m_nVariant, 3);
}
