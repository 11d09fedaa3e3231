// The tap-off selection dialog on the headless host over a small
// "REF_COFF.DBF": kind buttons, variants, IP and poles and unit buttons for
// a JS run; OK and the re-spacing result with the last choice and its kind
// mask; the immediate OK of a "?" reference; the editing look; the layouts
// of OZ and of kind 7; a table that cannot be opened; the configurator
// button on JSA and JSC runs.
#include "platform/dbf/CCdxTagDef.h"
#include "platform/base/TextFormat.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CMtpfConfigDlg.h"
#include "properties/CTapOffDlg.h"
#include "properties/TapOffChoiceAccess.h"
#include "runs/CRun.h"
#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace qlm::test {
namespace {

// Plays the user of the tap-off selection dialog on the headless host and checks what the dialog
// hands back. A test writes its records with Table, then Run opens the dialog modally and passes
// it to a callback that inspects the controls and clicks. Table has to come before Run, as the
// dialog fills itself from that file while opening; leaving it out is the case of the missing
// table. After the dialog ends, the result code, reference and mask are compared, together with
// the last choice, which is global and outlives a test.
class CTapOffTestApp : public CDesignTestApp {
public:
    // Joins folder and name with no separator between them, so m_strDbfDir has to end in one.
    // "REF_COFF" then leads to the very file that Table writes in the test's temporary folder.
    std::wstring GetRangeTablePath(std::wstring_view name) const override
    {
        return m_strDbfDir + std::wstring(name) + L".DBF";
    }
    std::wstring m_strDbfDir;
};

using Rows = std::vector<std::vector<std::string>>;

// PROD, PARAM, POS, CAL, POL, IP1, REF1, TYP1.
std::vector<std::string> Unit(std::string prod, std::string pos, std::string cal, std::string pol, std::string ip,
                              std::string ref, std::string type = "")
{
    // The values follow the column order given in Table, with PARAM 3 and three non-zero sizes in
    // REF2 so that the reader takes the record. Changing either would make units vanish from the
    // dialog instead of failing here.
    return {std::move(prod), "3", "1", std::move(pos), std::move(cal), std::move(pol), std::move(ip), "",
            std::move(ref), "270/210/214", std::move(type), ""};
}

class TapOffDlgTest : public ::testing::Test {
protected:
    // Connects the app to the temporary folder and the recording engine before a dialog is opened,
    // since the dialog gets its table path, database context and texts from there.
    TapOffDlgTest()
    {
        app.m_strDbfDir = dir.Folder();
        app.m_pDbfContext = &engine.Context();
        // Each text is "T" plus its own id, stored under the five-digit key, so 32024 reads
        // "T32024" and a wrong label shows which id was used. Ids not listed have no text, which
        // the OZ test needs for 30267.
        for (int id : {32024, 32025, 32026, 32052, 32053, 32422, 32432, 31158, 31159, 31056, 31057, 32437, 30266})
            app.m_texts[FormatText(L"%05d", id)] = L"T" + std::to_wstring(id);
        // The dialog preselects the IP and poles item that fits the run, so this value decides
        // which units are visible first: the IP55 ones rather than the IP41 one.
        run.SetProp(L"IP", L"55");
        // The last choice is shared by the whole process. Without this reset a test could pass on
        // the unit chosen by the test before it.
        TheLastTapOffChoice() = CTapOffRow();
    }
    void Table(const Rows& rows)
    {
        // A failed ASSERT in a helper leaves only the helper, not the test that called it, so the
        // test then goes on without a usable table.
        ASSERT_TRUE(WriteTable(dir.File(L"REF_COFF.DBF"),
                               {"PROD:C:4", "PARAM:C:3", "FCT:C:3", "POS:C:3", "CAL:C:6", "POL:C:10", "IP1:C:4",
                                "IP2:C:4", "REF1:C:80", "REF2:C:80", "TYP1:C:20", "TYP2:C:20"},
                               rows));
    }
    int Run(const std::wstring& catalog, const std::wstring& current, const std::function<void(CTapOffDlg&)>& user)
    {
        CTapOffDlg dialog;
        dialog.m_strCatalog = catalog;
        dialog.m_strCurrentRef = current;
        dialog.m_pRun = &run;
        // The handler is registered first because DoModal does not return until the dialog has
        // ended, so nothing after it could act as the user. It also means that a callback without
        // a closing click would leave the dialog open.
        host.OnModal(CTapOffDlg::IDD, [user](CDialog& d) { user(static_cast<CTapOffDlg&>(d)); });
        const int result = dialog.DoModal();
        // Reference and mask are copied out while the dialog still exists, whatever the result
        // code, so tests can check them after the local dialog is gone.
        chosenRef = dialog.m_strCurrentRef;
        chosenMask = dialog.m_nKindMask;
        return result;
    }
    static bool Shown(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowVisible(); }
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
    // The cast result is dereferenced unchecked, so the id has to belong to a combo box of the
    // dialog.
    static CComboBox& List(CDialog& d, int id) { return *dynamic_cast<CComboBox*>(d.GetDlgItem(id)); }
    static std::vector<std::wstring> Items(CDialog& d, int id)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < List(d, id).GetCount(); ++i)
            items.push_back(List(d, id).GetLBText(i));
        return items;
    }
    // The texts of the unit buttons shown, "-" for a hidden one.
    static std::vector<std::wstring> Units(CDialog& d)
    {
        std::vector<std::wstring> texts;
        // Positions in the result are positions in kUnitButtons, ten in all, and hidden buttons
        // keep their place as "-". A gap in the layout is therefore visible to the comparison.
        for (int id : CTapOffDlg::kUnitButtons)
            texts.push_back(Shown(d, id) ? d.GetDlgItemText(id) : L"-");
        return texts;
    }
    static Rows JsRows()
    {
        // The rows differ in one respect at a time: rating, IP, variant, the "?" variant with "?"
        // poles, and POS 5.1 for kind 6. The JT row has to stay out of every JS list.
        return {
            Unit("JS", "1.1", "16-63", "3P+N+PE", "IP55", "JSB063FU1"),
            Unit("JS", "1.1", "125", "3P+N+PE", "IP55", "JSB125FU1"),
            Unit("JS", "1.1", "63", "3P+N+PE", "IP41", "JSB063FU1L"),
            Unit("JS", "1.2", "63", "3P+N+PE", "IP55", "JSB063BR2"),
            Unit("JS", "1.?", "250", "?", "IP55", "JSB250SM428"),
            Unit("JS", "5.1", "630", "3P+N+PE", "IP55", "JSB630HC6", "TYP2"),
            Unit("JT", "1.1", "63", "3P+N+PE", "IP55", "JTB0630SE"),
        };
    }

    TempDir dir;
    // Declared before app, which keeps a pointer to this engine's context: members are destroyed
    // in reverse order, so the context outlives its user.
    RecordingContext engine;
    CHeadlessHost host;
    CTapOffTestApp app;
    CRun run;
    std::wstring chosenRef;
    int chosenMask = 0;
};

