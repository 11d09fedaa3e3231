// Dialogs from templates on the headless host: controls by id, modal runs,
// data exchange and its failures.
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "platform/core/FrameworkText.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"

#include "support/TemplateItems.h"

#include <gtest/gtest.h>

namespace {

using qlm::test::TemplateItem;

// The three radio ids must stay consecutive (1030 to 1032), because the group is addressed by its
// first id, or by first and last.
enum : UINT { IDC_COEF = 1079, IDC_TOTAL = 1007, IDC_PERCENT = 1080, IDC_COUNT = 1010, IDC_CHECK = 1020,
              IDC_RADIO1 = 1030, IDC_RADIO2, IDC_RADIO3, IDC_COMBO = 1040, IDC_AFTER = 1050 };

CDialogSpec TestTemplate()
{
    CDialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    spec.rect = CRect(0, 0, 200, 120);
    spec.caption = L"Coefficient";
    // The order of the items matters. The first one with WS_TABSTOP gets the focus when the dialog
    // opens. WS_GROUP on the first radio button starts the group and WS_GROUP on the combo box
    // ends it, so a control put between them would join the radio group.
    spec.items = {
        TemplateItem(L"Edit", IDC_COEF, WS_TABSTOP, CRect(10, 10, 60, 22)),
        TemplateItem(L"Edit", IDC_TOTAL, WS_TABSTOP, CRect(10, 30, 60, 42)),
        TemplateItem(L"Edit", IDC_PERCENT, WS_TABSTOP, CRect(10, 50, 60, 62)),
        TemplateItem(L"Edit", IDC_COUNT, WS_TABSTOP, CRect(70, 10, 100, 22)),
        TemplateItem(L"Button", IDC_CHECK, BS_AUTOCHECKBOX | WS_TABSTOP, CRect(70, 30, 120, 40), L"Packaging"),
        TemplateItem(L"Button", IDC_RADIO1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, CRect(130, 10, 190, 20), L"Local"),
        TemplateItem(L"Button", IDC_RADIO2, BS_AUTORADIOBUTTON, CRect(130, 20, 190, 30), L"UK"),
        TemplateItem(L"Button", IDC_RADIO3, BS_AUTORADIOBUTTON, CRect(130, 30, 190, 40), L"Option"),
        TemplateItem(L"ComboBox", IDC_COMBO, CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP, CRect(70, 50, 150, 120)),
        TemplateItem(L"Static", IDC_AFTER, 0, CRect(10, 70, 100, 80), L"label"),
        TemplateItem(L"Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(40, 100, 90, 114), L"OK"),
        TemplateItem(L"Button", IDCANCEL, WS_TABSTOP, CRect(100, 100, 150, 114), L"Cancel"),
    };
    return spec;
}

class CoefDialog : public CDialog {
public:
    // Only sets the template for DoModal. Tests of modeless use pass a template to CreateIndirect
    // themselves.
    CoefDialog() { InitModalIndirect(TestTemplate()); }

    float m_fCoef = 1.0f;
    std::wstring m_strTotal = L"100.00";
    float m_fPercent = 0.0f;
    int m_nCount = 5;
    int m_bCheck = 0;
    int m_nRadio = 1;
    // No item selected.
    int m_nCombo = -1;
    int m_nInitCalls = 0;

protected:
    // The list is filled before the base class runs, because the base moves the members into the
    // controls and an index can only select an item that is already there.
    bool OnInitDialog() override
    {
        ++m_nInitCalls;
        auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
        for (const wchar_t* name : {L"JTA", L"JRC", L"JNT"})
            combo->AddString(name);
        return CDialog::OnInitDialog();
    }
    // One function serves both directions: members to controls when the dialog opens, controls to
    // members on UpdateData(true) and OK. The order is a rule the tests rely on: a field that
    // fails ends the exchange, so earlier members are already changed and later ones are
    // untouched.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COEF, m_fCoef);
        DDX_Text(pDX, IDC_TOTAL, m_strTotal);
        DDX_Text(pDX, IDC_PERCENT, m_fPercent);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        // Must directly follow the exchange of the same field, since a failed range check puts the
        // focus on the control exchanged last.
        DDV_MinMaxInt(pDX, m_nCount, 1, 200);
        DDX_Check(pDX, IDC_CHECK, m_bCheck);
        DDX_Radio(pDX, IDC_RADIO1, m_nRadio);
        DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
    }
};

struct Dialogs : testing::Test {
    CHeadlessHost host;
    CWinApp app{L"Quillmar"};
};

TEST_F(Dialogs, ModalDialogShowsItsMembersAndReadsThemBackOnOK)
{
    CoefDialog dlg;
    dlg.m_fCoef = 0.9f;
    // The callback stands in for the user and runs while DoModal is active, so it has to be set
    // before that call.
    host.OnNextModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_COEF), L"0.9");
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), L"5");
        // The member holds an index into the group, not an id: 1 is the second button. Clicking
        // the third later reads back as 2.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO2), BST_CHECKED);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_COEF)) << "the first tab stop has the focus";
        // Blanks around a number are accepted.
        CHeadlessUser::TypeDlgItem(d, IDC_COEF, L" 1.25 ");
        CHeadlessUser::TypeDlgItem(d, IDC_COUNT, L"42");
        CHeadlessUser::ClickDlgItem(d, IDC_CHECK);
        CHeadlessUser::ClickDlgItem(d, IDC_RADIO3);
        CHeadlessUser::SelectItem(*d.GetDlgItem(IDC_COMBO), 2);
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fCoef, 1.25f);
    EXPECT_EQ(dlg.m_nCount, 42);
    EXPECT_EQ(dlg.m_bCheck, BST_CHECKED);
    EXPECT_EQ(dlg.m_nRadio, 2);
    EXPECT_EQ(dlg.m_nCombo, 2);
    // The window is gone once DoModal returns, so results are available only through the members.
    EXPECT_FALSE(dlg.HasWindow());
    EXPECT_EQ(dlg.GetDlgItem(IDC_COEF), nullptr);
    EXPECT_TRUE(host.Prompts().MessageBoxes().empty());
}

