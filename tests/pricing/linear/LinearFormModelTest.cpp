// The linear form's state without its window: parameters from the
// settings, counting lines under tree nodes, tabs, removing lines, price
// lists, computing and the option tables.

#include "LinearTablesFixture.h"

#include "document/CSettingsAccess.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/LinearOptionTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// Drives CLinearFormModel directly, with a map in place of the stored settings and small written
// tables in place of the catalogue. Each test builds its own model, appends lines and reads the
// results back through the model's methods. Selected node, panel state and current line persist
// inside a model between calls, so the steps within a test depend on their order. Where prices are
// computed, table rows are added first, then written, and only then opened as tables.
class CMapSettings : public CSettingsAccess {
public:
    // Looks up "section/key" exactly. A missing key yields the caller's default, while a stored
    // empty text is returned as it is.
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        const auto found = values.find(section + L"/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        values[section + L"/" + key] = value;
    }
    // Public so that a test can fill or change settings without going through WriteSetting.
    std::map<std::wstring, std::wstring> values;
};

// Leaves the slots as CLinearLine's constructor sets them; a test that needs a length fills slot 5
// itself.
CLinearLine FamilyLine(int family, int range = kRangeJTA, int rating = 1600)
{
    CLinearLine line;
    line.m_nFamily = family;
    line.m_nRange = range;
    line.m_nRating = rating;
    line.m_nConductors = 13;
    line.m_strLabel = L"Line";
    return line;
}

TEST(LinearFormModel, ParametersComeFromTheLinearSection)
{
    CMapSettings settings;
    // The odd values probe the number reader: "1,5" stops at the comma and "1e9" at the letter,
    // both giving 1, while "nan" gives 0. "no" for Appli1 must not hide family 1.
    settings.values = {{L"Linear/Coef2", L"0.8"},  {L"Linear/Taux0", L"1,5"}, {L"Linear/JT", L"0.9"},
                       {L"Linear/JS", L"0.7"},     {L"Linear/Services", L"12.5"}, {L"Linear/KCoefs", L"1"},
                       {L"Linear/Taux", L"1e9"},   {L"Linear/Appli2", L"0"},  {L"Linear/Appli1", L"no"},
                       {L"Linear/Coef3", L"nan"}};
    // The constructor reads the settings, so they have to be complete before this line.
    const CLinearFormModel model(&settings);
    EXPECT_DOUBLE_EQ(model.m_params.m_dCoef[2], 0.8);
    EXPECT_DOUBLE_EQ(model.m_params.m_dCoef[3], 0) << "no number reads 0";
    EXPECT_DOUBLE_EQ(model.m_params.m_dConv[0], 1) << "settings use the C locale: 1,5 reads 1";
    EXPECT_DOUBLE_EQ(model.m_params.m_dRangeCoef[kRangeJTC][7], 0.9);
    EXPECT_DOUBLE_EQ(model.m_params.m_dRangeCoef[kRangeJSC][0], 0.7) << "JS-APOD defaults to JS";
    EXPECT_DOUBLE_EQ(model.m_params.m_dRangeCoef[kRangeJHF][0], 1.0);
    EXPECT_DOUBLE_EQ(model.m_params.m_dServices, 12.5);
    EXPECT_EQ(model.m_params.m_bRangeCoefs, 1);
    EXPECT_EQ(model.m_params.m_bConversion, 1) << "1e9 reads 1: no exponents";
    // Family 2 is hidden by its "0"; families 0 and 3 have no entry and are shown by default.
    EXPECT_EQ(model.m_bFamilyShown, (std::array<int, 4>{1, 1, 0, 1})) << "only exactly \"0\" hides a family";
}