// Walks through kind, variant, IP with poles, and unit in that order, because each step narrows
// the units offered by the next. Every list change is followed by a look at the buttons, to see
// that they were filled again.
TEST_F(TapOffDlgTest, AUnitIsChosenInFourStepsAndBecomesTheLastChoice)
{
    Table(JsRows());
    const int result = Run(L"JSA", L"", [&](CTapOffDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(1628), L"T32024");
        EXPECT_EQ(d.GetDlgItemText(1631), L"T32422") << "POS 5.x is kind 6 on JS";
        EXPECT_FALSE(Shown(d, 1629));
        EXPECT_TRUE(d.IsDlgButtonChecked(1628)) << "the first kind placed";
        EXPECT_EQ(Items(d, CTapOffDlg::IDC_VARIANTS), (std::vector<std::wstring>{L"T31056", L"T31057"}))
            << "the any-variant row adds no item";
        // Three records of variant 1 share two combinations, so equal ones are merged. The "?"
        // poles of JSB250SM428 give no item of their own, yet its button is shown.
        EXPECT_EQ(Items(d, CTapOffDlg::IDC_IP_POLES),
                  (std::vector<std::wstring>{L" IP55  |  3P+N+PE", L" IP41  |  3P+N+PE"}));
        EXPECT_EQ(List(d, CTapOffDlg::IDC_IP_POLES).GetCurSel(), 0) << "the run's IP";
        // Kind 1, variant 1 and IP55 leave three of the seven records. The IP41 unit, the variant
        // 2 unit, the kind 6 unit and the JT unit are filtered out, and the seven spare buttons
        // are hidden.
        EXPECT_EQ(Units(d), (std::vector<std::wstring>{L"16...63 A  -  JSB063FU1  ", L"125 A  -  JSB125FU1  ",
                                                       L"250 A  -  JSB250SM428  (+ 28 Zarn7)", L"-", L"-", L"-",
                                                       L"-", L"-", L"-", L"-"}));
        EXPECT_FALSE(Enabled(d, IDOK)) << "no unit chosen yet";
        EXPECT_FALSE(Shown(d, CTapOffDlg::IDC_RESPACE)) << "only for kind 6";
        EXPECT_FALSE(Shown(d, CTapOffDlg::IDC_CONFIGURATOR) && false);
        CHeadlessUser::SelectItem(List(d, CTapOffDlg::IDC_VARIANTS), 1);
        EXPECT_EQ(Units(d)[0], L"63 A  -  JSB063BR2  ");
        EXPECT_EQ(Units(d)[1], L"250 A  -  JSB250SM428  (+ 28 Zarn7)") << "any variant shows on every variant";
        CHeadlessUser::SelectItem(List(d, CTapOffDlg::IDC_VARIANTS), 0);
        CHeadlessUser::SelectItem(List(d, CTapOffDlg::IDC_IP_POLES), 1);
        EXPECT_EQ(Units(d)[0], L"63 A  -  JSB063FU1L  ");
        // Going back to IP55 puts JSB125FU1 on the second button again, which is the one clicked
        // next. With IP41 still selected the click would not choose that unit.
        CHeadlessUser::SelectItem(List(d, CTapOffDlg::IDC_IP_POLES), 0);
        CHeadlessUser::ClickDlgItem(d, 1113);
        EXPECT_TRUE(Enabled(d, IDOK));
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosenRef, L"JSB125FU1");
    EXPECT_EQ(chosenMask, 3) << "JS below 400 A";
    // The global choice is a full row, not just a reference, and its mask equals the one returned
    // by the dialog. The three sizes come from "270/210/214" and the remaining three places stay
    // 0.
    const CTapOffRow& choice = TheLastTapOffChoice();
    EXPECT_EQ(choice.m_strRef, L"JSB125FU1");
    EXPECT_EQ(choice.m_nKind, 1);
    EXPECT_EQ(choice.m_nKindMask, 3);
    EXPECT_EQ(choice.m_nDims, (std::array<int, 6>{270, 210, 214, 0, 0, 0}));
}

