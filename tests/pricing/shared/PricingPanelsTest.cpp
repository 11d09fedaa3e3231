// The panels of the pricing forms on the headless host: the name entry of a
// new line, the label panel over a form's results area, the hint and its
// "do not show again", and the etched rules of section titles.

#include "document/CSettingsAccess.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/shared/CHintPanel.h"
#include "pricing/shared/CLineLabelOwner.h"
#include "pricing/shared/CLineLabelPanel.h"
#include "pricing/shared/CTextEntryDlg.h"
#include "pricing/shared/EtchedSeparator.h"
#include "support/TemplateItems.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using qlm::test::TemplateItem;

// The host is declared first, so it exists before the application and outlives it.
struct PricingPanelsTest : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Quillmar"};
};

// --- the name of a new line ------------------------------------------------------

struct EntrySeen {
    // What the dialog showed while it was open. The handler copies it out, because the controls
    // can no longer be asked once DoModal has returned.
    std::wstring shown;
    std::wstring cancelText;
    // Both flags start as the opposite of what the test expects, so a handler that never ran
    // cannot pass.
    bool okEnabled = false;
    bool okEnabledAfterBlanks = true;
};

TEST_F(PricingPanelsTest, TextEntryDropsLeadingBlanksAsTypedAndTrailingOnesOnOk)
{
    EntrySeen seen;
    // Has to be registered before DoModal, which does not return until this handler has ended the
    // dialog.
    host.OnNextModal([&seen](CDialog& dialog) {
        seen.shown = dialog.GetDlgItemText(CTextEntryDlg::IDC_TEXT);
        seen.cancelText = dialog.GetDlgItemText(IDCANCEL);
        seen.okEnabled = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        // Blanks alone count as no text, so OK must go grey.
        CHeadlessUser::TypeDlgItem(dialog, CTextEntryDlg::IDC_TEXT, L"   ");
        seen.okEnabledAfterBlanks = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        // The two blanks in front go during typing and the two behind go on OK, which leaves Main
        // riser.
        CHeadlessUser::TypeDlgItem(dialog, CTextEntryDlg::IDC_TEXT, L"  Main riser  ");
        CHeadlessUser::ClickDlgItem(dialog, IDOK);
    });
    CTextEntryDlg entry;
    entry.m_strText = L"  Line 1";
    ASSERT_EQ(entry.DoModal(), IDOK);
    EXPECT_EQ(seen.shown, L"Line 1");
    // Only the arrow in front of the caption is compared, not the words after it.
    EXPECT_EQ(seen.cancelText.substr(0, 4), L" << ");
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_FALSE(seen.okEnabledAfterBlanks);
    EXPECT_EQ(entry.m_strText, L"Main riser");
}

TEST_F(PricingPanelsTest, TextEntryCancelledKeepsThePresetAndABlankPresetDisablesOk)
{
    // Starts true so that the false expected below can only come from the dialog.
    bool okEnabled = true;
    host.OnNextModal([&okEnabled](CDialog& dialog) {
        okEnabled = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        CHeadlessUser::ClickDlgItem(dialog, IDCANCEL);
    });
    CTextEntryDlg entry;
    entry.m_strText = L"    ";
    EXPECT_EQ(entry.DoModal(), IDCANCEL);
    EXPECT_FALSE(okEnabled);
    // All four blanks are still there: trimming for display does not touch the member unless OK is
    // pressed.
    EXPECT_EQ(entry.m_strText, L"    ");
}

// --- the label panel ------------------------------------------------------------------

// A form with a results area and the two line-page buttons, and one line.
class CFormStandIn : public CDialog, public CLineLabelOwner {
public:
    // Builds the form from a template in memory. The panel looks for its place by these control
    // numbers: 1045 is the results area, and 1148 and 1149 are the buttons that its own two must
    // cover.
    CFormStandIn()
    {
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.rect = CRect(0, 0, 400, 300);
        spec.items.push_back(TemplateItem(L"Static", 1045, 0, CRect(100, 20, 380, 280)));
        spec.items.push_back(TemplateItem(L"Button", 1148, 0, CRect(110, 250, 170, 264), L"Back"));
        spec.items.push_back(TemplateItem(L"Button", 1149, 0, CRect(300, 250, 370, 264), L"Next"));
        CreateIndirect(spec);
    }
    CWnd* LabelPanelOwnerWnd() override { return this; }
    // Gives the panel the form's own string to read and to change, so an applied label shows up in
    // the member. Null says that there is no current line.
    std::wstring* CurrentLineLabel() override { return hasLine ? &label : nullptr; }
    std::wstring* CurrentLineRemark() override { return hasLine ? &remark : nullptr; }
    void OnLabelPanelClosed(int code) override { closed = code; }

