// The run catalogue page in the property window on the headless host: its
// lists and their filters, the undo step of each change, the temperature
// and current, and the replacement of the run by a run of another range.
#include "PropWindowFixture.h"

#include "document/CUndoManager.h"
#include "platform/headless/CHeadlessUser.h"
#include "properties/CRunCatalogPage.h"
#include "ranges/CRunJN.h"

namespace {

using namespace qlm::test;

struct CatalogPage : PropWindowFixture {
    // A JTA run with ratings 16 to 40 and neutral options 4 to 8.
    CPagedRun& AddJta(const wchar_t* calibre, const wchar_t* neutral)
    {
        CPagedRun& run = AddRun(L"JTA");
        auto tables = MakeTestRangeTables();
        // Each label carries its amps after the slash, and that part is what the rating list
        // shows: JTA25/250 A appears as 250 A.
        tables->m_arrRatings = {{L"16", L"JTA16/160 A"}, {L"25", L"JTA25/250 A"}, {L"32", L"JTA32/320 A"},
                                {L"40", L"JTA40/400 A"}};
        tables->m_arrNeutrals = {{L"4", L"3P+N"}, {L"5", L"3P+2N"}, {L"6", L"3P+N+PE"}, {L"8", L"3P+2N+PE"}};
        run.SetRangeTables(tables);
        run.SetProp(L"Calibre", calibre);
        run.SetProp(L"Neutral", neutral);
        doc->SetCurrentRun(&run);
        return run;
    }
    // Opens the run in the property window and expects the catalogue page, index 1, to be in
    // front; the caller gets whatever page is current.
    CPropPage& Show(CRun& run)
    {
        CPropDialog& window = ShowObject(run);
        EXPECT_EQ(window.GetCurrentIndex(), 1);
        return *window.GetCurrentPage();
    }
    std::vector<std::wstring> Items(CComboBox& list)
    {
        std::vector<std::wstring> items;
        for (int i = 0; i < list.GetCount(); ++i)
            items.push_back(list.GetItemText(i));
        return items;
    }
    // This is the undo position, so callers compare it with an earlier reading instead of a fixed
    // number.
    int Steps() { return doc->GetUndoManager().GetPosition(); }
};

TEST_F(CatalogPage, NeutralSixListsTwoRatingsAndNeutralFourRelistsThemAll)
{
    CPagedRun& run = AddJta(L"25", L"6");
    CPropPage& page = Show(run);
    CComboBox& ratings = Combo(page, CRunCatalogPage::kRating);
    EXPECT_EQ(Items(ratings), (std::vector<std::wstring>{L"250 A", L"320 A"}));
    EXPECT_EQ(ratings.GetItemText(ratings.GetCurSel()), L"250 A");
    EXPECT_TRUE(Combo(page, CRunCatalogPage::kOption).IsWindowVisible()); // the colour option of 25 with 6

    // Read after the page is shown, because opening it can itself add a step when the rating is
    // not offered. The change of neutral then counts as one step although the rating list is
    // refilled with it.
    const int before = Steps();
    CComboBox& neutrals = Combo(page, CRunCatalogPage::kNeutral);
    ASSERT_EQ(neutrals.GetItemText(0), L"3P+N");
    CHeadlessUser::SelectItem(neutrals, 0);
    EXPECT_EQ(RunProp(run, L"Neutral"), L"4");
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Items(ratings), (std::vector<std::wstring>{L"160 A", L"250 A", L"320 A", L"400 A"}));
    EXPECT_EQ(ratings.GetItemText(ratings.GetCurSel()), L"250 A");
    EXPECT_FALSE(Combo(page, CRunCatalogPage::kOption).IsWindowVisible());
}

TEST_F(CatalogPage, ARatingChangeIsOneUndoStep)
{
    CPagedRun& run = AddJta(L"25", L"4");
    CPropPage& page = Show(run);
    const int before = Steps();
    CComboBox& ratings = Combo(page, CRunCatalogPage::kRating);
    CHeadlessUser::SelectItem(ratings, 3);
    EXPECT_EQ(RunProp(run, L"Calibre"), L"40");
    EXPECT_EQ(Steps(), before + 1);
    ASSERT_EQ(doc->GetUndoManager().Undo(), 1);
    // The run is taken from the document again rather than through the reference held from before
    // the undo.
    EXPECT_EQ(RunProp(*doc->GetCurrentRun(), L"Calibre"), L"25");
}

TEST_F(CatalogPage, ARatingNotOfferedMovesToTheFirstListedAsAnUndoStep)
{
    CPagedRun& run = AddJta(L"32", L"8"); // with neutral 8 only 25 is offered
    // Read before the page opens: showing it is what moves 32 to 25 and records the step.
    const int before = Steps();
    CPropPage& page = Show(run);
    EXPECT_EQ(RunProp(run, L"Calibre"), L"25");
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(Items(Combo(page, CRunCatalogPage::kRating)), (std::vector<std::wstring>{L"250 A"}));
}

