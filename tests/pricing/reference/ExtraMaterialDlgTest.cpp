// The extra material dialog: the categories a line offers, the material
// lines of a category with their numbering, the copy of the counters kept
// across categories until OK, and the follow-up quantities.

#include "platform/framework/CComboBox.h"
#include "platform/headless/CHeadlessUser.h"
#include "pricing/reference/CExtraMaterialDlg.h"
#include "RefWndFixture.h"

#include <gtest/gtest.h>

namespace qlm::test {
namespace {

// Drives the extra material dialog through headless user actions and checks the plain functions
// behind it. The fixture puts a JBA line into the reference form's model, and a script queued with
// OnNextModal then works the controls while DoModal runs. The scripts copy what they see into
// locals, and the counters of the line are compared once the dialog has closed. StartJba has to
// run before a dialog is built, because it sets the model pointer the tests hand over. The
// category table and the quantity formula are checked without a dialog.
class ExtraMaterialDlgTest : public RefWndFixture {
protected:
    CRefLine& StartJba(int e55)
    {
        model = &Reference().Form().Model();
        auto& row = model->m_config.m_nOptions[kRefKindJBA];
        for (int option : {16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 39, 40, 43, 44})
            row[static_cast<std::size_t>(option)] = 2;
        // With 2 here a JBA line offers its six categories; with 1 only category 6 is left.
        row[55] = e55;
        model->m_config.m_nArrangements[kRefKindJBA] = {1, 0, 0, 0, 0, 0, 0, 0, 40};
        model->m_config.m_nRatings[kRefKindJBA] = {25, 40};
        model->m_nCurLine = model->LineCount();
        CRefLine& line = model->Line(model->m_nCurLine);
        line.Assign(nullptr);
        line.m_nFamily = 3;
        line.m_nKind = kRefKindJBA;
        line.m_nRating = 25;
        line.m_nArrangement = 0;
        line.m_nLength = 10;
        line.m_nSpacing = 300;
        // A quantity other than 0, so the first category has something to show and Cancel has
        // something to leave alone.
        line.m_aCounters[16] = 4;
        model->m_nFixingSel = 44; // brackets and rods are typed only with the fixing of option 44
        return line;
    }
    static std::wstring Label(CDialog& d, int line) { return d.GetDlgItemText(CExtraMaterialDlg::LabelId(line)); }
    static bool Shown(CDialog& d, int id) { return d.GetDlgItem(id)->GetPeer()->IsVisible(); }
    CRefFormModel* model = nullptr;
};

TEST_F(ExtraMaterialDlgTest, CategoryValuesSurviveASwitchAndCancelWritesNothing)
{
    CRefLine& line = StartJba(2);
    // Cancel has to come first: both passes share one line, and OK changes counters 16, 39 and 40,
    // which the Cancel pass expects at 4, 0 and 0.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::wstring first;
        std::wstring followUp;
        host.OnNextModal([&](CDialog& d) {
            auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(CExtraMaterialDlg::IDC_CATEGORY));
            EXPECT_EQ(list->GetItemData(list->GetCurSel()), 6u) << "JBA starts on its fixing accessories";
            first = Label(d, 0);
            // 2 wall brackets on a 10 m line, no Fix1 quantity, spacing 300: 2 x 300 / 300 + 1 rods.
            CHeadlessUser::TypeDlgItem(d, CExtraMaterialDlg::kEdits[0], L"2");
            // Read before the category changes, because each category fills the same edits with
            // its own quantities.
            followUp = d.GetDlgItemText(CExtraMaterialDlg::kEdits[2]);
            CHeadlessUser::SelectItem(*list, 0); // ends and covers
            EXPECT_EQ(d.GetDlgItemInt(CExtraMaterialDlg::kEdits[0]), 4u);
            CHeadlessUser::TypeDlgItem(d, CExtraMaterialDlg::kEdits[0], L"5");
            // Entry 3 is category 6 again, as the JBA list runs 0, 1, 2, 6, 4, 5.
            CHeadlessUser::SelectItem(*list, 3);
            EXPECT_EQ(d.GetDlgItemInt(CExtraMaterialDlg::kEdits[0]), 2u) << "kept across the switch";
            CHeadlessUser::ClickDlgItem(d, ok ? IDOK : IDCANCEL);
        });
        CExtraMaterialDlg dialog(*model, 0);
        EXPECT_EQ(dialog.DoModal(), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(first.substr(0, 5), L" 1-  ");
        EXPECT_EQ(followUp, L"3");
        EXPECT_EQ(line.m_aCounters[16], ok ? 5 : 4);
        EXPECT_EQ(line.m_aCounters[39], ok ? 2 : 0);
        EXPECT_EQ(line.m_aCounters[40], ok ? 3 : 0);
    }
}

TEST_F(ExtraMaterialDlgTest, WithEntry55SetOnlyTheKeptLinesShow)
{
    StartJba(1);
    std::vector<std::wstring> labels;
    host.OnNextModal([&](CDialog& d) {
        auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(CExtraMaterialDlg::IDC_CATEGORY));
        EXPECT_EQ(list->GetCount(), 1);
        for (int i = 0; i < CExtraMaterialDlg::kLines; ++i)
            if (Shown(d, CExtraMaterialDlg::LabelId(i)))
                labels.push_back(Label(d, i));
        CHeadlessUser::ClickDlgItem(d, IDCANCEL);
    });
    CExtraMaterialDlg dialog(*model, 0);
    dialog.DoModal();
    // A heading takes up a line but no number, so the five labels are 1, heading, 2, 3, heading.
    // That is why the prefixes are checked at 0, 2 and 3. The size must hold before those labels
    // are indexed.
    ASSERT_EQ(labels.size(), 5u) << "32408, the heading of style 14, 32409, 32111, the heading of style 13";
    EXPECT_EQ(labels[0].substr(0, 5), L" 1-  ");
    EXPECT_EQ(labels[2].substr(0, 5), L" 2-  ");
    EXPECT_EQ(labels[3].substr(0, 5), L" 3-  ");
}