    bool hasLine = true;
    std::wstring label = L"Riser A";
    std::wstring remark = L"Old remark";
    // Empty until the panel reports that it has closed, which keeps "not closed" apart from a
    // close with kApplyNothing.
    std::optional<int> closed;
};

// The form is declared before the panel and so is destroyed after it, which keeps the panel's
// owner pointer valid for as long as the panel lives.
struct LabelPanelTest : PricingPanelsTest {
    CFormStandIn form;
    CLineLabelPanel panel;

    // Owner and editable state are set before Create, so they are in place when the window is
    // built. A failed ASSERT in here leaves only this helper, not the test that called it.
    void Open(bool editable = true)
    {
        panel.m_pOwner = &form;
        panel.m_bEditable = editable;
        ASSERT_TRUE(panel.Create(CLineLabelPanel::IDD, &form));
        panel.ShowWindow(SW_SHOW);
    }
    bool Enabled(int id) { return panel.GetDlgItem(id)->IsWindowEnabled(); }
};

TEST_F(LabelPanelTest, ShowsTheLineAndSitsItsButtonsOnThoseOfTheLinePage)
{
    Open();
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_LABEL), L"Riser A");
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_REMARK), L"Old remark");
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_LABEL_TITLE).substr(0, 8), L"       M");
    // Close belongs on the form's Back button and Apply on its Next button.
    for (auto [own, owner] : {std::pair{CLineLabelPanel::IDC_CLOSE, 1148}, std::pair{CLineLabelPanel::IDC_APPLY, 1149}}) {
        CRect button, ownerButton, area;
        panel.GetDlgItem(own)->GetWindowRect(&button);
        form.GetDlgItem(owner)->GetWindowRect(&ownerButton);
        form.GetDlgItem(1045)->GetWindowRect(&area);
        // The form's button is measured from the corner of the results area and the panel's from
        // its own client corner, so they agree only if the panel lies exactly on that area. In
        // template units, Back is at 110, 250 and the area at 100, 20, which gives 10, 230.
        ownerButton.OffsetRect(-area.left, -area.top);
        panel.ScreenToClient(&button);
        EXPECT_EQ(button, ownerButton) << own;
    }
    EXPECT_TRUE(Enabled(CLineLabelPanel::IDC_APPLY));
}

TEST_F(LabelPanelTest, LeadingBlanksGoAtOnceAndABlankLabelCannotBeApplied)
{
    Open();
    CHeadlessUser::TypeDlgItem(panel, CLineLabelPanel::IDC_LABEL, L"   Riser B ");
    // The blank behind the text stays while typing, as more words may follow; it is cut only on
    // Apply.
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_LABEL), L"Riser B ");
    EXPECT_TRUE(Enabled(CLineLabelPanel::IDC_APPLY));
    CHeadlessUser::TypeDlgItem(panel, CLineLabelPanel::IDC_LABEL, L"    ");
    EXPECT_FALSE(Enabled(CLineLabelPanel::IDC_APPLY));
}

TEST_F(LabelPanelTest, ApplyGivesTheCodeOfWhatChanged)
{
    // The text typed, the delete choice, the code the owner must get, and what its strings hold
    // afterwards.
    struct Case {
        const wchar_t* label;
        const wchar_t* remark;
        bool remove;
        int code;
        const wchar_t* labelAfter;
        const wchar_t* remarkAfter;
    };
    // Only a changed label gives kApplyLabel. A changed remark is stored too, but reports
    // kApplyNothing. Trailing blanks are cut before comparing, so "Riser A  " is no change. With
    // the delete choice, the typed Riser C is thrown away. A lone line feed in the remark comes
    // back as a return and a line feed.
    const Case cases[] = {
        {L"Riser B  ", L"Old remark", false, CLineLabelOwner::kApplyLabel, L"Riser B", L"Old remark"},
        {L"Riser A", L"New\nremark  ", false, CLineLabelOwner::kApplyNothing, L"Riser A", L"New\r\nremark"},
        {L"Riser A  ", L"Old remark", false, CLineLabelOwner::kApplyNothing, L"Riser A", L"Old remark"},
        {L"Riser C", L"Old remark", true, CLineLabelOwner::kApplyRemove, L"Riser A", L"Old remark"},
    };
    for (const Case& c : cases) {
        // Earlier cases have written into the form, so each one starts again from the same line
        // and without a code.
        form.label = L"Riser A";
        form.remark = L"Old remark";
        form.closed.reset();
        Open();
        CHeadlessUser::TypeDlgItem(panel, CLineLabelPanel::IDC_LABEL, c.label);
        CHeadlessUser::TypeDlgItem(panel, CLineLabelPanel::IDC_REMARK, c.remark);
        if (c.remove)
            CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_DELETE);
        CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_APPLY);
        // Apply also destroys the window, which lets the next case create it again on the same
        // panel object.
        EXPECT_FALSE(panel.HasWindow());
        EXPECT_EQ(form.closed, c.code) << testing::PrintToString(std::wstring(c.label));
        EXPECT_EQ(form.label, c.labelAfter);
        EXPECT_EQ(form.remark, c.remarkAfter);
    }
}

