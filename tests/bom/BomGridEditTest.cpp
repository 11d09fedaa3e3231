// What the user does in a run's bill-of-materials grid on the headless host:
// typed references, quantities and values reaching the run, the questions
// asked when the drawing disagrees, row and column deletions, the format and
// column dialogs, the reference editor and rows dragged by their item mark.

#include "bom/CBOMColumnDlg.h"
#include "bom/CBOMFormatDlg.h"
#include "bom/CBOMGrid.h"
#include "bom/CBOMListEditDlg.h"
#include "bomdata/CBomSettings.h"
#include "bomdata/CGridTextCell.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/core/Messages.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/headless/CHeadlessHost.h"
#include "platform/headless/CHeadlessUser.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "GridOwnerStandIn.h"
#include "support/DesignTestApp.h"
#include "support/DesignViews.h"
#include "support/RunBuilder.h"
#include "support/TemplateItems.h"
#include "support/TestRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qlm::test;

// Acts on a bill-of-materials grid as a user would, by typing into cells, sending key and mouse
// messages and calling command handlers, and then compares the grid's rows with what the run
// holds. The fixture puts the grid on the run's own bill and attaches it to a control of a dialog.
// Typing goes through Type, which writes the cell and then reports the edit, so the grid can
// update the row, the run or both. Answers to message boxes and callbacks for modal dialogs have
// to be queued before the action that opens them. The questions asked are read back afterwards
// through Asked.
constexpr UINT kGridId = 1200;
// These four numbers follow from the InsertColumn calls in the fixture's constructor. A column
// inserted further left moves them all, so change both places together.
constexpr int kQty = 3;      // the quantity column the fixture adds
constexpr int kDesig = 4;    // designation
constexpr int kDiscount = 5; // discount
constexpr int kComment = 6;  // comment

