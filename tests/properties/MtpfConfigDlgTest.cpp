// The tap-off frame configurator on the headless host: the frame and
// position it opens with, the rows a plate binds, the memory of each
// position, the cut-out edits with their hints, the plate count, OK and
// its checks, the frame picture, and a starting configuration.
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CMtpfConfigDlg.h"
#include "runs/CTapOffRow.h"
#include "properties/TapOffChoiceAccess.h"
#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <functional>

namespace qlm::test {
namespace {

// Each test hands Run a lambda that plays the user while the dialog is open. The helpers address
// rows by the number on the dialog: 1 to 3 are the frame, 4 is the plate type, the following rows
// depend on the plate, and 13 is the position. What is shown is read back through the dialog's own
// model, so a test compares tokens and not captions.
class MtpfConfigDlgTest : public ::testing::Test {
protected:
    MtpfConfigDlgTest()
    {
        app.m_texts[L"30230"] = L"%1 of %2";
        app.m_texts[L"30256"] = L"A";
        app.m_texts[L"30258"] = L"C";
        // One caption for each position token, in the order top, front, front2, bottom, rear,
        // rear2, acc. The plate group takes its title from here, which is why it reads "Top" when
        // the dialog opens.
        app.m_texts[L"30229"] = L"Top/Front/Front 2/Bottom/Rear/Rear 2/Acc";
        app.m_strings[30262] = L"big sockets";
        TheLastTapOffChoice() = CTapOffRow();
        // The last choice outlives a dialog, so it is reset for each test and then marked. A test
        // that still finds BEFORE knows that nothing was written.
        TheLastTapOffChoice().m_strRef = L"BEFORE";
    }
    // The lambda runs inside DoModal, so it has to end the dialog itself with OK or Cancel. The
    // starting text is set before DoModal because the dialog needs it when it opens; left empty,
    // the dialog opens on its default frame. The result is the id of the button that ended it.
    int Run(const std::function<void(CMtpfConfigDlg&)>& user, const std::wstring& start = {})
    {
        CMtpfConfigDlg dialog;
        dialog.m_strStartConfig = start;
        // The handler is registered for this dialog's IDD, which is what makes the downcast valid.
        host.OnModal(CMtpfConfigDlg::IDD, [user](CDialog& d) { user(static_cast<CMtpfConfigDlg&>(d)); });
        return dialog.DoModal();
    }
    static CComboBox& List(CDialog& d, int row)
    {
        // Rows count from 1 and kRows from 0, so row 13 is kRows[12].
        return *dynamic_cast<CComboBox*>(d.GetDlgItem(CMtpfConfigDlg::kRows[static_cast<std::size_t>(row - 1)].list));
    }
    // The tokens a row's list offers.
    static std::vector<std::wstring> Offered(CMtpfConfigDlg& d, int row)
    {
        std::vector<std::wstring> tokens;
        const CMtpfProperty* property = d.Model().RowProperty(row);
        // The item data holds the value's index in m_values. A list leaves out forbidden values,
        // so an item's place in the list is not that index.
        for (int i = 0; i < List(d, row).GetCount(); ++i)
            tokens.push_back(property->m_values[List(d, row).GetItemData(i)].m_strToken);
        return tokens;
    }
    static std::wstring Shown(CMtpfConfigDlg& d, int row)
    {
        const int item = List(d, row).GetCurSel();
        // A list without a selection reports a negative item, returned here as an empty text.
        return item < 0 ? L"" : d.Model().RowProperty(row)->m_values[List(d, row).GetItemData(item)].m_strToken;
    }
    // Selects by token, so a test does not depend on where the item stands in the list. A failing
    // ASSERT leaves only this helper: the lambda runs on with the old selection, and later
    // expectations may fail as a consequence.
    static void Choose(CMtpfConfigDlg& d, int row, const std::wstring& token)
    {
        const std::vector<std::wstring> offered = Offered(d, row);
        const auto it = std::find(offered.begin(), offered.end(), token);
        ASSERT_NE(it, offered.end()) << "row " << row << " offers no " << std::string(token.begin(), token.end());
        CHeadlessUser::SelectItem(List(d, row), static_cast<int>(it - offered.begin()));
    }
    static void Type(CMtpfConfigDlg& d, int row, const std::wstring& text)
    {
        const int edit = CMtpfConfigDlg::kRows[static_cast<std::size_t>(row - 1)].edit;
        CHeadlessUser::TypeDlgItem(d, edit, text);
        // Typing alone does not leave the field. The kill-focus notification is sent by hand, as
        // if the user had moved on to another control.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(edit, EN_KILLFOCUS), 0);
    }
    static bool Visible(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible(); }

