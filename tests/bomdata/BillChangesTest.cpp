// What a bill of materials does as references come and go without a grid:
// its rows and quantities, what it tells the run that owns it (the count of
// each reference, the document modified) and the view that shows it (the
// rows changed), the item marks and cells it writes and the texts of a row.

#include "bomdata/CBillListener.h"
#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CBillOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records what the bill asks; the placed elements and values are set by the test.
struct RecordingOwner : CBillOwner {
    // Writes one "reference=quantity" entry for each call, in call order and without merging, so a
    // test checks the values, their order and that nothing extra was reported.
    void SetQuantity(const std::wstring& reference, int quantity) override
    {
        log.push_back(reference + L"=" + std::to_wstring(quantity));
    }
    // A reference the test has not placed counts as 0, which lets its row be deleted; a count
    // above 0 keeps the row from DeleteRow.
    int CountElements(std::wstring_view reference) const override
    {
        const auto it = placed.find(std::wstring(reference));
        return it == placed.end() ? 0 : it->second;
    }
    // Values are keyed "reference/name", for example "PLAIN/Designation". The pointer leads into
    // the map, so it holds until that entry is erased; null means that the element has no such
    // value.
    const std::wstring* GetElementProp(std::wstring_view reference, std::wstring_view name) const override
    {
        const auto it = values.find(std::wstring(reference) + L"/" + std::wstring(name));
        return it == values.end() ? nullptr : &it->second;
    }
    // A reference without an entry gives 0.0. The key is the whole reference with its group part,
    // not the bare one.
    double SpecialQuantity(const std::wstring& reference) const override
    {
        const auto it = special.find(reference);
        return it == special.end() ? 0.0 : it->second;
    }
    void MarkModified() override { ++modified; }
    std::wstring CatalogName() const override { return catalog; }

    std::vector<std::wstring> log;
    std::map<std::wstring, int> placed;
    std::map<std::wstring, std::wstring> values;
    std::map<std::wstring, double> special;
    int modified = 0;
    std::wstring catalog;
};

// Writes every notification into one log, so the order between different kinds of calls can be
// compared as well. IsShown answers false, so the bill is told that its view is not on show.
struct RecordingListener : CBillListener {
    void BeforeReferenceChange() override { log.push_back(L"before"); }
    void RowAdded(int row) override { log.push_back(L"added " + std::to_wstring(row)); }
    void RowErased(int row) override { log.push_back(L"erased " + std::to_wstring(row)); }
    void RowChanged(int row) override { log.push_back(L"changed " + std::to_wstring(row)); }
    void QuantityChanged(int row) override { log.push_back(L"quantity " + std::to_wstring(row)); }
    void AllRowsChanged() override { log.push_back(L"all rows"); }
    void ColumnInserted(int column) override { log.push_back(L"column added " + std::to_wstring(column)); }
    void ColumnErased(int column) override { log.push_back(L"column erased " + std::to_wstring(column)); }
    bool IsShown() const override { return false; }
    void LookApplied() override { log.push_back(L"look"); }

    std::vector<std::wstring> log;
};

// Keeps item numbering on for the test and as it was afterwards.
struct NumberingOn {
    NumberingOn()
    {
        // SwitchItemNumbering takes no wanted state, it only flips the current one. An
        // unconditional call would turn numbering off when it was already on.
        if (!CBillOfMaterials::IsItemNumbering())
            CBillOfMaterials::SwitchItemNumbering();
    }
    ~NumberingOn()
    {
        if (CBillOfMaterials::IsItemNumbering() != m_bWasOn)
            CBillOfMaterials::SwitchItemNumbering();
    }
    // A copy would restore the numbering a second time from its own destructor, so copying is
    // ruled out.
    NumberingOn(const NumberingOn&) = delete;
    NumberingOn& operator=(const NumberingOn&) = delete;
    // This initialiser runs before the constructor's body, so it holds the state from before the
    // switch. Setting it after the switch would make the destructor keep numbering on.
    bool m_bWasOn = CBillOfMaterials::IsItemNumbering();
};