// Member order matters here: the run takes the document's address and the grid takes the run's
// bill, so each has to be built after what it refers to, and is destroyed before it.
struct BomGridEditFixture : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CPavinDoc doc;
    CTestRangeRun run{&doc};
    CBOMGrid grid{run.GetBill()};
    CDialog parent;

    BomGridEditFixture()
    {
        // The document is a member of the fixture and not a heap object, so nothing may delete it.
        doc.m_bAutoDelete = false;
        // The ids are the ones the grid and its dialogs ask for; the texts are short so that a
        // test can compare a whole message. With %1 as the item mark, id 31447 becomes "Already on
        // line R.1." and a second line "Add?".
        app.m_strings[31462] = L"Item";
        app.m_strings[31446] = L"Reference";
        app.m_strings[31447] = L"Already on line %1.\nAdd?";
        app.m_strings[31449] = L"Line %1 is drawn %2 times.";
        app.m_strings[31451] = L"Line %1: %2 drawn.\nSet %3?";
        // Two messages in one string, split at the line break: the part before it is used when all
        // pieces of a row are drawn, the part after it when only some are. The count %2 comes
        // before the mark %1 in both.
        app.m_strings[31453] = L"All %2 of %1 drawn.\nOnly %2 of %1 drawn: keep them?";
        app.m_strings[31455] = L"Auto";
        app.m_strings[31520] = L"Second reference";
        app.m_strings[61451] = L"Designation";
        // A starting value; the weight column test replaces it with 2 and later with 3.
        app.m_settings[{L"Design", L"Support"}] = L"0";
        // Has to come before CreateIndirect, because the dialog template names this window class
        // and a control of an unregistered class cannot be created.
        CGridControl::RegisterGridControlClass();
        CDialogSpec spec;
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.rect = CRect(0, 0, 800, 400);
        spec.items = {TemplateItem(CGridControl::kClassName, kGridId, WS_TABSTOP, CRect(0, 0, 700, 300))};
        parent.CreateIndirect(spec);
        Grid().SetName(L"R");
        // Needs the dialog's control to exist already. It is an EXPECT because the fatal ASSERT
        // macros return from the function and so do not compile in a constructor.
        EXPECT_TRUE(Grid().AttachToDlgItem(kGridId, &parent));
        // The first argument is the column after which the new one goes: 2 is the reference
        // column, so this becomes column 3, and the next three calls give 4, 5 and 6. The second
        // argument is the kind.
        Grid().InsertColumn(2, 1, L"Qty");
        Grid().InsertColumn(3, 14, L"Designation");
        Grid().InsertColumn(4, 4, L"Discount");
        Grid().InsertColumn(5, 12, L"Comment");
    }
    // The hold is released through the class and not through an object, so it can outlast one
    // fixture; without this call a weight column deleted in one test could stay away in the next.
    ~BomGridEditFixture() override { CBomSettings::ReleaseSupportHold(); }

    CBOMGrid& Grid() { return grid; }
    // The append row is the last one, and its number grows with each item added, so tests ask
    // again instead of keeping the number.
    int Append() { return Grid().GetRowCount() - 1; }
    // Types text into a cell as the in-place editor would.
    void Type(int row, int column, const std::wstring& text)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the cell then
        // stays as it was.
        ASSERT_EQ(Grid().CanEditCell(row, column), 1) << row << "," << column;
        // The cast relies on the cell being a text cell, so Type is not for picture columns.
        static_cast<CGridTextCell*>(Grid().GetCell(row, column))->SetText(text);
        // SetText changes the cell alone. This call makes the grid read the new text and carry it
        // on, so it has to come second.
        Grid().OnCellEdited(row, column, 1);
    }
    // Adds up the run's quantity elements for the reference, whose m_nBaseCode is the number of
    // pieces. Placed elements have another type and are left out, so the result can be smaller
    // than the row's quantity.
    int RunCount(const std::wstring& reference) const
    {
        int count = 0;
        for (const auto& dev : run.GetElements())
            if (dev->m_nType == CDev::typeQuantity && dev->m_strRef == reference)
                count += static_cast<int>(dev->m_nBaseCode);
        return count;
    }
    // A reference with `drawn` placed elements and `quantity` pieces in its row.
    void Drawn(const std::wstring& reference, int drawn, int quantity)
    {
        // The start is placed whatever the count, so drawn must be at least 1. With drawn = 2 the
        // loop runs once and adds one child to it.
        CDev& start = AddStart(run, reference);
        for (int i = 1; i < drawn; ++i)
            AddChild(start, 2 + i, CDev::typeStraight, reference);
        // No AddReference is needed: placing an element already gives its reference a row.
        const int row = Grid().FindRow(reference);
        ASSERT_GE(row, 1);
        // Written straight into the row, so no question is asked and the run is not told.
        // UpdateRow then brings the cells in line with the record.
        Grid().GetRow(row)->m_nQuantity = static_cast<std::uint16_t>(quantity);
        Grid().UpdateRow(row);
        // Guards the tests that depend on the drawn count, for instance against elements left over
        // from an earlier pass.
        ASSERT_EQ(run.CountElements(reference), drawn);
    }
    // The texts keep the order in which the boxes appeared, which the row deletion test relies on.
    std::vector<std::wstring> Asked()
    {
        std::vector<std::wstring> texts;
        for (const CMessageBoxRequest& box : host.Prompts().MessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
};

// --- typing into the append row ---

TEST_F(BomGridEditFixture, AReferenceTypedAfterAQuantityMakesAnItemRowAndANewAppendRow)
{
    // Without a reference the append row is no item yet: the quantity and the designation wait in
    // it until the reference on line NEW turns it into one.
    Type(1, kQty, L"3");
    Type(1, kDesig, L"Feeder box");
    // Cleared only now, so that the check further down shows that typing the reference marks the
    // document.
    doc.SetModifiedFlag(false);
    Type(1, 2, L"NEW");
    // The title row, the new item and a fresh append row.
    ASSERT_EQ(Grid().GetRowCount(), 3);
    EXPECT_EQ(Grid().GetRow(1)->m_strRef, L"NEW");
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 3);
    EXPECT_EQ(Grid().GetCellString(1, kQty), L"3");
    EXPECT_EQ(RunCount(L"NEW"), 3) << "the run holds the pieces as counts";
    // The designation typed before there was a reference is stored under that reference once it is
    // known.
    const std::wstring* designation = run.GetElementProp(L"NEW", L"Designation");
    ASSERT_NE(designation, nullptr);
    EXPECT_EQ(*designation, L"Feeder box");
    EXPECT_EQ(Grid().GetCellString(2, 0), L"*");
    EXPECT_EQ(Grid().GetCellString(1, 0), L"");
    EXPECT_EQ(Grid().GetCellString(2, 2), L"");
    EXPECT_EQ(Grid().GetCellString(1, 1), L"R.1");
    EXPECT_TRUE(doc.IsModified());
    // NEW was neither listed nor drawn, so there was nothing to ask.
    EXPECT_TRUE(Asked().empty());

    // Row 2 is the append row that the first item left behind.
    Type(2, 2, L"ONE");
    EXPECT_EQ(Grid().GetRow(2)->m_nQuantity, 1) << "no quantity typed: one piece";
    EXPECT_EQ(RunCount(L"ONE"), 1);
}