TEST_F(Dialogs, TextThatIsNoNumberShowsTheFrameworkMessageAndKeepsThePreviousValue)
{
    CoefDialog dlg;
    dlg.m_fCoef = 0.75f;
    dlg.m_strTotal = L"old";
    // Starts as true so that the check for false also proves that the callback ran.
    bool updated = true;
    host.OnNextModal([&](CDialog& d) {
        d.SetDlgItemText(IDC_COEF, L"abc");
        d.SetDlgItemText(IDC_TOTAL, L"250.00");
        // The total holds acceptable text, but the coefficient before it fails, so the total is
        // never read.
        updated = d.UpdateData(true);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_COEF)) << "the refused field gets the focus";
        int start = -1;
        int end = -1;
        static_cast<CEdit*>(d.GetDlgItem(IDC_COEF))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        // All three characters of "abc" are selected, so typing replaces the wrong text.
        EXPECT_EQ(end, 3);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(updated);
    EXPECT_FLOAT_EQ(dlg.m_fCoef, 0.75f);
    EXPECT_EQ(dlg.m_strTotal, L"old") << "the exchange stopped at the refused control";
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, AfxLoadString(AFX_IDP_PARSE_REAL));
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].caption, L"Quillmar");
}

TEST_F(Dialogs, ALaterFieldFailingKeepsWhatWasReadBeforeIt)
{
    CoefDialog dlg;
    host.OnNextModal([](CDialog& d) {
        d.SetDlgItemText(IDC_COEF, L"2");
        // A comma is not taken as a decimal separator, so this field is refused after the
        // coefficient has already been read.
        d.SetDlgItemText(IDC_PERCENT, L"1,5");
        CHeadlessUser::ClickDlgItem(d, IDOK); // refused: the dialog stays
        EXPECT_FALSE(d.IsEnded());
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Neither the failure nor the cancel afterwards puts the old value back; the coefficient keeps
    // the 2 read before the failure.
    EXPECT_FLOAT_EQ(dlg.m_fCoef, 2.0f);
    EXPECT_EQ(host.Prompts().MessageBoxes().size(), 1u);
}

TEST_F(Dialogs, WholeNumberChecks)
{
    struct Case {
        const wchar_t* text;
        UINT prompt; // 0: accepted
        std::wstring message;
    };
    // Both bounds belong to the range, so 200 passes. 0 and 201 are integers and fail the range
    // check, while 12.5 and empty text fail earlier, in the conversion, and get the other message.
    const Case cases[] = {
        {L"200", 0, L""},
        {L"0", AFX_IDP_PARSE_INT_RANGE, L"Please enter an integer between 1 and 200."},
        {L"201", AFX_IDP_PARSE_INT_RANGE, L"Please enter an integer between 1 and 200."},
        {L"12.5", AFX_IDP_PARSE_INT, L"Please enter an integer."},
        {L"", AFX_IDP_PARSE_INT, L"Please enter an integer."},
    };
    for (const Case& c : cases) {
        // The host is shared by all cases, so recorded boxes must be dropped for the count of one
        // to hold.
        host.Prompts().Clear();
        CoefDialog dlg;
        host.OnNextModal([&c](CDialog& d) {
            d.SetDlgItemText(IDC_COUNT, c.text);
            CHeadlessUser::ClickDlgItem(d, IDOK);
        });
        dlg.DoModal();
        if (c.prompt == 0) {
            EXPECT_TRUE(host.Prompts().MessageBoxes().empty()) << c.text;
            EXPECT_EQ(dlg.m_nCount, 200);
        } else {
            ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u) << c.text;
            EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, c.message) << c.text;
            // A refused OK leaves the dialog open, and the callback does nothing more, so the host
            // has to end it.
            EXPECT_TRUE(host.Modals().back().cancelledByHost);
        }
    }
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    struct Case {
        int focusId;
        UINT key;
        int result;
    };
    const Case cases[] = {
        {IDC_TOTAL, VK_RETURN, IDOK},
        {IDCANCEL, VK_RETURN, IDCANCEL}, // a focused push button takes Enter
        {IDC_TOTAL, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        CoefDialog dlg;
        host.OnNextModal([&c](CDialog& d) { CHeadlessUser::PressKey(*d.GetDlgItem(c.focusId), c.key); });
        EXPECT_EQ(dlg.DoModal(), c.result) << c.focusId << " " << c.key;
        // The key itself must have closed the dialog. Without this check the IDCANCEL cases would
        // also pass if the key did nothing, because the host cancels a dialog left open.
        EXPECT_FALSE(host.Modals().back().cancelledByHost);
    }
}

TEST_F(Dialogs, DisabledDefaultButtonOnlyBeeps)
{
    CoefDialog dlg;
    host.OnNextModal([](CDialog& d) {
        // With OK disabled, Enter must not fall through to another button. The dialog stays open,
        // beeps once and is then cancelled by the host, which is where the IDCANCEL below comes
        // from.
        d.GetDlgItem(IDOK)->EnableWindow(false);
        CHeadlessUser::PressKey(*d.GetDlgItem(IDC_TOTAL), VK_RETURN);
        EXPECT_FALSE(d.IsEnded());
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(host.BeepCount(), 1);
}

TEST_F(Dialogs, ADialogLeftOpenIsCancelledByTheHost)
{
    CoefDialog dlg;
    // No callback is set, so nobody presses a button; the dialog is still initialised once before
    // the host cancels it.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    EXPECT_TRUE(host.Modals().back().cancelledByHost);
}

TEST_F(Dialogs, ModelessDialogLivesUntilDestroyed)
{
    struct Modeless : CoefDialog {
        // A modeless dialog has no modal loop to end, so cancelling has to destroy the window
        // itself. Closing it further down ends up here.
        void OnCancel() override { DestroyWindow(); }
    } dlg;
    CDialogSpec spec = TestTemplate();
    // The template has no WS_VISIBLE, and CreateIndirect does not show the window by itself.
    spec.style |= WS_VISIBLE;
    ASSERT_TRUE(dlg.CreateIndirect(spec));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COUNT), L"5");
    CHeadlessUser::Close(dlg);
    EXPECT_FALSE(dlg.HasWindow());
}

TEST_F(Dialogs, RadioButtonsOfAGroupExcludeEachOther)
{
    CoefDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TestTemplate()));
    EXPECT_FALSE(CHeadlessUser::ClickDlgItem(dlg, IDC_RADIO1)) << "a hidden dialog cannot be clicked";
    dlg.ShowWindow(SW_SHOW);
    CHeadlessUser::ClickDlgItem(dlg, IDC_RADIO1);
    CHeadlessUser::ClickDlgItem(dlg, IDC_RADIO3);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_RADIO1, IDC_RADIO3), static_cast<int>(IDC_RADIO3));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO1), BST_UNCHECKED);
    dlg.CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
    // Reads every field, so it succeeds only because the other members start with valid values,
    // such as a count of 5.
    ASSERT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.m_nRadio, 1);
    dlg.DestroyWindow();
}