// Joins one bill to a recording owner and a recording listener. The bill is named "R", which is
// the first part of every mark the tests expect, such as "R.1".
struct BillChanges : ::testing::Test {
    BillChanges()
    {
        bill.SetName(L"R");
        bill.SetOwner(&owner);
        bill.SetListener(&listener);
    }
    ~BillChanges() override
    {
        // The bill keeps plain pointers to two other members of the fixture, so both are taken off
        // before any member is destroyed.
        bill.SetListener(nullptr);
        bill.SetOwner(nullptr);
    }
    // The bill's rows, "reference xquantity", top down without the title and append rows.
    std::vector<std::wstring> Rows() const
    {
        std::vector<std::wstring> rows;
        // GetItemCount counts the title row but not the append row: with A and B it is 3, so the
        // loop visits rows 1 and 2.
        for (int row = 1; row < bill.GetItemCount(); ++row)
            rows.push_back(bill.GetRow(row)->m_strRef + L" x" + std::to_wstring(bill.GetRow(row)->m_nQuantity));
        return rows;
    }
    // The texts of the sheet's column below the title row, top down.
    std::vector<std::wstring> Column(int column) const
    {
        std::vector<std::wstring> texts;
        // Unlike Rows, this runs to the sheet's last row, so the append row's cell is the last
        // text. A bill with two references gives three texts.
        for (int row = 1; row < bill.Sheet().GetRowCount(); ++row)
            texts.push_back(bill.Cells().CellText(row, column));
        return texts;
    }
    // Clears the two logs only. The modified count, the placed elements and the values stay, so a
    // test that compares the count has to reckon with earlier calls.
    void Forget()
    {
        owner.log.clear();
        listener.log.clear();
    }

    // Declared first, so numbering is on before the bill is constructed and is put back only after
    // the bill is gone.
    NumberingOn numbering;
    RecordingOwner owner;
    RecordingListener listener;
    CBillOfMaterials bill;
};

using Log = std::vector<std::wstring>;