TEST_F(LabelPanelTest, TheDeleteChoiceWorksOnALineWhoseHeaderIsNoLongerOffered)
{
    // A line that is not editable has both fields and Apply disabled, and choosing to delete is
    // the only way to enable Apply.
    Open(false);
    EXPECT_FALSE(Enabled(CLineLabelPanel::IDC_LABEL));
    EXPECT_FALSE(Enabled(CLineLabelPanel::IDC_REMARK));
    EXPECT_FALSE(Enabled(CLineLabelPanel::IDC_APPLY));
    CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_DELETE);
    EXPECT_TRUE(Enabled(CLineLabelPanel::IDC_APPLY));
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_APPLY), AfxLoadString(CLineLabelPanel::IDS_DELETE));
    // The second click takes the choice back, so Apply is disabled again and gets its usual
    // caption. The third click, below, chooses deletion once more for the final Apply.
    CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_DELETE);
    EXPECT_FALSE(Enabled(CLineLabelPanel::IDC_APPLY));
    EXPECT_EQ(panel.GetDlgItemText(CLineLabelPanel::IDC_APPLY), AfxLoadString(CLineLabelPanel::IDS_APPLY));
    CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_DELETE);
    CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_APPLY);
    EXPECT_EQ(form.closed, CLineLabelOwner::kApplyRemove);
}

TEST_F(LabelPanelTest, CloseAppliesNothing)
{
    Open();
    // The typed label must not reach the form, although Apply would have accepted it.
    CHeadlessUser::TypeDlgItem(panel, CLineLabelPanel::IDC_LABEL, L"Other");
    CHeadlessUser::ClickDlgItem(panel, CLineLabelPanel::IDC_CLOSE);
    EXPECT_FALSE(panel.HasWindow());
    EXPECT_EQ(form.closed, CLineLabelOwner::kApplyNothing);
    EXPECT_EQ(form.label, L"Riser A");
}

// --- the hint ----------------------------------------------------------------------------

class CSettingsStandIn : public CSettingsAccess {
public:
    // Reading an unknown key returns the default and does not add the key to the map, so the map
    // holds only what was really written.
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        const auto found = values.find(section + L"/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        // Section and key are joined with a slash, the form in which the hint test names its
        // settings.
        values[section + L"/" + key] = value;
    }
    std::map<std::wstring, std::wstring> values;
};