    // Members are built in the order declared, so the host stands before the application starts
    // and is still there when the application is destroyed.
    CHeadlessHost host;
    CDesignTestApp app;
};

TEST_F(MtpfConfigDlgTest, ItOpensOnAnEmptySingleFrontFrame)
{
    Run([&](CMtpfConfigDlg& d) {
        EXPECT_EQ(Shown(d, 1), L"front");
        EXPECT_EQ(Shown(d, 2), L"270");
        EXPECT_EQ(Shown(d, 3), L"single");
        EXPECT_EQ(Shown(d, 13), L"top");
        EXPECT_EQ(Shown(d, 4), L"none");
        // kRows[4] is row 5, the first row that depends on the plate type; with no plate it has
        // nothing to show.
        EXPECT_FALSE(Visible(d, CMtpfConfigDlg::kRows[4].list)) << "no row below the plate";
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"0 of 3");
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_PLATE_GROUP), L"Top");
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_EQ(d.PictureId(), 388u);
        Choose(d, 3, L"double");
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"0 of 5");
        // The double frame adds front2 and rear2. Plain rear stays out while the frame is at the
        // front.
        EXPECT_EQ(Offered(d, 13), (std::vector<std::wstring>{L"top", L"front", L"front2", L"bottom", L"rear2", L"acc"}));
        Choose(d, 1, L"bottom");
        Choose(d, 2, L"423");
        // The pictures 388 and 395 lie seven apart, as do the frame codes 0 and 7 that the model
        // gives for these two frames.
        EXPECT_EQ(d.PictureId(), 395u);
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"BEFORE");
}

TEST_F(MtpfConfigDlgTest, EachPositionKeepsItsPlate)
{
    Run([&](CMtpfConfigDlg& d) {
        Choose(d, 13, L"front");
        Choose(d, 4, L"sockets");
        // Nobody chose the socket type: choosing the plate type bound row 5 and selected a value
        // in it.
        EXPECT_EQ(Shown(d, 5), L"panel");
        Choose(d, 6, L"90100");
        Choose(d, 13, L"bottom");
        EXPECT_EQ(Shown(d, 4), L"none") << "a position never visited";
        Choose(d, 13, L"front");
        EXPECT_EQ(Shown(d, 4), L"sockets");
        EXPECT_EQ(Shown(d, 6), L"90100");
        // Bottom was visited but holds no plate, so only front counts.
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"1 of 3");
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
}

TEST_F(MtpfConfigDlgTest, CutOutDimensionsAreTypedAndCounted)
{
    Run([&](CMtpfConfigDlg& d) {
        // The double frame has to come first, because a single frame does not offer front2.
        Choose(d, 3, L"double");
        Choose(d, 13, L"front2");
        Choose(d, 4, L"cutout");
        const int editA = CMtpfConfigDlg::kRows[4].edit;
        EXPECT_TRUE(Visible(d, editA));
        EXPECT_FALSE(Visible(d, CMtpfConfigDlg::kRows[4].list));
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::kRows[4].label), L"A (18 \u2264 A \u2264 224)");
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::kRows[6].label), L"C (20 \u2264 C \u2264 244-A)");
        // Zero, letters and a negative number all leave the edit empty, while a leading zero is
        // dropped: 07 becomes 7.
        const std::pair<const wchar_t*, const wchar_t*> typed[] = {{L"0", L""}, {L"abc", L""}, {L"-5", L""}, {L"07", L"7"}};
        for (const auto& [text, kept] : typed) {
            Type(d, 5, text);
            EXPECT_EQ(d.GetDlgItemText(editA), kept) << text;
        }
        // With A at its upper bound of 224, C may reach 244 - 224 = 20, so the 20 typed below sits
        // exactly on its limit and the plate still counts.
        Type(d, 5, L"224");
        Type(d, 6, L"60");
        Type(d, 7, L"20");
        Type(d, 8, L"50");
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"1 of 5");
        Type(d, 5, L"230");
        EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"0 of 5") << "beyond the accepted bound";
        Choose(d, 13, L"front");
        EXPECT_FALSE(Visible(d, editA)) << "the edit only for a cut-out";
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
}