// Runs each change on a bill of A x1 and B x3 and compares the result, the rows and both logs. An
// empty log is an expectation too: a change that does nothing must not even announce itself with
// "before".
TEST_F(BillChanges, AddingAndTakingOffReferencesKeepsTheRowsTheRunAndTheViewInStep)
{
    struct Case {
        const char* name;
        std::function<int(CBillOfMaterials&)> change;
        // 1 when the bill changed, 0 when it was left alone.
        int result;
        std::vector<std::wstring> rows;
        // The run hears the row's new total, not the difference: 3 + 2 gives "B=5", and 3 + 70000
        // stops at 65535. Taking off part of a row reports nothing here, while a row that goes
        // reports 0.
        Log owner;
        // Removing all rows works from the bottom up, "erased 2" before "erased 1", so each number
        // is still right when the view hears it.
        Log listener;
    } cases[] = {
        {"a new reference gets a row before the append row", [](CBillOfMaterials& b) { return b.AddReference(L"C", 2); },
         1, {L"A x1", L"B x3", L"C x2"}, {L"C=2"}, {L"before", L"added 3"}},
        {"a known reference adds to its row", [](CBillOfMaterials& b) { return b.AddReference(L" B ", 2); }, 1,
         {L"A x1", L"B x5"}, {L"B=5"}, {L"before", L"quantity 2"}},
        {"a quantity past what a row holds stops there", [](CBillOfMaterials& b) { return b.AddReference(L"B", 70000); },
         1, {L"A x1", L"B x65535"}, {L"B=65535"}, {L"before", L"quantity 2"}},
        {"no quantity adds nothing", [](CBillOfMaterials& b) { return b.AddReference(L"C", 0); }, 0,
         {L"A x1", L"B x3"}, {}, {}},
        {"taking off part of a row", [](CBillOfMaterials& b) { return b.RemoveReference(L"B", 2); }, 1,
         {L"A x1", L"B x1"}, {}, {L"before", L"quantity 2"}},
        {"taking off the whole row deletes it", [](CBillOfMaterials& b) { return b.RemoveReference(L"A", 5); }, 1,
         {L"B x3"}, {L"A=0"}, {L"before", L"erased 1"}},
        {"a reference without a row", [](CBillOfMaterials& b) { return b.RemoveReference(L"Z", 1); }, 0,
         {L"A x1", L"B x3"}, {}, {}},
        {"no quantity takes nothing off", [](CBillOfMaterials& b) { return b.RemoveReference(L"B", 0); }, 0,
         {L"A x1", L"B x3"}, {}, {}},
        {"a renamed reference keeps its row", [](CBillOfMaterials& b) { return b.ReplaceReference(L"A", L"N"); }, 1,
         {L"N x1", L"B x3"}, {}, {L"before", L"changed 1"}},
        {"every row removed", [](CBillOfMaterials& b) { return b.RemoveAllReferences(); }, 1, {}, {L"B=0", L"A=0"},
         {L"before", L"erased 2", L"before", L"erased 1"}},
    };
    for (const Case& c : cases) {
        CBillOfMaterials fresh;
        // Replacing the rows directly bypasses the bill's own changes, so the index has to be
        // forgotten as well. Otherwise look-ups could still lead to rows of the case before.
        bill.Rows() = fresh.Rows();
        bill.ForgetIndex();
        bill.AddReference(L"A", 1);
        bill.AddReference(L"B", 3);
        // Drops what adding A and B logged, so that the logs hold the case's change alone.
        Forget();
        EXPECT_EQ(c.change(bill), c.result) << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_EQ(owner.log, c.owner) << c.name;
        EXPECT_EQ(listener.log, c.listener) << c.name;
        // Goes over the title and append rows too: after each change a row's number must equal its
        // position.
        for (int row = 0; row < bill.RowCount(); ++row)
            EXPECT_EQ(bill.GetRow(row)->m_nNumber, row) << c.name;
    }
}

// Taking 1 off a blank reference's 3 would leave 2 on an ordinary row; here the row goes. The
// owner gets the reference with its blanks, not trimmed.
TEST_F(BillChanges, ABlankReferencesRowGoesWholeWhateverTheQuantity)
{
    bill.AddReference(L"  ", 3);
    Forget();
    EXPECT_EQ(bill.RemoveReference(L"  ", 1), 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(owner.log, Log{L"  =0"});
}

TEST_F(BillChanges, ARowThePlacedElementsStillHoldIsNotDeleted)
{
    bill.AddReference(L"A", 2);
    // The owner now counts two placed elements of A, which is what makes DeleteRow(1) return 0
    // below.
    owner.placed[L"A"] = 2;
    Forget();
    EXPECT_EQ(bill.DeleteRow(1), 0);
    EXPECT_EQ(bill.DeleteRow(0), 0);  // the title row
    EXPECT_EQ(bill.DeleteRow(2), 0);  // the append row
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"A x2"}));
    // A refused deletion must not report a quantity to the run.
    EXPECT_TRUE(owner.log.empty());
    // With nothing placed any more, the same call deletes the row and reports "A=0".
    owner.placed.clear();
    EXPECT_EQ(bill.DeleteRow(1), 1);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(owner.log, Log{L"A=0"});
}

TEST_F(BillChanges, RenamingOrClearingMarksTheDocumentModifiedExceptForTheProject)
{
    bill.AddReference(L"A", 1);
    bill.ReplaceReference(L"A", L"B");
    bill.RemoveAllReferences();
    // One for the rename and one for the clearing; AddReference does not mark the document itself.
    EXPECT_EQ(owner.modified, 2);
    // The old name must have left the index with the rename, although the row was removed later
    // under its new name.
    EXPECT_EQ(bill.FindRow(L"A"), -1);

    bill.SetProject(true);
    bill.AddReference(L"C", 1);
    bill.ReplaceReference(L"C", L"D");
    bill.RemoveAllReferences();
    // The count is never reset, so still 2 means that none of the project bill's three changes
    // added to it.
    EXPECT_EQ(owner.modified, 2);
}