TEST(RefExtraMaterialTest, CategoriesByKindModeAndSpecialMode)
{
    struct Case {
        const char* name;
        int kind, variant, special, e55, mode;
        std::vector<int> categories;
        // An index into the list, not a category number: for plain JBA, entry 3 is category 6.
        int defaultEntry;
    };
    const Case cases[] = {
        {"JBA", kRefKindJBA, 1, 0, 2, 0, {0, 1, 2, 6, 4, 5}, 3},
        {"JBA, entry 55", kRefKindJBA, 1, 0, 1, 0, {6}, 0},
        {"JBA, Special mode 1", kRefKindJBA, 1, 1, 2, 0, {0, 6, 5}, 0},
        {"JBB, Special mode 2", kRefKindJBB, 1, 2, 2, 0, {0, 6, 5}, 0},
        {"JNA", kRefKindJNA, 1, 0, 2, 0, {1, 2, 6, 5}, 1},
        {"JDP variant 1", kRefKindJDP, 1, 0, 2, 0, {1, 5}, 1},
        {"JDP variant 2", kRefKindJDP, 2, 0, 2, 0, {0, 1, 5}, 2},
        {"JDP mode, variant 10", kRefKindJDP, 10, 0, 2, 1, {2, 3, 4}, 0},
        {"JDP mode, variant 1", kRefKindJDP, 1, 0, 2, 1, {2}, 0},
        {"JBX", kRefKindJBX, 1, 0, 2, 0, {5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRefExtraLine line;
        line.m_nKind = c.kind;
        line.m_nVariant = c.variant;
        line.m_nSpecialMode = c.special;
        line.m_nE55 = c.e55;
        const CRefExtraCategories got = RefExtraCategoriesFor(line, c.mode);
        std::vector<int> categories;
        for (const auto& entry : got.list)
            categories.push_back(entry.category);
        EXPECT_EQ(categories, c.categories);
        EXPECT_EQ(got.defaultEntry, c.defaultEntry);
    }
    // The arguments are brackets, Fix1 quantity, length in metres and spacing. The first call
    // gives 2 x 300 / 300 + 1 = 3. Without brackets the result is 0, so the extra rod is not added
    // to nothing.
    EXPECT_EQ(RefFollowUpQuantity(2, 0, 10, 300), 3);
    EXPECT_EQ(RefFollowUpQuantity(2, 5, 10, 300), 3);
    EXPECT_EQ(RefFollowUpQuantity(0, 5, 10, 300), 0);
    EXPECT_EQ(RefMaterialPrefix(0, 4), L" 4-  ");
}

} // namespace
} // namespace qlm::test