TEST(LinearFormModel, NodesCountTheLinesOfShownFamiliesInFamilyOrder)
{
    CLinearFormModel model;
    model.AppendLine(FamilyLine(2)); // 0
    model.AppendLine(FamilyLine(0)); // 1
    model.AppendLine(FamilyLine(1)); // 2
    model.AppendLine(FamilyLine(2)); // 3
    model.AppendLine(FamilyLine(0)); // 4
    model.m_bFamilyShown[1] = 0;
    EXPECT_EQ(model.FindNodeRow(0, CLinearFormModel::kNodeRoot), 4);
    EXPECT_EQ(model.FindNodeRow(1, CLinearFormModel::kNodeRoot), 1);
    EXPECT_EQ(model.FindNodeRow(2, CLinearFormModel::kNodeRoot), 4);
    EXPECT_EQ(model.FindNodeRow(3, CLinearFormModel::kNodeRoot), 0);
    EXPECT_EQ(model.FindNodeRow(4, CLinearFormModel::kNodeRoot), 3);
    EXPECT_EQ(model.FindNodeRow(5, CLinearFormModel::kNodeRoot), -1);
    EXPECT_EQ(model.FindNodeRow(0, CLinearFormModel::FamilyNode(1)), 0);
    // A node number that is a line index stands for that line alone, so it counts 1.
    EXPECT_EQ(model.FindNodeRow(0, 3), 1);
    model.SetSelectedNode(CLinearFormModel::FamilyNode(2));
    EXPECT_EQ(model.FindNodeRow(0, CLinearFormModel::kNodeNone), 2);
    EXPECT_EQ(model.FindNodeRow(2, CLinearFormModel::kNodeNone), 3);
}

TEST(LinearFormModel, TabsFollowTheSelectionAndThePanelState)
{
    CLinearFormModel model;
    model.AppendLine(FamilyLine(0));
    // One situation: node and panel go in, the three tab states and UpdateTabs' return value are
    // expected out.
    struct Case {
        const char* name;
        int node;
        int panel;
        std::array<bool, 3> tabs;
        bool button;
    };
    const Case cases[] = {
        {"no selection", CLinearFormModel::kNodeNone, 0, {false, false, false}, false},
        {"root", CLinearFormModel::kNodeRoot, 0, {false, true, true}, false},
        {"family with a line", CLinearFormModel::FamilyNode(0), 0, {false, false, true}, true},
        {"empty family", CLinearFormModel::FamilyNode(1), 0, {false, false, false}, true},
        {"a line", 0, 0, {true, true, true}, true},
        {"a new line", CLinearFormModel::kNodeNewLine + 1, 0, {true, false, false}, false},
        {"line page open", 0, 1, {true, false, false}, false},
        {"results open", 0, 3, {false, false, true}, false},
    };
    // All cases share one model, so both node and panel are set each time. UpdateTabs must run
    // before IsTabEnabled, which reports the states it worked out.
    for (const Case& c : cases) {
        model.SetSelectedNode(c.node);
        model.SetPanelState(c.panel);
        EXPECT_EQ(model.UpdateTabs(), c.button) << c.name;
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(model.IsTabEnabled(tab), c.tabs[static_cast<std::size_t>(tab)]) << c.name << ", tab " << tab;
    }
    // The last case left the results panel open, so the panel is reset before rows are asked for.
    model.SetPanelState(0);
    model.SetSelectedNode(CLinearFormModel::FamilyNode(1));
    EXPECT_FALSE(model.HasRows()) << "an empty family has nothing to export";
    model.SetSelectedNode(CLinearFormModel::FamilyNode(0));
    EXPECT_TRUE(model.HasRows());
    // The same family has a line, yet an open edit panel alone is enough to leave nothing to
    // export.
    model.SetPanelState(CLinearFormModel::kPanelEdit);
    EXPECT_FALSE(model.HasRows());
}

TEST(LinearFormModel, AHundredLinesFillTheForm)
{
    CLinearFormModel model;
    // The lines go round the four families, 25 to each, so family order differs from index order.
    for (int k = 0; k < CLinearFormModel::kMaxLines; ++k)
        ASSERT_EQ(model.AppendLine(FamilyLine(k % 4)), k);
    EXPECT_EQ(model.AppendLine(FamilyLine(0)), -1);
    model.SetSelectedNode(CLinearFormModel::kNodeNewLine);
    model.UpdateTabs();
    EXPECT_FALSE(model.IsTabEnabled(0)) << "no new line beyond 100";
    EXPECT_EQ(model.FindNodeRow(0, CLinearFormModel::kNodeRoot), 100);
    // The last row is the last line of family 3, index 99, because 99 % 4 is 3.
    EXPECT_EQ(model.FindNodeRow(100, CLinearFormModel::kNodeRoot), 99);
}