TEST_F(MtpfConfigDlgTest, OkChecksThePlatesBeforeWritingTheChoice)
{
    const int result = Run([&](CMtpfConfigDlg& d) {
        Choose(d, 13, L"top");
        Choose(d, 4, L"sockets");
        Choose(d, 13, L"front");
        Choose(d, 4, L"breaker");
        Choose(d, 5, L"wqvr");
        Choose(d, 13, L"bottom");
        Choose(d, 4, L"sockets");
        // The button is enabled by now although the plates do not pass the check yet; that is
        // found out only on the click.
        EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        CHeadlessUser::ClickDlgItem(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"BEFORE") << "unchanged while a check fails";
        // Changes the bottom plate, the position still shown, to the larger sockets that the wqvr
        // breaker in front asks for.
        Choose(d, 5, L"wander");
        Choose(d, 6, L"40");
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // One box for two clicks on OK: the second click passed without a message.
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 1u);
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].text, L"big sockets");
    const CTapOffRow& choice = TheLastTapOffChoice();
    EXPECT_EQ(choice.m_nKind, 9);
    EXPECT_EQ(choice.m_nVariant, 0);
    EXPECT_EQ(choice.m_nKindMask, 3);
    EXPECT_EQ(choice.m_strRef, L"JSD270MF41");
    EXPECT_EQ(choice.m_nDims, (std::array<int, 6>{270, 210, 214, 235, 108, 0}));
    // One record for each position visited, each closed by a bar, in the order top, front, bottom.
    // The socket type, cut-out, output count and colour that the test never chose appear with the
    // values the rules selected.
    EXPECT_EQ(choice.m_strType,
              L"/FramePos=front/FrameW=270/FrameH=single/PlateType=sockets/SocketType=panel/SocketCutOut=6585/"
              L"NbOutputs=1/Color=9001/Config=top|"
              L"/FramePos=front/FrameW=270/FrameH=single/PlateType=breaker/BreakerType=wqvr/NbPoles=3/Color=9001/"
              L"Config=front|"
              L"/FramePos=front/FrameW=270/FrameH=single/PlateType=sockets/SocketType=wander/SocketCutOut=40/"
              L"NbOutputs=1/Color=9001/Config=bottom|");
    EXPECT_EQ(choice.m_strIp, L"");
}

TEST_F(MtpfConfigDlgTest, AStartingConfigurationIsShownAgain)
{
    const std::wstring start = L"/FramePos=bottom/FrameW=423/FrameH=double/PlateType=blank/Color=3001/Config=front|"
                               L"/FramePos=bottom/FrameW=423/FrameH=double/PlateType=cutout/A=100/B=60/C=40/D=50/"
                               L"Color=9001/Config=rear2|";
    Run(
        [&](CMtpfConfigDlg& d) {
            EXPECT_EQ(Shown(d, 1), L"bottom");
            EXPECT_EQ(Shown(d, 2), L"423");
            EXPECT_EQ(Shown(d, 3), L"double");
            // The text ends with rear2, yet the dialog opens on the first position the bottom
            // frame allows.
            EXPECT_EQ(Shown(d, 13), L"front") << "the first allowed position";
            EXPECT_EQ(Shown(d, 4), L"blank");
            EXPECT_EQ(Shown(d, 5), L"3001");
            Choose(d, 13, L"rear2");
            // Row 5 is a colour list for the blank plate in front and the edit for A at rear2, so
            // moving there swaps the control as well as the value.
            EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::kRows[4].edit), L"100");
            EXPECT_EQ(d.GetDlgItemText(CMtpfConfigDlg::IDC_COUNT), L"2 of 5");
            EXPECT_EQ(d.PictureId(), 395u);
            CHeadlessUser::ClickDlgItem(d, IDCANCEL);
        },
        start);
    // A reference list names no frame: the frame lists start without one.
    Run(
        [&](CMtpfConfigDlg& d) {
            EXPECT_EQ(Shown(d, 1), L"");
            EXPECT_EQ(Shown(d, 2), L"");
            EXPECT_EQ(Shown(d, 13), L"front") << "rear is allowed off the front: the first allowed is front";
            CHeadlessUser::ClickDlgItem(d, IDCANCEL);
        },
        L"/Refs=A1=2|B2|");
}

} // namespace
} // namespace qlm::test