TEST_F(BillChanges, MarksNumberTheRowsAndTheLinesOfEachGroup)
{
    for (const wchar_t* reference : {L"A", L"B \nGroup=5", L"C \nGroup=5", L"C \nGroup=5a", L"D", L"E \nGroup=5"})
        bill.AddReference(reference, 1);
    const std::vector<std::wstring> expected{L"", L"R.1", L"R.2.1", L"R.2.2", L"R.2.2", L"R.3", L"R.2.3", L"R.4"};
    EXPECT_EQ(bill.Marks(), expected);
    // Column starts below the title row, so the title's empty mark is skipped for the comparison.
    EXPECT_EQ(Column(1), std::vector<std::wstring>(expected.begin() + 1, expected.end()))
        << "the marks are the cells of column 1";

    // The name is part of every mark, so a new name rewrites them all and the view is told once
    // for all rows.
    bill.Rename(L"S");
    EXPECT_EQ(bill.Marks()[1], L"S.1");
    EXPECT_EQ(listener.log.back(), L"all rows");
}

TEST_F(BillChanges, DeferredMarksAreWrittenOnceWhenTheDeferralEnds)
{
    // While marks are deferred, rows can come and go without the numbers being worked out after
    // each change.
    bill.DeferMarks(true);
    for (const wchar_t* reference : {L"A", L"B", L"C"})
        bill.AddReference(reference, 1);
    bill.RemoveReference(L"B", 1);
    // B is gone, so these two texts belong to C in row 2 and to the append row. Both show "?" for
    // the number until the deferral ends.
    EXPECT_EQ(Column(1)[1], L"R.?");
    EXPECT_EQ(Column(1)[2], L"R.?");
    bill.DeferMarks(false);
    EXPECT_EQ(bill.Marks(), (std::vector<std::wstring>{L"", L"R.1", L"R.2", L"R.3"}));
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"R.1", L"R.2", L"R.3"}));
}

// The three NumberItems calls together leave a single "all rows", and it comes after the row was
// added. So the call before AddReference told the view nothing.
TEST_F(BillChanges, WithNumberingOffNoMarkIsWritten)
{
    bill.NumberItems(-1);
    bill.AddReference(L"A", 1);
    bill.NumberItems(1);
    bill.NumberItems(-1);
    EXPECT_EQ(listener.log, (Log{L"before", L"added 1", L"all rows"}));
}

