// The run pages in the property window on the headless host: name, IP,
// thermal, preferred lengths and supports, each loading the run's
// properties and writing them back when committed.
#include "PropWindowFixture.h"

#include "document/CDimension.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CRunIpPage.h"
#include "properties/CRunLengthsPage.h"
#include "properties/CRunNamePage.h"
#include "properties/CRunSupportsPage.h"
#include "properties/CRunThermalPage.h"

namespace {

using namespace qlm::test;

// The pages of a CPagedRun, by tab.
enum Tab { kName, kCatalog, kIp, kThermal, kLengths, kSupports };

// Adds tab selection and committing to the window fixture. A page returned by Show belongs to the
// window and is replaced when another object is shown, so a test must finish with one page before
// it calls Show again.
struct Pages : PropWindowFixture {
    // Shows the run on that tab; answers the page. The window is pinned:
    // unpinned, it would close once another object took the place of the
    // one it shows.
    CPropPage& Show(CRun& run, Tab tab)
    {
        // The pin has to be set before ShowObject, which pumps the messages and would let a
        // pending close through.
        Open().SetPinned(true);
        CPropDialog& window = ShowObject(run);
        EXPECT_TRUE(window.SelectPage(tab));
        return *window.GetCurrentPage();
    }
    // Commits the current page as the window does when another tab is
    // chosen.
    void Commit() { CPropDialog::Get()->GetCurrentPage()->Commit(); }
    bool Checked(CPropPage& page, int id) { return page.IsDlgButtonChecked(id) != 0; }
    // The control must exist on the page, since the pointer is used unchecked; a hidden control is
    // still found, a wrong id is not.
    bool Visible(CPropPage& page, int id) { return page.GetDlgItem(id)->IsWindowVisible(); }
};

TEST_F(Pages, NameAndCommentAreWrittenAndEscapeBringsTheStoredOnesBack)
{
    CPagedRun& run = AddRun();
    CPropPage& page = Show(run, kName);
    CHeadlessUser::TypeDlgItem(page, CRunNamePage::kName, L"Riser east");
    CHeadlessUser::PressKey(*page.GetDlgItem(CRunNamePage::kName), VK_ESCAPE);
    EXPECT_EQ(page.GetDlgItemText(CRunNamePage::kName), RunProp(run, L"Name"));
    // Without this the comparison above would also hold if the typed name had been stored before
    // Escape was pressed.
    EXPECT_NE(RunProp(run, L"Name"), L"Riser east");

    CHeadlessUser::TypeDlgItem(page, CRunNamePage::kName, L"Riser east");
    CHeadlessUser::TypeDlgItem(page, CRunNamePage::kComment, L"Second floor");
    // Return in the name field commits the whole page, so the comment typed in the other field is
    // stored as well.
    CHeadlessUser::PressKey(*page.GetDlgItem(CRunNamePage::kName), VK_RETURN);
    EXPECT_EQ(RunProp(run, L"Name"), L"Riser east");
    EXPECT_EQ(RunProp(run, L"Comment"), L"Second floor");
}

TEST_F(Pages, ControlsGrowByFourFifthsOfTheirHeightARow)
{
    CPagedRun& run = AddRun();
    CPropPage& page = Show(run, kIp);
    CWnd& list = *page.GetDlgItem(CRunIpPage::kIpList);
    struct Case {
        int height, rows, expected;
    };
    // The growth is height times rows times 4/5, cut to a whole number only at the end: 12 by 10
    // rows adds 96 and gives 108, whereas cutting 9.6 to 9 for each row would give 102. For 21 and
    // one row, 16.8 becomes 16 and the result is 37.
    for (const Case& c : {Case{12, 10, 108}, Case{21, 1, 37}, Case{20, 0, 20}}) {
        list.SetWindowPos(nullptr, 0, 0, 80, c.height, SWP_NOMOVE | SWP_NOZORDER);
        page.GrowControl(CRunIpPage::kIpList, c.rows);
        CRect rect;
        list.GetWindowRect(&rect);
        EXPECT_EQ(rect.Height(), c.expected) << c.height << " by " << c.rows;
        EXPECT_EQ(rect.Width(), 80);
    }
    page.GrowControl(4242, 3); // no such control: nothing happens
}

TEST_F(Pages, PreferredLengthsKeepOneAllowedExceptOnJtRuns)
{
    // Only two lengths are given, and the zeros leave the third and fourth boxes hidden.
    CPagedRun& jn = AddRun(L"JNA", {3000, 2000, 0, 0});
    CPropPage& page = Show(jn, kLengths);
    const int first = CRunLengthsPage::kFirstBox;
    EXPECT_EQ(page.GetDlgItemText(first), doc->GetUnitSystem().FormatCompound(3000));
    EXPECT_TRUE(Visible(page, first + 1));
    EXPECT_FALSE(Visible(page, first + 2));
    EXPECT_FALSE(Visible(page, first + 3));
    ASSERT_TRUE(Checked(page, first) && Checked(page, first + 1));
    // Both boxes start checked with nothing stored. What gets stored is the length that is no
    // longer allowed: unchecking the second box writes 2000 under L2, while the first, still
    // allowed, has no property.
    CHeadlessUser::ClickDlgItem(page, first + 1);
    Commit();
    EXPECT_EQ(RunProp(jn, L"L2"), L"2000");
    EXPECT_EQ(RunProp(jn, L"L1"), L"(none)");
    CHeadlessUser::ClickDlgItem(page, first);
    EXPECT_TRUE(Checked(page, first)); // the last allowed length stays

    // On a JTA run both boxes may be cleared, and then both lengths are stored as not allowed.
    CPagedRun& jt = AddRun(L"JTA");
    CPropPage& jtPage = Show(jt, kLengths);
    CHeadlessUser::ClickDlgItem(jtPage, first);
    CHeadlessUser::ClickDlgItem(jtPage, first + 1);
    EXPECT_FALSE(Checked(jtPage, first) || Checked(jtPage, first + 1));
    Commit();
    EXPECT_EQ(RunProp(jt, L"L1"), L"4000");
    EXPECT_EQ(RunProp(jt, L"L2"), L"2000");
}

TEST_F(Pages, ElbowChoicesStoreOnlyWhatDiffersFromTheRangeDefault)
{
    struct Case {
        const wchar_t* catalog;
        const wchar_t* stored;
        bool opensOnJunction;
        int clicked;
        const wchar_t* written;
    };
    // The range default differs: JRA opens on the junction elbow and stores only STD, while JTA
    // opens on the standard one and stores only JCT. A clicked value of 0 means that the page is
    // committed untouched. The last case shows that an older spelling is rewritten: "ALL" opens as
    // junction and is committed as JCT.
    const Case cases[] = {
        {L"JRA", L"", true, 0, L"(none)"},
        {L"JRA", L"", true, CRunLengthsPage::kElbowStd, L"STD"},
        {L"JTA", L"", false, 0, L"(none)"},
        {L"JTA", L"", false, CRunLengthsPage::kElbowJct, L"JCT"},
        {L"JTA", L"ALL", true, 0, L"JCT"},
    };
    for (const Case& c : cases) {
        // Takes exactly three characters, so each catalogue name in the table must have at least
        // that many.
        SCOPED_TRACE(testing::Message() << std::string(c.catalog, c.catalog + 3) << " " << c.clicked);
        CPagedRun& run = AddRun(c.catalog);
        run.SetProp(L"ELBOWS", c.stored);
        CPropPage& page = Show(run, kLengths);
        EXPECT_EQ(Checked(page, CRunLengthsPage::kElbowJct), c.opensOnJunction);
        if (c.clicked)
            CHeadlessUser::ClickDlgItem(page, c.clicked);
        Commit();
        EXPECT_EQ(RunProp(run, L"ELBOWS"), c.written);
    }
}

TEST_F(Pages, ThermalModesAndTheirNumbers)
{
    CPagedRun& run = AddRun();
    run.SetProp(L"THERMAL", L"2/30/40/50");
    CPropPage& page = Show(run, kThermal);
    CComboBox& mode = Combo(page, CRunThermalPage::kMode);
    // The mode number is also the index of the item in the list.
    EXPECT_EQ(mode.GetCurSel(), 2);
    EXPECT_EQ(page.GetDlgItemText(CRunThermalPage::kFirst), L"30");
    EXPECT_EQ(page.GetDlgItemText(CRunThermalPage::kSecond), L"40");
    EXPECT_EQ(page.GetDlgItemText(CRunThermalPage::kThird), L"50");
    CHeadlessUser::TypeDlgItem(page, CRunThermalPage::kSecond, L"forty");
    Commit();
    EXPECT_EQ(RunProp(run, L"THERMAL"), L"2/30/0/50"); // not a number: 0

    // Choosing mode 1 empties and hides the number fields at once, so the commit that follows
    // writes zeros and the old 30 and 50 do not come back.
    CHeadlessUser::SelectItem(mode, 1);
    EXPECT_EQ(page.GetDlgItemText(CRunThermalPage::kFirst), L"");
    EXPECT_FALSE(Visible(page, CRunThermalPage::kFirst));
    Commit();
    EXPECT_EQ(RunProp(run, L"THERMAL"), L"1/0/0/0");
    // Mode 0 is not written as text: committing it removes the property.
    CHeadlessUser::SelectItem(mode, 0);
    Commit();
    EXPECT_EQ(RunProp(run, L"THERMAL"), L"(none)");
}

TEST_F(Pages, IpWithoutAnOptionListShowsIp55AndWritesNothing)
{
    CPagedRun& run = AddRun();
    auto tables = MakeTestRangeTables();
    tables->m_bHasIpOptions = false;
    run.SetRangeTables(tables);
    // Setting up the run and its tables may already have marked it as modified, so the count
    // starts again here and the last check sees only what the page did.
    run.m_nModified = 0;
    CPropPage& page = Show(run, kIp);
    CComboBox& ip = Combo(page, CRunIpPage::kIpList);
    ASSERT_EQ(ip.GetCount(), 1);
    EXPECT_EQ(ip.GetItemText(0), L"IP55");
    EXPECT_FALSE(ip.IsWindowEnabled());
    Commit();
    EXPECT_EQ(RunProp(run, L"IP"), L"(none)");
    EXPECT_EQ(run.m_nModified, 0); // showing and leaving the page changed nothing
}

TEST_F(Pages, SprinklerChoiceOnJsaRunsAndItsRemovalElsewhere)
{
    CPagedRun& jsa = AddRun(L"JSA");
    CPropPage& page = Show(jsa, kIp);
    CComboBox& spk = Combo(page, CRunIpPage::kSpkList);
    ASSERT_TRUE(spk.IsWindowVisible());
    // The choice is stored as soon as it is made, without a Commit. The item index is the value,
    // and item 0 removes the property.
    CHeadlessUser::SelectItem(spk, 2);
    EXPECT_EQ(RunProp(jsa, L"SPK"), L"2");
    CHeadlessUser::SelectItem(spk, 0);
    EXPECT_EQ(RunProp(jsa, L"SPK"), L"(none)");

    CPagedRun& jta = AddRun(L"JTA");
    jta.SetProp(L"SPK", L"1");
    // Merely showing the page removes the sprinkler property from a run that is not JSA; no commit
    // is needed.
    CPropPage& other = Show(jta, kIp);
    EXPECT_FALSE(Combo(other, CRunIpPage::kSpkList).IsWindowVisible());
    EXPECT_EQ(RunProp(jta, L"SPK"), L"(none)");
    EXPECT_TRUE(Visible(other, CRunIpPage::kGroupIndex));
    // This box also writes directly: one click on a run that has nothing stored for it gives 0.
    CHeadlessUser::ClickDlgItem(other, CRunIpPage::kGroupIndex);
    EXPECT_EQ(RunProp(jta, L"INDEXGRP"), L"0");
}

TEST_F(Pages, SupportSpacingIsStoredInMillimetresAndJunkIsRefused)
{
    CPagedRun& run = AddRun();
    CPropPage& page = Show(run, kSupports);
    const CDimension& units = doc->GetUnitSystem();
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kSpacing), units.FormatCompound(3000));
    // The entry mixes units and is converted to millimetres: 2 m and 50 cm become 2500. The
    // negative extra count typed next is raised to 0. After the commit the fields show the stored
    // values again, the spacing once as compound text and once in the plain format.
    CHeadlessUser::TypeDlgItem(page, CRunSupportsPage::kSpacing, L"2m 50cm");
    CHeadlessUser::TypeDlgItem(page, CRunSupportsPage::kExtra, L"-3");
    Commit();
    EXPECT_EQ(RunProp(run, L"SupportPas"), L"2500");
    EXPECT_EQ(RunProp(run, L"SupportPlus"), L"0");
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kSpacing), units.FormatCompound(2500));
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kSpacingMain), units.Format(2500));
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kExtra), L"0");

    // Losing activation drops a bad value without a word.
    const int beeps = host.BeepCount();
    CHeadlessUser::TypeDlgItem(page, CRunSupportsPage::kSpacing, L"two metres");
    // The window is pinned, so it survives the deactivation and its field can still be read: it is
    // back to the stored 2500.
    Deactivate(*CPropDialog::Get());
    EXPECT_EQ(host.BeepCount(), beeps);
    EXPECT_EQ(RunProp(run, L"SupportPas"), L"2500");
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kSpacing), units.FormatCompound(2500));

    // Otherwise it is refused: a beep, and nothing stored.
    CHeadlessUser::TypeDlgItem(page, CRunSupportsPage::kSpacing, L"two metres");
    EXPECT_FALSE(page.Commit());
    EXPECT_EQ(host.BeepCount(), beeps + 1);
    EXPECT_EQ(page.m_bReady, 0);
    EXPECT_EQ(RunProp(run, L"SupportPas"), L"2500");
    // Unlike on deactivation, the refused text stays in the field for the user to correct.
    EXPECT_EQ(page.GetDlgItemText(CRunSupportsPage::kSpacing), L"two metres");
}

