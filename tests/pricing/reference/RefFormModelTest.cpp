// The reference form's model without a window: its settings, the order in
// which lines are taken under a node, deleting lines, the tabs, the outlet
// table of a line, the line page's group counts and checks, the connection
// choices written back, and the texts of the results table.

#include "document/CSettingsAccess.h"
#include "platform/profile/CProfileFile.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/RefMoneyText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Keeps the settings in memory under section and key together, so the same key in two sections
// stays apart. A missing entry gives the caller's fallback, which lets a test leave out what it
// does not care about.
class CMapSettings : public CSettingsAccess {
public:
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> values;
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& fallback) const override
    {
        const auto found = values.find({section, key});
        return found == values.end() ? fallback : found->second;
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        values[{section, key}] = value;
    }
};

// The fields that are not passed keep the defaults of CRefLine.
CRefLine Line(int family, int kind, const wchar_t* label)
{
    CRefLine line;
    line.m_nFamily = family;
    line.m_nKind = kind;
    line.m_strLabel = label;
    return line;
}

// Each text is "T" and its number, so an expected "T31446" tells which text was asked for without
// any language resources.
std::unique_ptr<CRefFormModel> ModelWithTexts()
{
    auto model = std::make_unique<CRefFormModel>();
    model->m_text = [](unsigned id) { return L"T" + std::to_wstring(id); };
    model->ApplyDefaultConfig();
    return model;
}

TEST(RefFormModel, SettingsGiveTheParameters)
{
    qlm::test::TempDir dir;
    // The special mode has to be known before the coefficients are read: in mode 1 the product
    // code of JBA is JLE, so its coefficient comes from the key JLE.
    dir.WriteBytes(L"ref_conf.cfg", "[Special]\r\nSpecial=1\r\n");
    CMapSettings settings;
    settings.values[{L"Ref", L"JNA"}] = L"0.75";
    // Text that does not start with a number counts as 0, while a missing key, as for JSC, leaves
    // the coefficient at 1.
    settings.values[{L"Ref", L"JSA"}] = L"abc";
    settings.values[{L"Ref", L"JLE"}] = L"1e999";
    settings.values[{L"Ref", L"JSA-APOD"}] = L"0.5";
    settings.values[{L"Ref", L"Refs"}] = L"3";
    settings.values[{L"Comp", L"MO"}] = L"7";
    CRefFormModel model(&settings, dir.File(L"ref_conf.cfg"));
    EXPECT_EQ(model.m_nSpecialMode, 1);
    EXPECT_EQ(RefProductCode(kRefKindJBA, model.m_nSpecialMode), L"JLE");
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJNA][0], 0.75);
    // One setting fills the whole row of a kind, from price list 0 to 14.
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJNA][14], 0.75);
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJSA][0], 0.0);
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJBA][0], 1.0) << "no exponent is read";
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJsa][0], 0.5);
    EXPECT_DOUBLE_EQ(model.m_params.m_dKindCoef[kRefKindJSC][0], 1.0);
    // The value 3 is not accepted and falls back to 0; the loop below shows that 1, 2 and 11 are
    // taken.
    EXPECT_EQ(model.m_params.m_nRefs, 0);
    EXPECT_EQ(model.m_params.m_nCompMO, 7);
    for (const wchar_t* refs : {L"1", L"2", L"11"}) {
        settings.values[{L"Ref", L"Refs"}] = refs;
        EXPECT_EQ(CRefFormModel(&settings).m_params.m_nRefs, std::stoi(refs));
    }
}