TEST_F(BillChanges, TheTextsOfARowByKind)
{
    const std::wstring lettered = L"L \nGroup=4c";
    bill.AddReference(L"A \nGroup=3", 2);
    bill.AddReference(lettered, 1);
    bill.AddReference(L"PLAIN", 1);
    // The special quantity replaces the row's own quantity of 1 in the text: 1750.0 is shown
    // divided by 1000 with three decimals, "1.750".
    owner.special[lettered] = 1750.0;
    owner.values[L"PLAIN/Designation"] = L"Straight length";
    using K = CBillOfMaterials::Kind;
    struct Case {
        int row;
        int kind;
        // No value and an empty text are different answers: the title row gives an empty
        // reference, while the append row (4) and row -1 give none. A group without a letter is
        // padded with a blank, "3 " beside "4c".
        std::optional<std::wstring> text;
    } cases[] = {
        {1, K::kindRef, L"A \nGroup=3"},
        {1, K::kindQuantity, L"2"},
        {2, K::kindQuantity, L"1.750"},
        {1, K::kindGroup, L"3"},
        {1, K::kindBareRef, L"A"},
        {1, K::kindGroupLetter, L"3 "},
        {2, K::kindGroupLetter, L"4c"},
        {3, K::kindDesignation, L"Straight length"},
        {3, K::kindUnitWeight, std::nullopt},
        {3, K::kindMark, L"R.3"},
        {3, K::kindPicture, std::nullopt},
        {0, K::kindRef, L""},
        {4, K::kindRef, std::nullopt},
        {-1, K::kindRef, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bill.GetCellText(c.row, c.kind), c.text) << "row " << c.row << " kind " << c.kind;
    EXPECT_EQ(bill.QuantityText(*bill.GetRow(2)), L"1.750");
    // Without a special quantity the lettered row's text is empty. It does not fall back to the
    // row's quantity of 1.
    owner.special.clear();
    EXPECT_EQ(bill.QuantityText(*bill.GetRow(2)), L"");
}

TEST_F(BillChanges, TheCellsFollowTheRowsWithoutAView)
{
    // With no listener set, the cells checked below can only have been written by the bill itself.
    bill.SetListener(nullptr);
    owner.values[L"B/Designation"] = L"Elbow";
    bill.AddReference(L"A", 1);
    bill.AddReference(L"B", 2);
    // The number names the column to insert after: 2 puts the quantity in column 3, and the next
    // call puts the text in column 4.
    bill.InsertColumn(2, CBillOfMaterials::kindQuantity, L"Qty");
    bill.InsertColumn(3, CBillOfMaterials::kindDesignation, L"Text");
    EXPECT_EQ(bill.Cells().CellText(0, 4), L"Text");
    // Column 0 is the row header, where "*" marks the append row.
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"", L"", L"*"}));
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"A", L"B", L""}));
    EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"1", L"2", L""}));
    EXPECT_EQ(Column(4), (std::vector<std::wstring>{L"", L"Elbow", L""}));

    bill.AddReference(L"B", 1);
    bill.ReplaceReference(L"A", L"C");
    bill.RemoveReference(L"C", 1);
    // A became C and was then taken off, so B moves up to row 1. Its quantity is 2 + 1 = 3, and
    // its mark changes from R.2 to R.1.
    EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"B", L""}));
    EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"3", L""}));
    EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"R.1", L"R.2"}));
    EXPECT_EQ(bill.Sheet().GetColCount(), bill.GetColumnCount());
}

TEST_F(BillChanges, ABillTakesAnotherBillsLayoutAndTellsItsView)
{
    CBillOfMaterials other;
    other.InsertColumn(2, CBillOfMaterials::kindDesignation, L"Text");
    other.Sheet().SetColWidth(3, 321);
    other.Sheet().SetTextColor(0x00FF00);
    bill.CopyLayout(other);
    // The three columns of a new bill and the one inserted after column 2, which is why the title
    // and width are looked up at 3.
    ASSERT_EQ(bill.GetColumnCount(), 4);
    EXPECT_EQ(bill.GetColumn(3)->m_strTitle, L"Text");
    EXPECT_EQ(bill.Sheet().GetColWidth(3), 321);
    EXPECT_EQ(bill.Sheet().GetTextColor(), 0x00FF00U);
    EXPECT_EQ(listener.log.back(), L"look");
}

TEST_F(BillChanges, TheUnitWeightColumnFollowsTheRunsRange)
{
    // From 2 on, the [Design] Support setting (2 without settings) shows the
    // unit weight of JT and JR runs.
    const auto weightColumns = [this] {
        int count = 0;
        for (const CBOMColumn& column : bill.Columns())
            count += column.m_nKind == CBillOfMaterials::kindUnitWeight ? 1 : 0;
        return count;
    };
    owner.catalog = L"JTA";
    bill.UpdateWeightColumn();
    // Called again with the same catalog: the column must not be added twice.
    bill.UpdateWeightColumn();
    EXPECT_EQ(weightColumns(), 1);
    EXPECT_EQ(bill.Columns().back().m_nSheet, -1) << "the automatic column is not exported";
    // Adding the automatic column leaves the document unmodified, but taking it away below counts
    // as a change.
    EXPECT_EQ(owner.modified, 0);
    owner.catalog = L"KBA";
    bill.UpdateWeightColumn();
    EXPECT_EQ(weightColumns(), 0);
    EXPECT_EQ(owner.modified, 1);
    // A JR catalog would bring the column on a run's bill, so its absence below comes from the
    // project setting alone.
    owner.catalog = L"JRA";
    bill.SetProject(true);
    bill.UpdateWeightColumn();
    EXPECT_EQ(weightColumns(), 0) << "never on the project's bill";
}

} // namespace