TEST_F(Pages, SupportKindsComeFromTheTypeTable)
{
    CPagedRun& run = AddRun();
    auto tables = MakeTestRangeTables();
    // The table writes the kinds with a leading zero, but the run stores the plain number: "07"
    // here matches the stored "7" below.
    tables->m_arrDevTypes.push_back({L"80", L"04", L"Wall bracket", L""});
    tables->m_arrDevTypes.push_back({L"80", L"07", L"Ceiling rod", L""});
    run.SetRangeTables(tables);
    run.SetProp(L"SupportH", L"7");
    CPropPage& page = Show(run, kSupports);
    CComboBox& kinds = Combo(page, CRunSupportsPage::kKind);
    // The ID 80 rows whose sub-identifier starts with "0": part kind 0 and
    // the two support kinds.
    ASSERT_EQ(kinds.GetCount(), 3);
    EXPECT_EQ(kinds.GetItemText(kinds.GetCurSel()), L"Ceiling rod");
    // The value stored is the number attached to the item, not its position: item 1 is the wall
    // bracket and writes 4.
    CHeadlessUser::SelectItem(kinds, 1);
    Commit();
    EXPECT_EQ(RunProp(run, L"SupportH"), L"4");
    CHeadlessUser::SelectItem(kinds, 0); // data 0 is no kind
    Commit();
    EXPECT_EQ(RunProp(run, L"SupportH"), L"(none)");
}

} // namespace