// FindNodeRow returns the index of the n-th line under a node, counted from 1, or -1 when there
// are fewer. With 0 or -1 for n it returns how many lines there are.
TEST(RefFormModel, LinesAreTakenByFamilyThenKindsDownward)
{
    auto model = ModelWithTexts();
    model->m_bKindShown[2].fill(true);
    // The kinds are added out of order, so that the order found comes from the model and not from
    // the adding.
    const int kinds[] = {7, 5, 8, 4, 3, 2, 1, 6, 0};
    for (int kind : kinds)
        model->AppendLine(Line(2, kind, L"x"));
    model->AppendLine(Line(3, kRefKindJBA, L"lighting"));
    std::vector<int> order;
    // The loop ends at the first -1. Family 2 comes first with its kinds from 8 down to 0, then
    // the JBA line of family 3.
    for (int n = 1; model->FindNodeRow(n, CRefFormModel::kNodeRoot) >= 0; ++n)
        order.push_back(model->Line(model->FindNodeRow(n, CRefFormModel::kNodeRoot)).m_nKind);
    EXPECT_EQ(order, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(model->FindNodeRow(0, CRefFormModel::kNodeRoot), 10);
    EXPECT_EQ(model->FindNodeRow(-1, CRefFormModel::FamilyNode(2)), 9);
    EXPECT_EQ(model->FindNodeRow(0, CRefFormModel::KindNode(3, kRefKindJBA)), 1);
    // A plain number as the node means a single line, here index 4. It has one row, so asking for
    // the second gives -1.
    EXPECT_EQ(model->FindNodeRow(1, 4), 4);
    EXPECT_EQ(model->FindNodeRow(2, 4), -1);
    // A kind that is not shown keeps its lines out.
    model->m_bKindShown[2][kRefKindJSC] = false;
    EXPECT_EQ(model->FindNodeRow(0, CRefFormModel::kNodeRoot), 9);
    model->SetSelectedNode(CRefFormModel::FamilyNode(3));
    EXPECT_TRUE(model->HasRows());
    // The selected node still has its line; it is the panel that decides here, as the line page
    // shows no table rows.
    model->SetPanelState(CRefFormModel::kPanelLinePage);
    EXPECT_FALSE(model->HasRows());
}

// Taking out index 3 of six lines leaves 01245 in the old order. The place behind the last line
// must be empty, since SummaryLine reads it and would otherwise find the old last line there.
// Index 5 is no longer a line after that, so deleting it is refused.
TEST(RefFormModel, DeletingALineMovesTheLaterOnesDown)
{
    auto model = ModelWithTexts();
    for (const wchar_t* label : {L"0", L"1", L"2", L"3", L"4", L"5"})
        model->AppendLine(Line(2, kRefKindJNA, label));
    ASSERT_TRUE(model->DeleteLine(3));
    EXPECT_EQ(model->LineCount(), 5);
    std::wstring labels;
    for (int i = 0; i < model->LineCount(); ++i)
        labels += model->Line(i).m_strLabel;
    EXPECT_EQ(labels, L"01245");
    EXPECT_EQ(model->SummaryLine().m_nKind, -1) << "the slot after the lines is empty";
    EXPECT_FALSE(model->DeleteLine(5));
}

TEST(RefFormModel, AFullFormTakesNoNewLine)
{
    auto model = ModelWithTexts();
    // AppendLine returns the index of the new line, or -1 once kMaxLines is reached.
    for (int i = 0; i < CRefFormModel::kMaxLines; ++i)
        ASSERT_EQ(model->AppendLine(Line(2, kRefKindJNA, L"l")), i);
    EXPECT_EQ(model->AppendLine(Line(2, kRefKindJNA, L"l")), -1);
    // The node for a new line opens no line page when the form is full, whereas the node of an
    // existing line still opens all three tabs.
    model->SetSelectedNode(CRefFormModel::NewLineNode(2, kRefKindJNA));
    model->UpdateTabs();
    EXPECT_FALSE(model->IsTabEnabled(0));
    model->SetSelectedNode(99);
    EXPECT_TRUE(model->UpdateTabs()) << "the new-line button of a line";
    EXPECT_TRUE(model->IsTabEnabled(0));
    EXPECT_TRUE(model->IsTabEnabled(1));
    EXPECT_TRUE(model->IsTabEnabled(2));
    // With the results showing, the first tab goes off although a line is still selected.
    model->SetPanelState(CRefFormModel::kPanelResults);
    EXPECT_FALSE(model->UpdateTabs());
    EXPECT_FALSE(model->IsTabEnabled(0));
    EXPECT_TRUE(model->IsTabEnabled(2));
    // CanStartLine says yes although the form is full, so it answers for the pair of family and
    // kind and not for free room. JBA does not belong to family 2, nor JNA to family 0.
    EXPECT_TRUE(model->CanStartLine(CRefFormModel::KindNode(2, kRefKindJNA)));
    EXPECT_FALSE(model->CanStartLine(CRefFormModel::KindNode(2, kRefKindJBA)));
    EXPECT_FALSE(model->CanStartLine(CRefFormModel::KindNode(0, kRefKindJNA)));
}

// The inputs on which the six factors depend, followed by the factors expected. The field special
// becomes the model's special mode.
struct OutletCase {
    const char* name;
    int kind, rating, conductors, counter8, special;
    std::array<int, 6> factors;
};

// PrepareLine leaves its result in the parameters, so each case has a model of its own and nothing
// carries over. The family is 2 in each row, which shows that the factors follow the kind, rating,
// conductors, counter 8 and mode. For JSA at 250 A, setting counter 8 doubles the first, second
// and last factor: 10, 6 and 6 become 20, 12 and 12.
TEST(RefFormModel, PrepareLineGivesTheOutletFactorsOfTheLine)
{
    const OutletCase cases[] = {
        {"JSA 250 A with the flag", kRefKindJSA, 250, 1, 1, 0, {20, 12, 0, 6, 8, 12}},
        {"JSA 250 A", kRefKindJSA, 250, 1, 0, 0, {10, 6, 0, 6, 8, 6}},
        {"JSA 630 A with the flag", kRefKindJSA, 630, 1, 3, 0, {18, 10, 0, 6, 4, 10}},
        {"Jsa 400 A", kRefKindJsa, 400, 1, 0, 0, {10, 6, 0, 6, 4, 0}},
        {"JNA", kRefKindJNA, 160, 1, 1, 0, {3, 6, 1, 4, 0, 0}},
        {"JDP", kRefKindJDP, 25, 1, 0, 0, {120, 135, 150, 240, 270, 300}},
        {"JBB two circuits", kRefKindJBB, 25, 2, 0, 0, {-1, 5, -1, 3, -1, 0}},
        {"JBB two circuits, Special 2", kRefKindJBB, 25, 2, 0, 2, {10, 6, 0, 6, 0, 0}},
        {"JBA Special 2", kRefKindJBA, 25, 1, 0, 2, {5, 3, 0, 3, 3, 0}},
        {"JLE 40 A", kRefKindJBA, 40, 1, 0, 1, {2, 6, 5, 2, 3, 0}},
    };
    for (const OutletCase& c : cases) {
        CRefFormModel model;
        model.m_nSpecialMode = c.special;
        CRefLine line = Line(2, c.kind, L"l");
        line.m_nRating = c.rating;
        line.m_nConductors = c.conductors;
        line.m_aCounters[8] = c.counter8;
        model.AppendLine(line);
        model.PrepareLine(0);
        EXPECT_EQ(model.m_params.m_aOutlets, c.factors) << c.name;
    }
}

TEST(RefFormModel, GroupCountsGoToTheSelectedOptionsEdit)
{
    auto model = ModelWithTexts();
    model->AppendLine(Line(2, kRefKindJBA, L"l"));
    // Feed option 1 and fixing option 44 are the selected ones. A count for an option that is not
    // selected, such as 0 or 9, is not taken.
    model->m_nFeedSel = 1;
    model->m_nFixingSel = 44;
    struct Case {
        int option, value, edit, shown;
    };
    // SetGroupCount returns the number of the edit that took the count, or 0 when none did. Counts
    // are held between 0 and 9999, so -3 is stored as 0 and 12000 as 9999. The last column is
    // compared only where an edit is returned.
    const Case cases[] = {{1, 5, 1164, 5},   {0, 7, 0, 5},       {2, -3, 1165, 0}, {8, 12000, 1172, 9999},
                          {44, 4, 1171, 4},  {9, 2, 0, 4},       {3, 1, 0, 0},     {20, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(model->SetGroupCount(c.option, c.value), c.edit) << c.option;
        if (c.edit) {
            EXPECT_EQ(model->GroupCount(c.edit), c.shown) << c.option;
        }
    }
}

// The second number of a length is 0, or 15 for an extra half, which is shown as ",5". The limit
// is 75 in all: 74 and a half fits, 75 and a half does not. A number field takes 1 up to its
// maximum, and 0 is refused.
TEST(RefFormModel, HeaderChecksOfJbxAndJsaLines)
{
    EXPECT_TRUE(CRefFormModel::Kind6LengthFits(75, 0));
    EXPECT_FALSE(CRefFormModel::Kind6LengthFits(75, 15));
    EXPECT_TRUE(CRefFormModel::Kind6LengthFits(74, 15));
    EXPECT_TRUE(CRefFormModel::Kind6LengthFits(74, 0));
    EXPECT_EQ(CRefFormModel::Kind6LengthText(12, 15, L','), L"12,5");
    EXPECT_EQ(CRefFormModel::Kind6LengthText(12, 0, L','), L"12");
    EXPECT_FALSE(CRefFormModel::NumberFieldFits(0, 10));
    EXPECT_TRUE(CRefFormModel::NumberFieldFits(10, 10));
    EXPECT_FALSE(CRefFormModel::NumberFieldFits(11, 10));
}

TEST(RefFormModel, ConnectionChoicesAreWrittenKeepingTheRest)
{
    qlm::test::TempDir dir;
    const std::wstring path = dir.File(L"ref_conf.cfg");
    // The sample has a comment line, spaces around one equals sign and a section without a choice,
    // all of which must survive unchanged.
    const std::string before = "; sample\r\n[JDP]\r\nCALMAX=0\r\n[JBA]\r\nOPT0 = 0\r\nCHOIXCONN=1\r\n[Special]\r\nSpecial=0\r\n";
    dir.WriteBytes(L"ref_conf.cfg", before);
    CRefFormModel model;
    model.m_nConnChoice[kRefKindJBA][0] = 3;
    // Index 9 has no section of its own: its choice goes into [JBA] under the key CHOIXKBL.
    model.m_nConnChoice[9][0] = 2;
    // A choice of 0 is a real choice and is written. The file has no [JBB] section yet, so one is
    // added at the end, while the choices not set here add nothing.
    model.m_nConnChoice[kRefKindJBB][0] = 0;
    ASSERT_TRUE(model.WriteConnectionChoices(path));
    EXPECT_EQ(dir.ReadBytes(L"ref_conf.cfg"), "; sample\r\n[JDP]\r\nCALMAX=0\r\n[JBA]\r\nOPT0 = 0\r\nCHOIXCONN=3\r\nCHOIXKBL=2\r\n"
                           "[Special]\r\nSpecial=0\r\n[JBB]\r\nCHOIXCONN=0\r\n");
}

// Unit prices count in ten-thousandths and amounts in hundredths, so 12345 is 1,2345 as a price
// while 1234567 is 12 345,67 as an amount. A price drops the zeros at its end: 12300 becomes 1,23.
// Grouping sets at most two spaces, hence the long first group of the last row. That row is there
// because INT64_MIN has no positive counterpart in 64 bits, so simply changing the sign would
// overflow.
TEST(RefFormModel, MoneyTexts)
{
    struct Case {
        std::int64_t value;
        bool price;
        const wchar_t* grouped;
        const wchar_t* plain;
    };
    const Case cases[] = {
        {12345, true, L"1,2345", L"1,2345"},
        {12340, true, L"1,234", L"1,234"},
        {12300, true, L"1,23", L"1,23"},
        {12345678, true, L"1 234,5678", L"1234,5678"},
        {1234567, false, L"12 345,67", L"12345,67"},
        {123456789, false, L"1 234 567,89", L"1234567,89"},
        {99999, false, L"999,99", L"999,99"},
        {-550, false, L"-5,50", L"-5,50"},
        {-12345, true, L"-1,2345", L"-1,2345"},
        {INT64_MIN, false, L"-92233720368 547 758,08", L"-92233720368547758,08"},
    };
    for (const Case& c : cases) {
        const auto format = c.price ? FormatRefUnitPrice : FormatRefMoney;
        EXPECT_EQ(format(c.value, L',', true), c.grouped) << c.value;
        EXPECT_EQ(format(c.value, L',', false), c.plain) << c.value;
    }
}

// The table starts with the line's title in row 0, then gives for each zone a heading and its
// items. F1 of kind 0 therefore stands in row 2 although it was added last, and the two items of
// kind 1 follow in rows 4 and 5 under their own heading. Row -1 is the total.
TEST(RefFormModel, ResultCellsOfALine)
{
    auto model = ModelWithTexts();
    CRefLine line = Line(0, kRefKindJDP, L"l");
    line.m_nCount = 3;
    const auto item = [&](const wchar_t* ref, int kind, int qty, int price, int time) {
        CRefItem entry;
        entry.m_strRef = ref;
        entry.m_strText = L"text";
        entry.m_nKind = kind;
        entry.m_nQty = qty;
        entry.m_nPrice = price;
        entry.m_nTime = time;
        line.MergeItem(entry);
    };
    item(L"JDP1\n\r / R2", 1, 999, 12345, 2);
    item(L"JDP2", 1, 1000, 100, 0);
    item(L"F1", 0, 2, 1250, 10);
    model->AppendLine(line);
    model->m_nCurLine = 0;
    model->m_chDecimal = L',';
    struct Cell {
        int row, column;
        const wchar_t* text;
        int result;
    };
    // Number cells return their value beside the text. For row 4, 999 times 12345 ten-thousandths
    // is 123326.55 hundredths, returned as 123327. With 25 for F1 and 1000 for JDP2 the total is
    // 124352. A quantity of 1000 loses the space before the "m", and a place outside the table
    // returns -3 with an empty text.
    const Cell cells[] = {
        {0, 0, L"T31446", -2}, {0, 1, L"", -4},      {0, 7, L"", -2},     {1, 2, L"** T32012 **", -10},
        {1, 0, L"", -9},       {2, 0, L"F1", -1},    {2, 3, L"0,125", 12}, {2, 5, L"0,25", 25},
        {3, 2, L"** T32087 **", -11}, {4, 0, L"JDP1", -1}, {4, 4, L"999 m", 999}, {4, 5, L"1 233,27", 123327},
        {4, 6, L"19,98", 1998}, {5, 4, L"1000m", 1000}, {5, 3, L"0,01", 1}, {6, 0, L"", -3},
        {10000, 0, L"", 5},    {-1, 4, L"T31132", -1}, {-1, 5, L"1 243,52", 124352}, {-1, 3, L"", -3},
        {-3, 0, L"", -3},      {1, 8, L"", -3},
    };
    for (const Cell& c : cells) {
        // The text starts out filled, so a cell that should be empty passes only if GetItemText
        // clears it.
        std::wstring text = L"junk";
        EXPECT_EQ(model->GetItemText(c.row, c.column, text, 0), c.result) << c.row << "," << c.column;
        EXPECT_EQ(text, c.text) << c.row << "," << c.column;
    }
    std::wstring text;
    model->GetItemText(4, 5, text, 1);
    EXPECT_EQ(text, L"1233,27") << "exports group no thousands";
    // With 11 the reference is shown in two parts: column 1 now gives "R2", the part after the
    // line break and slash, and column 3 answers -4, as column 1 did in row 0 before.
    model->m_params.m_nRefs = 11;
    EXPECT_EQ(model->GetItemText(4, 1, text, 0), -1);
    EXPECT_EQ(text, L"R2");
    EXPECT_EQ(model->GetItemText(4, 3, text, 0), -4);
    // The "%1" in the text is replaced by a number; the plain "T31132" above had no such place and
    // stayed as it was.
    model->m_text = [](unsigned id) { return id == 31132 ? std::wstring(L"Total of %1 lines") : L"T" + std::to_wstring(id); };
    model->GetItemText(-1, 4, text, 0);
    EXPECT_EQ(text, L"Total of 3 lines");
    model->SetSelectedNode(CRefFormModel::KindNode(0, kRefKindJDP));
    // Row -2 is the title of the table, made of a text and the product code of the selected kind.
    model->GetItemText(-2, 4, text, 0);
    EXPECT_EQ(text, L"T31065 JDP");
}

} // namespace

// The title depends on the zone first, then in some zones on the kind or the variant: zone 3 of a
// JBA line has another title for variant 3 than for variant 1, and zone 1 differs between JNA and
// JDP. A zone without a title gives 0, and so do numbers outside the range, such as -1. JBA with
// variant 10 shows that a high variant alone does not bring up zone 6.
TEST(RefFormModel, ZoneTitlesFollowTheLine)
{
    struct Case {
        int family, kind, variant, zone;
        unsigned title;
    } cases[] = {
        {2, kRefKindJNA, 0, 0, 32012}, {2, kRefKindJNA, 0, 1, 32018}, {2, kRefKindJDP, 0, 1, 32087},
        {2, kRefKindJNA, 0, 2, 32020}, {2, kRefKindJNA, 0, 3, 32023}, {3, kRefKindJBA, 1, 3, 32028},
        {3, kRefKindJBA, 3, 3, 32268}, {2, kRefKindJNA, 0, 4, 32032}, {3, kRefKindJDP, 2, 5, 32039},
        // The frame under the tap-off zone: JDP lines of a variant above 1 only.
        {3, kRefKindJDP, 2, 6, 32211}, {3, kRefKindJDP, 1, 6, 0}, {3, kRefKindJBA, 10, 6, 0},
        {2, kRefKindJNA, 0, 7, 0}, {2, kRefKindJNA, 0, -1, 0},
    };
    for (const Case& c : cases) {
        CRefLine line = Line(c.family, c.kind, L"A");
        line.m_nVariant = c.variant;
        EXPECT_EQ(CRefFormModel::ZoneTitle(line, c.zone), c.title)
            << "family " << c.family << " kind " << c.kind << " variant " << c.variant << " zone " << c.zone;
    }
}

TEST(RefFormModel, PriceListsTakeTheirNamesAndTheCurrentOne)
{
    // The stored number counts from 1 and the index from 0, so "3" selects index 2 and "15" the
    // last list, 14. The values "16", "0" and "x" name no list and leave the index as it was, and
    // so does a call that is told not to take the current one.
    struct Case {
        const wchar_t* currentCat;
        bool takeCurrent;
        int priceList;
    } cases[] = {{L"3", true, 2}, {L"15", true, 14}, {L"16", true, 5}, {L"0", true, 5},
                 {L"x", true, 5}, {L"3", false, 5}};
    for (const Case& c : cases) {
        CRefFormModel model;
        // 5 is what none of the valid settings would give, so finding it afterwards proves that
        // the index was left alone.
        model.m_params.m_nPriceList = 5;
        CMapSettings settings;
        settings.values[{L"Database", L"CurrentCat"}] = c.currentCat;
        model.LoadPriceLists(c.takeCurrent, [](int n) { return L"List " + std::to_wstring(n); }, &settings);
        EXPECT_EQ(model.m_params.m_nPriceList, c.priceList) << c.currentCat;
        // The name function is asked with numbers from 1 on, so index 0 holds "List 1". An index
        // outside 0 to 14 gives an empty name instead of reading past the list.
        EXPECT_EQ(model.PriceListName(0), L"List 1");
        EXPECT_EQ(model.PriceListName(14), L"List 15");
        EXPECT_EQ(model.PriceListName(15), L"");
        EXPECT_EQ(model.PriceListName(-1), L"");
    }
}