TEST_F(BillChanges, ColumnsAreInsertedAndDeletedByTheBillAndTheViewFollows)
{
    // Columns: 0 row header, 1 item marks, 2 references.
    struct Case {
        const char* name;
        std::function<int(CBillOfMaterials&)> change;
        int result;
        // The kinds left to right after the change. A new bill has 20, 20, 0, and inserting after
        // column 2 gives 20, 20, 0, 2.
        std::vector<int> kinds;
        Log listener;
    } cases[] = {
        {"a column after the references", [](CBillOfMaterials& b) { return b.InsertColumn(2, 2, L"Price"); }, 1,
         {20, 20, 0, 2}, {L"column added 3"}},
        {"a column before the references moves them right",
         [](CBillOfMaterials& b) { return b.InsertColumn(1, 1, L"Qty"); }, 1, {20, 20, 1, 0}, {L"column added 2"}},
        {"never before the item marks", [](CBillOfMaterials& b) { return b.InsertColumn(0, 1, L"Qty"); }, 0,
         {20, 20, 0}, {}},
        {"never past the last column", [](CBillOfMaterials& b) { return b.InsertColumn(3, 1, L"Qty"); }, 0,
         {20, 20, 0}, {}},
        {"the references can go", [](CBillOfMaterials& b) { return b.DeleteColumn(2); }, 1, {20, 20},
         {L"column erased 2"}},
        {"the item marks stay", [](CBillOfMaterials& b) { return b.DeleteColumn(1); }, 0, {20, 20, 0}, {}},
    };
    for (const Case& c : cases) {
        CBillOfMaterials fresh;
        // Declared after the bill and so destroyed before it. The listener is therefore taken off
        // at the end of each pass, or the bill would outlive the view it points to.
        RecordingListener view;
        fresh.SetListener(&view);
        EXPECT_EQ(c.change(fresh), c.result) << c.name;
        std::vector<int> kinds;
        for (int i = 0; i < fresh.GetColumnCount(); ++i) {
            kinds.push_back(fresh.GetColumn(i)->m_nKind);
            // Columns to the right of the change must be renumbered to their new positions.
            EXPECT_EQ(fresh.GetColumn(i)->m_nNumber, i) << c.name;
        }
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(view.log, c.listener) << c.name;
        fresh.SetListener(nullptr);
    }

    // A new column is sized as the bill's new columns are; a picture is not
    // exported.
    bill.SetAutoSize(1, 0);
    ASSERT_EQ(bill.InsertColumn(2, CBillOfMaterials::kindPicture, L"Picture"), 1);
    EXPECT_EQ(bill.GetColumn(3)->m_bAutoSize, 0);
    EXPECT_EQ(bill.GetColumn(3)->m_nSheet, 0);
    EXPECT_EQ(bill.GetColumn(3)->m_nCsv, 0);
    ASSERT_EQ(bill.InsertColumn(3, 2, L"Price"), 1);
    EXPECT_EQ(bill.GetColumn(4)->m_nSheet, 1);
    Forget();
    // Deletes from the last column down to the given one, so the numbers reported to the view stay
    // right. The row header and the item marks remain.
    bill.DeleteColumnsFrom(2);
    EXPECT_EQ(bill.GetColumnCount(), 2);
    EXPECT_EQ(listener.log, (Log{L"column erased 4", L"column erased 3", L"column erased 2"}));
}