TEST_F(CatalogPage, TemperatureAndTheCurrentItGives)
{
    CPagedRun& run = AddJta(L"25", L"4");
    // 38 is not a listed temperature; the page selects 40, whose factor of 0.9 then applies to the
    // current.
    run.SetProp(L"TEMP", L"38");
    CPropPage& page = Show(run);
    CComboBox& temps = Combo(page, CRunCatalogPage::kTemp);
    EXPECT_EQ(Items(temps), (std::vector<std::wstring>{L"35\u00B0C", L"40\u00B0C"}));
    EXPECT_EQ(temps.GetCurSel(), 1);
    // The current is that of the rating's label, not of its code.
    EXPECT_EQ(page.GetDlgItemText(CRunCatalogPage::kCurrent), L"225 A"); // 0.9 x 250
    CHeadlessUser::SelectItem(temps, 0);
    EXPECT_EQ(RunProp(run, L"TEMP"), L"35");
    EXPECT_EQ(page.GetDlgItemText(CRunCatalogPage::kCurrent), L"250 A");

    // A typed current picks the rating above the last one below it.
    CHeadlessUser::TypeDlgItem(page, CRunCatalogPage::kCurrent, L"300");
    CHeadlessUser::PressKey(*page.GetDlgItem(CRunCatalogPage::kCurrent), VK_RETURN);
    EXPECT_EQ(RunProp(run, L"Calibre"), L"32");
    EXPECT_EQ(page.GetDlgItemText(CRunCatalogPage::kCurrent), L"320 A");
    // No listed rating lies below 0, so the choice falls on the first one.
    CHeadlessUser::TypeDlgItem(page, CRunCatalogPage::kCurrent, L"lots");
    CHeadlessUser::PressKey(*page.GetDlgItem(CRunCatalogPage::kCurrent), VK_RETURN);
    EXPECT_EQ(RunProp(run, L"Calibre"), L"16"); // not a number: 0
}

TEST_F(CatalogPage, ARunWithoutRatingsOrTemperaturesShowsEmptyLists)
{
    CPagedRun& run = AddJta(L"25", L"4");
    // These tables replace the ones AddJta set, its ratings included. Without derating rows the
    // temperature list stays empty and the current field is hidden rather than left blank.
    auto tables = MakeTestRangeTables();
    tables->m_arrDerating.clear();
    run.SetRangeTables(tables);
    CPropPage& page = Show(run);
    EXPECT_EQ(Combo(page, CRunCatalogPage::kTemp).GetCount(), 0);
    EXPECT_FALSE(page.GetDlgItem(CRunCatalogPage::kCurrent)->IsWindowVisible());
}

TEST_F(CatalogPage, TheSameCatalogueOrOneWithoutARunClassChangesNothing)
{
    CPagedRun& run = AddJta(L"25", L"4");
    CPropPage& page = Show(run);
    CComboBox& catalogs = Combo(page, CRunCatalogPage::kCatalog);
    EXPECT_EQ(Items(catalogs),
              (std::vector<std::wstring>{L"JTA : Trunking A", L"JNA : Lighting", L"XYZ : Not a range"}));
    EXPECT_EQ(catalogs.GetCurSel(), 0);
    const int before = Steps();
    CHeadlessUser::SelectItem(catalogs, 2);
    // A run is replaced only once messages are pumped, so without this call the checks below would
    // hold even if a replacement were still pending.
    host.PumpMessages();
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(doc->GetCurrentRun(), &run);
    EXPECT_EQ(RunProp(run, L"Catalog"), L"JTA");
    // The list itself goes back to JTA, so it keeps agreeing with the run.
    EXPECT_EQ(catalogs.GetCurSel(), 0);
}

TEST_F(CatalogPage, AnotherCatalogueReplacesTheRunAndTheWindowShowsTheNewOne)
{
    CPagedRun& run = AddJta(L"25", L"4");
    run.SetProp(L"Name", L"Main");
    // The slot number outlives the run object: after the pump another object sits there, so the
    // run is looked up by index and the old reference is left alone.
    const int index = doc->FindRun(&run);
    CPropPage& page = Show(run);
    const int before = Steps();
    CHeadlessUser::SelectItem(Combo(page, CRunCatalogPage::kCatalog), 1);
    // The undo step is recorded at once, while the exchange of the objects waits for the message
    // queue.
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(doc->GetRun(index), &run); // not before the current message is done
    host.PumpMessages();

    // The class follows from the catalogue: JNA gives a CRunJN. The name is carried over from the
    // old run.
    auto* fresh = dynamic_cast<CRunJN*>(doc->GetRun(index));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(RunProp(*fresh, L"Catalog"), L"JNA");
    EXPECT_EQ(RunProp(*fresh, L"Name"), L"Main");
    CPropDialog* window = CPropDialog::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsPinned());
    EXPECT_EQ(window->GetShownObject(), fresh);
    EXPECT_EQ(window->GetCurrentIndex(), 1);
}

TEST_F(CatalogPage, TheColourOptionOfJtaRuns)
{
    CPagedRun& run = AddJta(L"25", L"8");
    CPropPage& page = Show(run);
    CComboBox& colour = Combo(page, CRunCatalogPage::kOption);
    ASSERT_TRUE(colour.IsWindowVisible());
    EXPECT_EQ(colour.GetCurSel(), 0);
    CHeadlessUser::SelectItem(colour, 1);
    EXPECT_EQ(RunProp(run, L"RAL"), L"7035");
    // Going back to the first item leaves RAL unset instead of storing a value for it.
    CHeadlessUser::SelectItem(colour, 0);
    EXPECT_EQ(RunProp(run, L"RAL"), L"(none)");
}

} // namespace