TEST_F(Dialogs, SubclassedControlTakesOverTheWindow)
{
    struct Counting : CEdit {
        int changes = 0;
    };
    struct Owner : CoefDialog {
        Counting edit;
        void DoDataExchange(CDataExchange* pDX) override
        {
            // Attaching comes before the base exchange, so the text "100.00" is written to this id
            // when the edit object already stands for the control.
            DDX_Control(pDX, IDC_TOTAL, edit);
            CoefDialog::DoDataExchange(pDX);
        }
    } dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TestTemplate()));
    EXPECT_EQ(dlg.GetDlgItem(IDC_TOTAL), &dlg.edit);
    EXPECT_EQ(dlg.edit.GetWindowText(), L"100.00");
    EXPECT_EQ(dlg.edit.GetParent(), &dlg);
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.edit.HasWindow());
}

TEST_F(Dialogs, TemplateUnitsBecomePixels)
{
    CoefDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TestTemplate()));
    CRect rect;
    dlg.GetClientRect(&rect);
    // Across, 200 * 6 / 4 = 300; down, 120 * 13 / 8 = 195.
    EXPECT_EQ(rect.Size(), CSize(300, 195)); // 200 x 120 units at 6 x 13 pixels per 4 x 8
    CRect unit(10, 10, 60, 22);
    dlg.MapDialogRect(&unit);
    // Results are rounded to the nearest pixel: 10 * 13 / 8 = 16.25 gives 16, and 22 * 13 / 8 =
    // 35.75 gives 36. The horizontal values 15 and 90 come out even.
    EXPECT_EQ(unit, CRect(15, 16, 90, 36));
    dlg.DestroyWindow();
}

TEST_F(Dialogs, MissingTemplateFailsToRun)
{
    CDialog dlg(65000);
    // -1 tells a dialog that could not be created from one the user cancelled, and the host
    // records no modal run for it.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(host.Modals().empty());
}

} // namespace