TEST(LinearFormModel, RemovingALineMovesTheLaterOnesDown)
{
    CLinearFormModel model;
    for (int k = 0; k < 5; ++k) {
        CLinearLine line = FamilyLine(0);
        line.m_strLabel = L"L" + std::to_wstring(k);
        // Label and slot both carry the original index, so a move that copied only part of a line
        // would show.
        line.m_aSlots[5] = k;
        model.AppendLine(line);
    }
    EXPECT_TRUE(model.RemoveLine(2));
    EXPECT_EQ(model.LineCount(), 4);
    EXPECT_EQ(model.Line(2).m_strLabel, L"L3");
    EXPECT_EQ(model.Line(3).m_aSlots[5], 4);
    // Index 4 can still be read after the count drops to 4; it must hold a reset line, not a
    // second copy of L4.
    EXPECT_EQ(model.Line(4).m_nFamily, -1) << "the freed place is reset";
    EXPECT_FALSE(model.RemoveLine(4));
    EXPECT_FALSE(model.RemoveLine(-1));
}

TEST(LinearFormModel, PriceListsAndTheCurrentOne)
{
    CMapSettings settings;
    settings.values[L"Database/CurrentCat"] = L"12";
    CLinearFormModel model;
    // The setting counts from 1 and the parameter from 0, so "12" becomes 11. Names shift the same
    // way: index 14 was asked for as number 15.
    model.LoadPriceLists(true, [](int n) { return L"List " + std::to_wstring(n); }, &settings);
    EXPECT_EQ(model.m_params.m_nPriceList, 11);
    EXPECT_EQ(model.PriceListName(14), L"List 15");
    settings.values[L"Database/CurrentCat"] = L"3";
    model.LoadPriceLists(false, nullptr, &settings);
    EXPECT_EQ(model.m_params.m_nPriceList, 11) << "only when asked to take the current list";
    // Number 16 is not accepted, and the earlier choice stays instead of being reset.
    settings.values[L"Database/CurrentCat"] = L"16";
    model.LoadPriceLists(true, nullptr, &settings);
    EXPECT_EQ(model.m_params.m_nPriceList, 11);
}

TEST(LinearFormModel, ComputingWithoutTablesLeavesTheLinesAsTheyWere)
{
    LinearTablesFixture tables;
    tables.withForm = false;
    ASSERT_TRUE(tables.Write());
    CLinearFormModel model;
    CLinearLine line = FamilyLine(0);
    line.m_aSlots[5] = 100;
    // A marker value: the failed computation must neither clear nor replace it. Total counts from
    // 1, so Total(1) reads this first entry.
    line.m_aTotals[0] = 77;
    model.AppendLine(line);
    EXPECT_FALSE(model.ComputeLines(-1, *tables.Tables()));
    EXPECT_EQ(model.Line(0).Total(1), 77);
}

TEST(LinearFormModel, ComputingOneLineOrAll)
{
    LinearTablesFixture tables;
    tables.Form("JTA", "5", "", "ELEM/3", "ELEM/3", "ELEM/3");
    tables.Ref("JTA", "ELEM", "", "", "E");
    tables.Article("E", "300");
    ASSERT_TRUE(tables.Write());
    CLinearFormModel model;
    CLinearLine line = FamilyLine(0);
    line.m_aSlots[5] = 1000;
    model.AppendLine(line);
    model.AppendLine(line);
    auto engine = tables.Tables();
    EXPECT_TRUE(model.ComputeLines(1, *engine));
    EXPECT_EQ(model.Line(0).Total(2), 0);
    EXPECT_EQ(model.Line(1).Total(2), 10);
    EXPECT_TRUE(model.ComputeLines(-1, *engine));
    EXPECT_EQ(model.Line(0).Total(2), 10);
    // ComputeLines leaves the tables closed, after working through all the lines.
    EXPECT_FALSE(engine->IsOpen());
}