TEST_F(PricingPanelsTest, TheHintOfEachModeHasItsTextIconAndSetting)
{
    struct Case {
        int mode;
        bool icon;
        const wchar_t* setting;
    };
    // Modes 1 and 2 store under Linear, 3 and 4 under Ref. The second mode of each pair has the
    // icon and uses the key Hlp2.
    const Case cases[] = {
        {1, false, L"Linear/Hlp"}, {2, true, L"Linear/Hlp2"}, {3, false, L"Ref/Hlp"}, {4, true, L"Ref/Hlp2"}};
    for (const Case& c : cases) {
        for (bool dontShow : {false, true}) {
            // New settings for each pass, or the choice made in one would hide the hint in the
            // next. They are declared before the hint, which keeps a pointer to them, and so
            // outlive it.
            CSettingsStandIn settings;
            CHintPanel hint;
            hint.m_nMode = c.mode;
            hint.m_pSettings = &settings;
            ASSERT_TRUE(hint.Create(CHintPanel::IDD));
            hint.ShowWindow(SW_SHOW);
            EXPECT_EQ(hint.GetDlgItemText(CHintPanel::IDC_TEXT), CHintPanel::HintText(c.mode));
            EXPECT_EQ(hint.GetDlgItem(CHintPanel::IDC_ICON)->IsWindowVisible(), c.icon) << c.mode;
            if (dontShow)
                CHeadlessUser::ClickDlgItem(hint, CHintPanel::IDC_DONT_SHOW);
            // Ticking the box alone stores nothing: the hint is still wanted until OK is pressed.
            EXPECT_TRUE(CHintPanel::IsWanted(settings, c.mode));
            CHeadlessUser::ClickDlgItem(hint, IDOK);
            EXPECT_FALSE(hint.IsWindowVisible());
            // Without the tick OK writes no key at all, instead of writing one that says the hint
            // is wanted.
            EXPECT_EQ(settings.values.count(c.setting), dontShow ? 1U : 0U) << c.setting;
            EXPECT_EQ(CHintPanel::IsWanted(settings, c.mode), !dontShow);
            hint.DestroyWindow();
        }
    }
    // The texts: the opening hint lists two steps, the line hint three parts.
    EXPECT_EQ(CHintPanel::HintText(1),
              AfxLoadString(31004) + L"\n\n 1 - " + AfxLoadString(31060) + L"\n\n 2 - " + AfxLoadString(31061));
    EXPECT_EQ(CHintPanel::HintText(4),
              AfxLoadString(32183) + L"\n" + AfxLoadString(32184) + L"\n\n" + AfxLoadString(32185));
}

// The hint windows are titled after the pricing window they help.
TEST_F(PricingPanelsTest, EachHintIsTitledAfterItsWindow)
{
    EXPECT_EQ(CHintPanel::Title(1), AfxLoadString(31000));
    EXPECT_EQ(CHintPanel::Title(4), AfxLoadString(32000));
    for (const int mode : {1, 2, 3, 4}) {
        CSettingsStandIn settings;
        CHintPanel hint;
        hint.m_nMode = mode;
        hint.m_pSettings = &settings;
        ASSERT_TRUE(hint.Create(CHintPanel::IDD));
        // Needed before the comparison, because a missing text would make both sides empty and
        // equal.
        EXPECT_FALSE(hint.GetWindowText().empty()) << mode;
        EXPECT_EQ(hint.GetWindowText(), CHintPanel::Title(mode)) << mode;
        hint.DestroyWindow();
    }
}

// --- etched rules ---------------------------------------------------------------------------

TEST(EtchedSeparatorTest, BarsFrameTheTextOfTheStatic)
{
    // Blanks are 4 pixels wide, other characters 6.
    const auto width = [](const std::wstring& text) {
        // A simple measure that makes the bars below easy to work out: Label is 30 wide, and with
        // seven blanks in front 58.
        int w = 0;
        for (wchar_t c : text)
            w += c == L' ' ? 4 : 6;
        return w;
    };
    struct Case {
        CRect client;
        const wchar_t* text;
        std::vector<CRect> bars;
        bool raised;
    };
    // A bar is 3 pixels thick and starts one before the middle: 12 / 2 - 1 = 5, so it runs from 5
    // to 8. It keeps a gap of 5 to the text: Label ends at 30 and the bar starts at 35. With seven
    // blanks the front bar ends at 28 - 5 = 23 and the other starts at 58 + 5 = 63. A static
    // taller than wide gets one upright, raised bar over its full height, whatever its text.
    const Case cases[] = {
        {CRect(0, 0, 200, 12), L"", {CRect(0, 5, 200, 8)}, false},
        {CRect(0, 0, 200, 12), L"Label", {CRect(35, 5, 200, 8)}, false},
        {CRect(0, 0, 200, 13), L"       Label", {CRect(0, 5, 23, 8), CRect(63, 5, 200, 8)}, false},
        // One blank is not wider than the gap: no bar in front.
        {CRect(0, 0, 200, 12), L" Label", {CRect(39, 5, 200, 8)}, false},
        {CRect(0, 0, 10, 80), L"Label", {CRect(4, 0, 7, 80)}, true},
    };
    for (const Case& c : cases) {
        const std::vector<CEtchedBar> bars = EtchedSeparatorBars(c.client, c.text, width);
        // The counts must agree before the loop uses one index for both lists.
        ASSERT_EQ(bars.size(), c.bars.size()) << testing::PrintToString(std::wstring(c.text));
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].rect, c.bars[i]);
            EXPECT_EQ(bars[i].raised, c.raised);
        }
    }
}

} // namespace