TEST_F(BomGridEditFixture, AReferenceAlreadyListedIsMergedIntoItsRowOnOk)
{
    // Row P starts with 2 pieces. Nothing typed counts as one piece, giving 3; a typed 4 gives 6;
    // with Cancel the 2 stay.
    struct Case {
        const wchar_t* typedQuantity;
        int answer;
        int expected;
    } cases[] = {{nullptr, IDOK, 3}, {L"4", IDOK, 6}, {L"4", IDCANCEL, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedQuantity ? c.typedQuantity : L"none");
        // All cases share one fixture, so the rows and the recorded boxes of the case before have
        // to go, or Asked would return its question too.
        Grid().RemoveAllReferences();
        host.Prompts().Clear();
        Grid().AddReference(L"P", 2);
        if (c.typedQuantity)
            Type(Append(), kQty, c.typedQuantity);
        Type(Append(), kComment, L"typed");
        // The answer must be waiting before the reference is typed, because the box opens inside
        // that edit.
        host.Prompts().AnswerMessageBox(c.answer);
        // The blanks around P show that the typed reference is trimmed before it is looked up.
        Type(Append(), 2, L" P ");
        EXPECT_EQ(Asked(), std::vector<std::wstring>{L"Already on line R.1.\nAdd?"});
        // The low four bits of a message box type hold its set of buttons; masking drops the icon
        // and default button flags.
        EXPECT_EQ(host.Prompts().MessageBoxes()[0].type & 0xF, MB_OKCANCEL);
        ASSERT_EQ(Grid().GetRowCount(), 3) << "no new row";
        EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, c.expected);
        EXPECT_EQ(RunCount(L"P"), c.expected);
        // OK moves the typed values into row P and empties the append row. Cancel drops only the
        // reference, so the comment is still there for another one.
        if (c.answer == IDOK) {
            EXPECT_EQ(Grid().GetCellString(Append(), 2), L"");
            EXPECT_EQ(Grid().GetCellString(Append(), kComment), L"");
            EXPECT_EQ(Grid().GetRow(Append())->m_nQuantity, 0);
            ASSERT_NE(run.GetElementProp(L"P", L"Comment"), nullptr);
            EXPECT_EQ(*run.GetElementProp(L"P", L"Comment"), L"typed");
        } else {
            EXPECT_EQ(Grid().GetCellString(Append(), 2), L"") << "the typed reference is dropped";
            EXPECT_EQ(Grid().GetCellString(Append(), kComment), L"typed");
        }
    }
}

// --- typing into an item row ---

TEST_F(BomGridEditFixture, ADrawnReferenceKeepsItsName)
{
    // Two elements carry this name in the drawing, so a new name in the row alone would part the
    // two. The grid says so with a plain OK box and puts the old text back in the cell.
    Drawn(L"DRAWN", 2, 2);
    Type(1, 2, L"OTHER");
    EXPECT_EQ(Asked(), std::vector<std::wstring>{L"Line R.1 is drawn 2 times."});
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].type & 0xF, MB_OK);
    EXPECT_EQ(Grid().GetRow(1)->m_strRef, L"DRAWN");
    EXPECT_EQ(Grid().GetCellString(1, 2), L"DRAWN");
}

TEST_F(BomGridEditFixture, AnUndrawnReferenceIsRenamedOrMergedIntoTheRowThatHasIt)
{
    // Neither reference is drawn, so row 1 may change its name. The rename takes its 2 pieces
    // along: the run then counts 2 for C and none for A.
    Grid().AddReference(L"A", 2);
    Grid().AddReference(L"B", 3);
    Type(1, 2, L"C");
    EXPECT_EQ(Grid().GetRow(1)->m_strRef, L"C");
    EXPECT_EQ(RunCount(L"C"), 2);
    EXPECT_EQ(RunCount(L"A"), 0);

    // Typing B into the row of C names a reference that has its own row, so the merge question
    // comes up. With OK the 2 pieces join B's 3 to make 5, and one row goes.
    host.Prompts().AnswerMessageBox(IDOK);
    Type(1, 2, L"B");
    ASSERT_EQ(Grid().GetRowCount(), 3) << "the renamed row went into B's";
    EXPECT_EQ(Grid().GetRow(1)->m_strRef, L"B");
    EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, 5);
    EXPECT_EQ(RunCount(L"B"), 5);
    EXPECT_EQ(RunCount(L"C"), 0);
}