TEST(LinearFormModel, OptionRows)
{
    CLinearFormModel model;
    // Every option starts switched on, so a 0 in a returned row comes from GetOptionRow's own
    // rules.
    for (auto& row : model.m_nRangeOptions)
        row.fill(1);
    model.m_nRangeOptions[10][24] = 0x1200 | 16;
    model.m_nJblTapOffs = {7, 8, 9};
    model.AppendLine(FamilyLine(0, kRangeJTA, 5000));
    // The rows depend on the current line, so it must be set before the first request.
    model.m_nCurLine = 0;
    const int* row = model.GetOptionRow(1, 0);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[1], 1);

    model.Line(0) = FamilyLine(3, kRangeJBA, 40);
    model.Line(0).m_aSlots[125] = 1;
    row = model.GetOptionRow(1, 0);
    // Only the low part changes, from 16 to 11; the 0x1200 bits above it are kept.
    EXPECT_EQ(row[24], 0x1200 | 11);
    // Slot 125 holds 1, which picks the second of the three values set above: 8.
    EXPECT_EQ(row[31], 8);

    model.Line(0) = FamilyLine(0, 12, 100);
    row = model.GetOptionRow(1, 0);
    for (int k = 0; k < kLineChoiceCount; ++k)
        EXPECT_EQ(row[k], 0) << "a range outside 0 to 11 offers nothing";
    // A line without a family offers nothing either, even with a valid range.
    model.Line(0) = FamilyLine(-1, kRangeJTA, 100);
    EXPECT_EQ(model.GetOptionRow(1, 0)[1], 0);

    model.m_nFamilyOrder[3].fill(5);
    model.m_nFamilyOrder[3][18] = 0;
    model.Line(0) = FamilyLine(3, kRangeJBA, 40);
    row = model.GetOptionRow(0, 0);
    EXPECT_EQ(row[12], 0);
    EXPECT_EQ(row[14], 5);

    const int* arrangements = model.GetOptionRow(3, 1);
    EXPECT_EQ(arrangements[kRangeJVA * kArrangementCount], 0);
    arrangements = model.GetOptionRow(3, 0);
    EXPECT_EQ(arrangements[kRangeJVC * kArrangementCount], 1);
    const int* ratings = model.GetOptionRow(2, 0);
    // Ratings lie in one flat row, kRatingsPerRange entries to a range, so an entry is found at
    // range * kRatingsPerRange + position.
    EXPECT_EQ(ratings[kRangeJTA * kRatingsPerRange + 7], 4000);
    EXPECT_EQ(ratings[kRangeJTA * kRatingsPerRange + 8], 0) << "a JTA line never offers 5000 A";
}

TEST(LinearFormModel, TheHintDocumentIsAPlainFileOfTheProgramFolder)
{
    qlm::test::TempDir dir;
    std::ofstream(dir.Path() / "guide.pdf") << "x";
    const std::wstring folder = dir.Folder();
    // The result is the folder and the name simply joined, so the folder text must already end
    // with its separator.
    EXPECT_EQ(CLinearFormModel::HintDocument(folder, L"guide.pdf").value_or(L""), folder + L"guide.pdf");
    // Besides the empty and the absent name, these carry a parent step, a subfolder, a root, a
    // drive or a web address; each must yield no document.
    for (const wchar_t* name : {L"", L"missing.pdf", L"../guide.pdf", L"/etc/passwd", L"sub/guide.pdf", L"..",
                                L"C:\\guide.pdf", L"https://example.com/x.pdf"})
        EXPECT_FALSE(CLinearFormModel::HintDocument(folder, name).has_value()) << std::wstring(name).size();
}

} // namespace