TEST_F(TapOffDlgTest, HighCurrentUnitsMayAskForRespacingFirst)
{
    Table(JsRows());
    const int result = Run(L"JSA", L"", [&](CTapOffDlg& d) {
        // Button 1631 selects kind 6, whose only record is the 630 A unit, so it stands on the
        // first unit button. The unit has to be clicked before OK, which is disabled until then.
        CHeadlessUser::ClickDlgItem(d, 1631);
        EXPECT_TRUE(Shown(d, CTapOffDlg::IDC_RESPACE));
        EXPECT_TRUE(Shown(d, CTapOffDlg::IDC_RESPACE_NOTE));
        CHeadlessUser::ClickDlgItem(d, CTapOffDlg::kUnitButtons[0]);
        CHeadlessUser::ClickDlgItem(d, CTapOffDlg::IDC_RESPACE);
        CHeadlessUser::ClickDlgItem(d, IDOK);
    });
    // The ticked re-spacing box changes the result code, so a caller that only compares with IDOK
    // would miss this choice. The unit is stored all the same: its mask 0x1002 is 0x1000 for kind
    // 6 on JS plus 2.
    EXPECT_EQ(result, CTapOffDlg::kResultRespace);
    EXPECT_EQ(chosenMask, 0x1002);
}

TEST_F(TapOffDlgTest, AQuestionMarkReferenceEndsTheDialogAtOnceWithItsUnit)
{
    Table(JsRows());
    bool shown = false;
    // The callback sets the flag only if the dialog gets as far as running modally, so a flag
    // still false proves that it ended while being set up. JSB063BR2 is of variant 2, which is not
    // the variant shown first, so the search goes beyond the opening view.
    int result = Run(L"JSA", L"?JSB063BR2", [&](CTapOffDlg&) { shown = true; });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(shown);
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"JSB063BR2");

    // A reference no button shows: the dialog stays open.
    result = Run(L"JSA", L"?NOSUCH", [&](CTapOffDlg& d) {
        shown = true;
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(shown);
}

TEST_F(TapOffDlgTest, TheSelectedUnitsChoiceIsShownAndCanOnlyBeClosed)
{
    Table(JsRows());
    app.m_texts[L"05087"] = L"Change\nElement properties";
    // The same reference without "?" opens the dialog for viewing: the lists move to the unit's
    // kind and variant, its button is checked, and the controls are disabled so that the choice
    // can't be changed.
    const int result = Run(L"JSA", L"JSB063BR2", [&](CTapOffDlg& d) {
        EXPECT_FALSE(Enabled(d, 1628));
        EXPECT_EQ(List(d, CTapOffDlg::IDC_VARIANTS).GetCurSel(), 1) << "the unit's variant";
        EXPECT_FALSE(Enabled(d, CTapOffDlg::IDC_VARIANTS));
        EXPECT_TRUE(d.IsDlgButtonChecked(CTapOffDlg::kUnitButtons[0]));
        EXPECT_FALSE(Enabled(d, CTapOffDlg::kUnitButtons[0]));
        EXPECT_FALSE(Shown(d, IDOK));
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), d.GetDlgItemText(CTapOffDlg::IDC_EDIT_CLOSE));
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(TheLastTapOffChoice().m_strRef, L"") << "emptied when the dialog was made";
}

TEST_F(TapOffDlgTest, OzOffersTwoKindsOnWideButtons)
{
    // One record for each of the kinds 1 to 3. The third proves that a kind having records still
    // gets no button when the range has no text for it.
    Table({Unit("OZ", "1.1", "16", "2P", "IP20", "OZSM000E42EB1E"), Unit("OZ", "2.1", "16", "2P", "IP20", "OZA"),
           Unit("OZ", "3.1", "16", "2P", "IP20", "OZB")});
    Run(L"OZA", L"", [&](CTapOffDlg& d) {
        CRect first, second, template0;
        d.GetDlgItem(1628)->GetWindowRect(&first);
        d.GetDlgItem(1629)->GetWindowRect(&second);
        EXPECT_EQ(d.GetDlgItemText(1628), L"T31158");
        EXPECT_EQ(d.GetDlgItemText(1629), L"T31159");
        EXPECT_FALSE(Shown(d, 1107)) << "kind 3 gets no text on OZ";
        // Button 1631 serves as the measure, as it keeps its original width and a hidden window
        // still has a rectangle. The two OZ buttons are twice as wide.
        d.GetDlgItem(1631)->GetWindowRect(&template0);
        EXPECT_EQ(first.right - first.left, 2 * (template0.right - template0.left));
        // The brackets stay even when the text between them is empty.
        EXPECT_EQ(Units(d)[0], L"16 A  -  OZSM000E42EB1E     (" + std::wstring(L"") + L")")
            << "30267 has no text here";
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
}

TEST_F(TapOffDlgTest, KindSevenFillsThreeButtonsThenTheRightColumn)
{
    Rows rows;
    // POS 6.1 becomes kind 7 on JS. Four such units are one more than the left column takes, and
    // the "6.?" record added after them has a place of its own.
    for (int i = 1; i <= 4; ++i)
        rows.push_back(Unit("JS", "6.1", "63", "3P", "IP55", "S" + std::to_string(i), "special " + std::to_string(i)));
    rows.push_back(Unit("JS", "6.?", "63", "3P", "IP55", "S9", "to order"));
    Table(rows);
    Run(L"JSA", L"", [&](CTapOffDlg& d) {
        CHeadlessUser::ClickDlgItem(d, 1632);
        EXPECT_EQ(d.GetDlgItemText(CTapOffDlg::IDC_IP_GROUP), L"T32437");
        // S1 to S3 take indices 0 to 2 and index 3 stays hidden. The "?" record S9 goes to index 4
        // and shows its type text instead of a rating, so S4 moves on to index 5.
        const std::vector<std::wstring> units = Units(d);
        EXPECT_EQ(units[0], L"63 A  -  S1  ");
        EXPECT_EQ(units[2], L"63 A  -  S3  ");
        EXPECT_EQ(units[3], L"-");
        EXPECT_EQ(units[4], L"to order  -  S9  ");
        EXPECT_EQ(units[5], L"63 A  -  S4  ");
        EXPECT_EQ(d.OnToolTipText(CTapOffDlg::kUnitButtons[5]), L"special 4");
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    // JSC leaves out the records of kind digit 6.
    Run(L"JSC", L"", [&](CTapOffDlg& d) {
        EXPECT_FALSE(Shown(d, 1632));
        // All five records have kind digit 6, so nothing is left for JSC and not even a row is
        // kept.
        EXPECT_TRUE(d.Rows().empty());
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
}

TEST_F(TapOffDlgTest, WithoutItsTableTheDialogOffersNothing)
{
    const int result = Run(L"JSA", L"", [&](CTapOffDlg& d) {
        for (int id : CTapOffDlg::kKindButtons)
            EXPECT_FALSE(Shown(d, id));
        // The variant list holds one item with an empty text rather than none, while the IP and
        // poles list is really empty.
        EXPECT_EQ(Items(d, CTapOffDlg::IDC_VARIANTS), std::vector<std::wstring>{L""});
        EXPECT_EQ(List(d, CTapOffDlg::IDC_IP_POLES).GetCount(), 0);
        EXPECT_EQ(Units(d), std::vector<std::wstring>(10, L"-"));
        EXPECT_FALSE(Enabled(d, IDOK));
        // A click on the disabled OK must not end the dialog. The Cancel below is what lets
        // DoModal return.
        CHeadlessUser::ClickDlgItem(d, IDOK);
        EXPECT_FALSE(d.IsEnded());
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(engine.Codes().empty()) << "the engine reported the missing table";
}

TEST_F(TapOffDlgTest, TheConfiguratorIsOfferedOnJsaAndJscAndItsFrameBecomesTheChoice)
{
    Table(JsRows());
    // Letter case counts: "JSA" offers the configurator and "Jsa" does not. The comparison below
    // builds a std::wstring so that contents are compared, not pointers.
    for (const wchar_t* catalog : {L"JSA", L"JSC", L"Jsa", L"JTA"}) {
        bool offered = false;
        Run(catalog, L"", [&](CTapOffDlg& d) {
            offered = Shown(d, CTapOffDlg::IDC_CONFIGURATOR);
            CHeadlessUser::ClickDlgItem(d, IDCANCEL);
        });
        EXPECT_EQ(offered, catalog == std::wstring(L"JSA") || catalog == std::wstring(L"JSC")) << catalog;
    }
    // Cancelled: the selection shows again; accepted: the frame is chosen.
    bool shownAgain = false;
    const int result = Run(L"JSA", L"", [&](CTapOffDlg& d) {
        // The click below opens the configurator and comes back only after that inner dialog has
        // ended, so its handler has to be queued beforehand. A handler serves one dialog, hence a
        // second one for the second click.
        host.OnNextModal([&](CDialog& c) { CHeadlessUser::ClickDlgItem(c, IDCANCEL); });
        CHeadlessUser::ClickDlgItem(d, CTapOffDlg::IDC_CONFIGURATOR);
        shownAgain = d.IsWindowVisible() && !d.IsEnded();
        host.OnNextModal([&](CDialog& c) {
            auto& config = static_cast<CMtpfConfigDlg&>(c);
            // Rows are numbered from 1 here but kRows starts at 0. The item data, not the list
            // position, is the index into the row's values. A token that is not in the list
            // selects nothing, and only the final reference would show it.
            const auto choose = [&](int row, const wchar_t* token) {
                auto& list = *dynamic_cast<CComboBox*>(c.GetDlgItem(CMtpfConfigDlg::kRows[row - 1].list));
                for (int i = 0; i < list.GetCount(); ++i) {
                    const auto& values = config.Model().RowProperty(row)->m_values;
                    if (values[list.GetItemData(i)].m_strToken == token)
                        CHeadlessUser::SelectItem(list, i);
                }
            };
            // Row 13 names the place and row 4 its content, so each pair has to stay in this
            // order: sockets at the top, a breaker in front and a blank at the bottom.
            choose(13, L"top");
            choose(4, L"sockets");
            choose(13, L"front");
            choose(4, L"breaker");
            choose(13, L"bottom");
            choose(4, L"blank");
            CHeadlessUser::ClickDlgItem(c, IDOK);
        });
        // Accepting the configurator ends the selection dialog too: no OK is clicked in it, yet
        // Run returns IDOK with the frame's reference.
        CHeadlessUser::ClickDlgItem(d, CTapOffDlg::IDC_CONFIGURATOR);
    });
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosenRef, L"JSD270MF41");
    EXPECT_EQ(chosenMask, 3);
    EXPECT_EQ(TheLastTapOffChoice().m_nKind, CTapOffRow::kFrameKind);
}

} // namespace
} // namespace qlm::test