TEST_F(BomGridEditFixture, ATypedQuantitySetsTheRowAndTheRunWithinARowsRange)
{
    // Too large a number stops at 65535, and digits followed by words count as far as they go.
    // Whatever gives no positive number, such as text, a minus sign or an empty cell, removes the
    // undrawn row and its pieces.
    struct Case {
        const wchar_t* typed;
        int rows;     // item rows left
        int quantity; // of the row when it stays
    } cases[] = {{L"7", 1, 7}, {L"70000", 1, 65535}, {L"12 pieces", 1, 12}, {L"0", 0, 0},
                 {L"abc", 0, 0}, {L"-5", 0, 0},   {L"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Grid().RemoveAllReferences();
        Grid().AddReference(L"P", 2);
        Type(1, kQty, c.typed);
        // GetItemCount includes the append row, hence the minus one.
        EXPECT_EQ(Grid().GetItemCount() - 1, c.rows);
        EXPECT_EQ(RunCount(L"P"), c.quantity);
        // When the item row is gone, row 1 is the append row and has no quantity to compare.
        if (c.rows) {
            EXPECT_EQ(Grid().GetRow(1)->m_nQuantity, c.quantity);
        }
    }
}

TEST_F(BomGridEditFixture, AQuantityBelowTheDrawingAsksAndOkSetsTheDrawnCount)
{
    for (int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        Grid().RemoveAllReferences();
        host.Prompts().Clear();
        // Two pieces are drawn and the row holds 4, so the typed 1 lies below the drawing.
        Drawn(L"D", 2, 4);
        const int row = Grid().FindRow(L"D");
        host.Prompts().AnswerMessageBox(answer);
        Type(row, kQty, L"1");
        // Both numbers are the drawn count: the grid offers the lowest quantity the drawing
        // allows, not the typed one.
        EXPECT_EQ(Asked(), std::vector<std::wstring>{L"Line R.1: 2 drawn.\nSet 2?"});
        // OK takes the drawn 2. Cancel restores the 4, in the row and in the cell.
        EXPECT_EQ(Grid().GetRow(row)->m_nQuantity, answer == IDOK ? 2 : 4);
        EXPECT_EQ(Grid().GetCellString(row, kQty), answer == IDOK ? L"2" : L"4");
        // RemoveAllReferences does not stand in for this: elements left here would make Drawn
        // count 4 instead of 2 on the next pass. Going from the back removes the child before its
        // start, and the loop ends because DeleteElement shortens the list.
        while (!run.GetElements().empty())
            run.DeleteElement(run.GetElements().back().get());
    }
}

TEST_F(BomGridEditFixture, ADependentLineTakesOnlyItsReferenceAndDesignation)
{
    // A group number followed by a letter, here 2b, makes a dependent line; it has no quantity,
    // discount or comment of its own to edit.
    Grid().AddReference(L"X" + std::wstring(CBillOfMaterials::kGroupSuffix) + L"2b", 1);
    for (int column : {2, kDesig})
        EXPECT_EQ(Grid().CanEditCell(1, column), 1) << column;
    for (int column : {kQty, kDiscount, kComment})
        EXPECT_EQ(Grid().CanEditCell(1, column), 0) << column;
    // The cell text already begins with the indentation, as it would in the in-place editor, so
    // the edit has to strip it before the value is stored.
    Type(1, kDesig, Grid().GetCellString(1, kDesig) + L"Cover");
    ASSERT_NE(run.GetElementProp(Grid().GetRow(1)->m_strRef, L"Designation"), nullptr);
    EXPECT_EQ(*run.GetElementProp(Grid().GetRow(1)->m_strRef, L"Designation"), L"Cover")
        << "the indentation shown is not part of the value";
    // The ten blanks are added again for display.
    EXPECT_EQ(Grid().GetCellString(1, kDesig), std::wstring(10, L' ') + L"Cover");
    Grid().AddReference(L"PLAIN", 1);
    EXPECT_EQ(Grid().CanEditCell(2, kDiscount), 1);
    // A plain line does take a discount, which the run keeps under the key Remise.
    Type(2, kDiscount, L"15");
    const std::wstring* discount = run.GetElementProp(L"PLAIN", L"Remise");
    ASSERT_NE(discount, nullptr);
    // Only the start is compared, since the stored text may go on after the number.
    EXPECT_TRUE(discount->starts_with(L"15")) << *discount;
    EXPECT_EQ(Grid().GetCellString(2, kDiscount), *discount) << "the row shows what the run holds";
}

// --- deleting rows ---

TEST_F(BomGridEditFixture, DeletingDrawnRowsKeepsTheDrawnPieces)
{
    // Three situations in rows 1 to 3: nothing drawn of 3, 2 drawn of 5, and 1 drawn of 1.
    Grid().AddReference(L"FREE", 3);
    Drawn(L"SOME", 2, 5);
    Drawn(L"ALL", 1, 1);
    ASSERT_EQ(Grid().GetItemCount() - 1, 3);
    host.Prompts().AnswerMessageBox(IDOK);
    // A range is given as first row, first column, last row, last column.
    Grid().SetSelection(CGridRange{1, 2, 3, Grid().GetColCount() - 1}, false);
    Grid().OnDeleteRows();
    // Row 3 is handled first, so removing a row does not shift those still to come. R.3 has all
    // its pieces drawn and cannot lose any; R.2 can only come down to its 2 drawn ones; R.1 goes
    // without a question.
    EXPECT_EQ(Asked(), (std::vector<std::wstring>{L"All 1 of R.3 drawn.", L"Only 2 of R.2 drawn: keep them?"}))
        << "from the bottom row up; all drawn: the first part, some drawn: the second";
    EXPECT_EQ(host.Prompts().MessageBoxes()[0].type & 0xF, MB_OK);
    EXPECT_EQ(host.Prompts().MessageBoxes()[1].type & 0xF, MB_OKCANCEL);
    EXPECT_EQ(Grid().FindRow(L"FREE"), -1);
    ASSERT_GE(Grid().FindRow(L"SOME"), 1);
    // The 3 undrawn pieces of the 5 are gone.
    EXPECT_EQ(Grid().GetRow(Grid().FindRow(L"SOME"))->m_nQuantity, 2);
    ASSERT_GE(Grid().FindRow(L"ALL"), 1);
    EXPECT_EQ(Grid().GetRow(Grid().FindRow(L"ALL"))->m_nQuantity, 1);
}

TEST_F(BomGridEditFixture, DeletingEverythingTakesTheColumnsFromTwoOnAndSyncsTheOtherGrids)
{
    CGridOwnerStandIn view;
    Grid().SetView(&view);
    Grid().AddReference(L"A", 1);
    // Runs from the reference column to the last one and over the append row, so all that can be
    // selected is selected.
    Grid().SetSelection(CGridRange{1, 2, Append(), Grid().GetColCount() - 1}, false);
    Grid().OnDeleteAll();
    EXPECT_EQ(Grid().GetItemCount(), 1);
    // Columns 0 and 1 are fixed and stay; even the reference column goes.
    EXPECT_EQ(Grid().GetColCount(), 2);
    EXPECT_EQ(view.m_nSyncs, 1);
    // The view is local to this test while the grid lives on in the fixture, so the grid must let
    // go of it first.
    Grid().SetView(nullptr);
}

// --- columns ---

TEST_F(BomGridEditFixture, AnInsertedColumnGoesAgainWhenItsFormatIsCancelled)
{
    const int before = Grid().GetColCount();
    // The callback runs once the dialog is open, while OnInsertColumn is still waiting for it.
    host.OnNextModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    // The new column goes after the selected one: with column 3 selected it becomes column 4.
    Grid().SetSelection(CGridRange{1, 3, Append(), 3}, false);
    Grid().OnInsertColumn();
    EXPECT_EQ(Grid().GetColCount(), before);
    // Kind 14, the designation, is back in column 4, so the cancelled column left no gap.
    EXPECT_EQ(Grid().GetColumn(4)->m_nKind, 14);

    host.OnNextModal([](CDialog& dialog) {
        auto& format = static_cast<CBOMFormatDlg&>(dialog);
        EXPECT_EQ(format.m_nMode, CBOMFormatDlg::modeColumn);
        // The list index is not the kind: the list leaves out some kinds, so index 15 stands for
        // kind 18.
        CHeadlessUser::SelectItem(*dialog.GetDlgItem(CBOMFormatDlg::IDC_KIND), 15); // kind 18
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    Grid().OnInsertColumn();
    ASSERT_EQ(Grid().GetColCount(), before + 1);
    EXPECT_EQ(Grid().GetColumn(4)->m_nKind, 18);
    // The title came from string 31520 when the kind was chosen; none was typed.
    EXPECT_EQ(Grid().GetCellString(0, 4), L"Second reference");
}

TEST_F(BomGridEditFixture, TheDeletedWeightColumnStaysAwayUntilTheSettingChanges)
{
    app.m_settings[{L"Design", L"Support"}] = L"2";
    Grid().UpdateWeightColumn();
    const int weight = Grid().GetColCount() - 1;
    ASSERT_EQ(Grid().GetColumn(weight)->m_nKind, 15);
    // The weight column is added at the end, so the last column number is the one to select.
    Grid().SetSelection(CGridRange{1, weight, Append(), weight}, false);
    Grid().OnDeleteColumn();
    EXPECT_NE(Grid().GetColumn(Grid().GetColCount() - 1)->m_nKind, 15);
    // A second run on the same document, whose grid has never had the column: the deletion has to
    // hold for it too.
    CTestRangeRun other(&doc);
    other.GetBill().UpdateWeightColumn();
    for (const CBillOfMaterials* bill : {&Grid().GetBill(), &other.GetBill()})
        for (int c = 0; c < bill->GetColumnCount(); ++c)
            EXPECT_NE(bill->GetColumn(c)->m_nKind, 15) << c;
    // The hold is kept apart from the setting, which still reads 2.
    EXPECT_EQ(app.GetSetting(L"Design", L"Support", L""), L"2") << "the settings file is untouched";
    // A value other than the one the column was deleted under ends the hold.
    app.m_settings[{L"Design", L"Support"}] = L"3";
    Grid().UpdateWeightColumn();
    EXPECT_EQ(Grid().GetColumn(Grid().GetColCount() - 1)->m_nKind, 15);
}

TEST_F(BomGridEditFixture, TheColumnDialogOffersTheChecksByTheFlags)
{
    // The sheet flag -1 switches that check off, while 0 leaves a check usable. Kind 13 gets
    // neither check although both of its flags are 1.
    struct Case {
        int kind;
        int csv;
        int sheet;
        bool csvEnabled;
        bool sheetEnabled;
    } cases[] = {{0, 1, 1, true, true}, {15, 0, -1, true, false}, {13, 1, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // One column is changed in place for each case, so no columns have to be added or removed
        // in between.
        CBOMColumn* column = Grid().GetColumn(kComment);
        column->m_nKind = c.kind;
        column->m_nCsv = c.csv;
        column->m_nSheet = c.sheet;
        host.OnNextModal([&](CDialog& dialog) {
            EXPECT_EQ(dialog.GetDlgItem(CBOMColumnDlg::IDC_CSV)->IsWindowEnabled(), c.csvEnabled);
            EXPECT_EQ(dialog.GetDlgItem(CBOMColumnDlg::IDC_SHEET)->IsWindowEnabled(), c.sheetEnabled);
            // A negative width is accepted by the dialog and stored as 0.
            EXPECT_TRUE(CHeadlessUser::TypeDlgItem(dialog, CBOMColumnDlg::IDC_WIDTH, L"-40"));
            dialog.SendMessage(WM_COMMAND, IDOK);
        });
        Grid().SetSelection(CGridRange{1, kComment, Append(), kComment}, false);
        Grid().OnColumnProperties();
        EXPECT_EQ(host.Modals().back().result, IDOK);
        EXPECT_EQ(Grid().GetColumn(kComment)->m_nExportWidth, 0);
        EXPECT_EQ(Grid().GetColumn(kComment)->m_nSheet, c.sheet) << "unchanged by the dialog";
    }
}

// --- the format dialog ---

TEST_F(BomGridEditFixture, TheColumnFormatListsTheKindsAndAChosenKindBringsItsTitleAndAlignment)
{
    // All of this runs while the dialog is open; its controls do not exist before or after.
    host.OnNextModal([](CDialog& dialog) {
        auto* kinds = static_cast<CComboBox*>(dialog.GetDlgItem(CBOMFormatDlg::IDC_KIND));
        auto* alignment = static_cast<CComboBox*>(dialog.GetDlgItem(CBOMFormatDlg::IDC_ALIGNMENT));
        std::vector<int> order;
        for (int i = 0; i < kinds->GetCount(); ++i)
            order.push_back(static_cast<int>(kinds->GetItemData(i)));
        // Kinds 10, 11 and 13 are not on offer, so from index 10 on the kind is ahead of its
        // index: index 10 is kind 12, index 11 is kind 14.
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 16, 17, 18}));
        EXPECT_EQ(kinds->GetCurSel(), 10) << "the comment column's kind";
        // One column is being formatted, so a row height has no meaning here; the title does.
        EXPECT_FALSE(dialog.GetDlgItem(CBOMFormatDlg::IDC_ROW_HEIGHT)->IsWindowEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(CBOMFormatDlg::IDC_TITLE)->IsWindowEnabled());
        struct Choice {
            int index;
            const wchar_t* title;
            int align;
        } choices[] = {{15, L"Second reference", 0}, {1, L"", 2}, {11, L"Designation", 0}};
        // Each selection replaces the title and alignment left by the one before. The last one,
        // kind 14, is what OK stores.
        for (const Choice& c : choices) {
            CHeadlessUser::SelectItem(*kinds, c.index);
            EXPECT_EQ(dialog.GetDlgItemText(CBOMFormatDlg::IDC_TITLE), c.title) << c.index;
            EXPECT_EQ(alignment->GetCurSel(), c.align) << c.index;
        }
        EXPECT_TRUE(CHeadlessUser::TypeDlgItem(dialog, CBOMFormatDlg::IDC_COL_WIDTH, L"-20"));
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(Grid().FormatColumn(kComment), 1);
    EXPECT_EQ(Grid().GetColumn(kComment)->m_nKind, 14);
    // A typed width turns the automatic size off, even when it ends up as 0.
    EXPECT_EQ(Grid().GetColumn(kComment)->m_bAutoSize, 0);
    EXPECT_EQ(Grid().GetColWidth(kComment), 0) << "a negative width is no width";
    // Columns 0 and 1 are fixed and 99 does not exist; all three return before a dialog opens, so
    // no callback is queued.
    for (int refused : {0, 1, 99})
        EXPECT_EQ(Grid().FormatColumn(refused), 0) << refused;
}

TEST_F(BomGridEditFixture, FormattingEverythingSetsTheAutoSizeDefaultsAndTheFontOutsidePictures)
{
    // Becomes column 7, a picture column, which the font must not turn into text.
    Grid().InsertColumn(6, 13, L"Drawing");
    Grid().AddReference(L"A", 1);
    CFontDialogAnswer font;
    font.font.SetFaceName(L"Courier New");
    font.font.lfHeight = -14;
    font.color = RGB(0, 0, 200);
    // The font dialog opens from inside the format dialog, so its answer and the callback are both
    // queued beforehand.
    host.Prompts().AnswerFont(font);
    host.OnNextModal([](CDialog& dialog) {
        EXPECT_EQ(static_cast<CBOMFormatDlg&>(dialog).m_strTitle, L"R");
        // The font has to be picked before OK, which applies font and sizes together.
        dialog.SendMessage(WM_COMMAND, CBOMFormatDlg::IDC_FONT);
        dialog.SetDlgItemText(CBOMFormatDlg::IDC_ROW_HEIGHT, L"30");
        // "Auto" is string 31455. A number turns the automatic size off, this word turns it on, so
        // rows end with 0 and columns with 1.
        dialog.SetDlgItemText(CBOMFormatDlg::IDC_COL_WIDTH, L"Auto");
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    Grid().OnFormatAll();
    EXPECT_EQ(Grid().GetBill().GetAutoSizeRows(), 0);
    EXPECT_EQ(Grid().GetBill().GetAutoSizeColumns(), 1);
    EXPECT_EQ(Grid().GetRowHeight(1), 30);
    EXPECT_EQ(Grid().GetRow(1)->m_bAutoSize, 0);
    EXPECT_EQ(Grid().GetColumn(kComment)->m_bAutoSize, 1);
    LOGFONT cell;
    Grid().GetCellLogFont(1, 2, &cell);
    EXPECT_EQ(cell.FaceName(), L"Courier New");
    EXPECT_EQ(Grid().GetCellTextColor(1, kComment), RGB(0, 0, 200));
    EXPECT_NE(Grid().GetCell(1, 7)->GetKind(), CGridCell::kindText) << "the picture column keeps its pictures";
}

// --- the reference editor ---

TEST(BomListEditTest, TheOpenListShowsSixItemsOrOneMoreThanItHas)
{
    // The height is the smaller of six items and one more than the count, times the item height.
    // With 3 items and a height of 13 that is 4 * 13 = 52; an empty list still gets one line.
    struct Case {
        int count;
        int heights;
    } cases[] = {{10, 6}, {3, 4}, {5, 6}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(CBOMListEditDlg::DropDownHeight(13, c.count), 13 * c.heights) << c.count;
}

TEST_F(BomGridEditFixture, TheReferenceEditorListsTheRunsLabelsAndItsChoiceBecomesTheReference)
{
    // Row 1 is the append row here, so a chosen label creates an item and does not rename one.
    Grid().SetSelection(CGridRange{1, 2, 1, 2}, false);
    host.OnNextModal([&](CDialog& dialog) {
        auto& editor = static_cast<CBOMListEditDlg&>(dialog);
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(CBOMListEditDlg::kComboId));
        ASSERT_NE(combo, nullptr);
        std::vector<std::wstring> labels;
        // true starts again at the first label, false goes on from the last one, and null ends the
        // list. The position is kept by the run, so two such loops must not be mixed.
        for (const std::wstring* label = run.NextDeviceLabel(true); label; label = run.NextDeviceLabel(false))
            labels.push_back(*label);
        ASSERT_EQ(combo->GetCount(), static_cast<int>(labels.size()));
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(combo->GetCurSel(), -1);
        CRect window;
        combo->GetWindowRect(&window);
        // The editor covers the cell and has to leave room for its open list: row height, plus the
        // list's height, plus 6.
        EXPECT_EQ(window.Height(), Grid().GetRowHeight(1) +
                                       CBOMListEditDlg::DropDownHeight(editor.GetItemHeight(), combo->GetCount()) + 6);
        EXPECT_EQ(window.Width(), Grid().GetColWidth(2));
        combo->SetWindowText(labels[0]);
        dialog.SendMessage(WM_COMMAND, IDOK);
    });
    // The editor is modal, so this call returns only after the callback has closed it.
    Grid().SendMessage(WM_KEYDOWN, VK_F2);
    EXPECT_EQ(host.Modals().size(), 1u);
    EXPECT_EQ(Grid().GetItemCount(), 2) << "the chosen label became a row";
    EXPECT_FALSE(Grid().IsEditing());
}

TEST_F(BomGridEditFixture, TheReferenceEditorStartsWithTheCellsWholeTextSelected)
{
    // Zeroed first, so that the fields not set here have defined values.
    LOGFONT font{};
    font.lfHeight = -12;
    CBOMListEditDlg editor(CRect(10, 10, 160, 30), font, 0, &run, &Grid());
    editor.m_strText = L"JTA25E";
    // Values no selection of a text would give, so a callback that never ran shows up below.
    int start = -1;
    int end = -1;
    host.OnNextModal([&](CDialog& dialog) {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(CBOMListEditDlg::kComboId));
        ASSERT_NE(combo, nullptr);
        combo->GetEditSel(start, end);
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    editor.DoModal();
    // Typing replaces the text.
    EXPECT_EQ(start, 0);
    // JTA25E has six characters, so 0 to 6 covers it all.
    EXPECT_EQ(end, 6);
}

TEST_F(BomGridEditFixture, NoEditOnTheProjectGridNorWithoutTheCatalogue)
{
    Grid().AddReference(L"A", 1);
    Grid().SetSelection(CGridRange{1, kQty, 1, kQty}, false);
    // The first F2 is refused for the missing catalogue alone. The status is then set back, so
    // that the next two attempts are refused for the project grid alone.
    run.m_nCatalogStatus = 0;
    Grid().SendMessage(WM_KEYDOWN, VK_F2);
    run.m_nCatalogStatus = 1;
    Grid().SetTotalGrid(true);
    Grid().SendMessage(WM_KEYDOWN, VK_F2);
    // Five pixels inside the cell, clear of the borders where a press would resize.
    Grid().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(Grid().GetColLeft(kQty) + 5, Grid().GetRowTop(1) + 5));
    EXPECT_TRUE(host.Modals().empty());
    Grid().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(Grid().GetColLeft(kQty) + 5, Grid().GetRowTop(1) + 5));
    EXPECT_TRUE(host.PopupMenus().empty()) << "a cell of the project grid has no menu";
    // At a height of 3 the click lands in the title row, which stands for the whole column.
    Grid().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(Grid().GetColLeft(kQty) + 5, 3));
    EXPECT_EQ(host.PopupMenus().size(), 1u) << "whole columns have one";
    Grid().SetTotalGrid(false);
}

// --- rows dragged by their item mark ---

TEST_F(BomGridEditFixture, AnItemMarkDraggedOntoAnotherItemRowMovesTheRow)
{
    for (const wchar_t* reference : {L"A", L"B", L"C"})
        Grid().AddReference(reference, 1);
    // Fixed heights keep every row tall enough for the point 5 pixels below its top to lie inside
    // it.
    for (int row = 0; row < Grid().GetRowCount(); ++row)
        Grid().SetRowHeight(row, 20);
    // Press and release are enough, both in column 1, where the item marks are; the row under the
    // release decides the target.
    const auto drag = [&](int from, int to) {
        Grid().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Grid().GetColLeft(1) + 3, Grid().GetRowTop(from) + 5));
        Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(Grid().GetColLeft(1) + 3, Grid().GetRowTop(to) + 5));
    };
    // Stops before the append row, which has no reference.
    const auto order = [&] {
        std::vector<std::wstring> refs;
        for (int row = 1; row < Append(); ++row)
            refs.push_back(Grid().GetCellString(row, 2));
        return refs;
    };
    // Neither target is an item row, so both drags must leave the order alone.
    drag(1, Append());
    drag(1, 0);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"A", L"B", L"C"})) << "onto the append or title row: nothing";
    doc.SetModifiedFlag(false);
    // C takes the place of A, and A and B move down by one.
    drag(3, 1);
    EXPECT_EQ(order(), (std::vector<std::wstring>{L"C", L"A", L"B"}));
    // Marks belong to positions: the row that was R.3 is now R.1.
    EXPECT_EQ(Grid().GetCellString(1, 1), L"R.1");
    // The selection goes with the row to its new place, from the reference column on.
    EXPECT_EQ(Grid().GetSelection(), (CGridRange{1, 2, 1, Grid().GetColCount() - 1}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(BomGridEditFixture, ResizingByHandTurnsTheAutomaticSizeOffAndGivesTheWidthsToTheOtherGrids)
{
    CGridOwnerStandIn view;
    Grid().SetView(&view);
    Grid().AddReference(L"A", 1);
    // Both must start as automatic, or the zeros below would prove nothing.
    ASSERT_EQ(Grid().GetColumn(kQty)->m_bAutoSize, 1);
    ASSERT_EQ(Grid().GetRow(1)->m_bAutoSize, 1);
    // Unlike the row drag, this one moves the mouse onto the border before the press and again
    // while the button is down.
    const auto drag = [&](CPoint from, CPoint to) {
        Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
        Grid().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(from.x, from.y));
        Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    };
    // The last pixel of the column, taken in the title row, where columns are resized.
    const int right = Grid().GetColLeft(kQty) + Grid().GetColWidth(kQty) - 1;
    drag(CPoint(right, 3), CPoint(right + 30, 3));
    EXPECT_EQ(Grid().GetColumn(kQty)->m_bAutoSize, 0);
    // One finished drag gives one sync, not one for each mouse move.
    EXPECT_EQ(view.m_nSyncs, 1);
    // The last pixel of row 1, taken in column 0, where rows are resized.
    const int bottom = Grid().GetRowTop(1) + Grid().GetRowHeight(1) - 1;
    drag(CPoint(3, bottom), CPoint(3, bottom + 12));
    EXPECT_EQ(Grid().GetRow(1)->m_bAutoSize, 0);
    EXPECT_EQ(Grid().GetColumn(kQty)->m_bAutoSize, 0);
    Grid().SetView(nullptr);
}

} // namespace
