// The dialogs of text, picture and distance labels on the headless host:
// what OK, Cancel and Delete do to the label and the document's list, the
// OK button following the text, attaching and detaching a text, the scale of
// a picture, the distance's quantity and previews, and "save as default".
#include "services/TextUtilities.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/headless/CHeadlessEdit.h"
#include "platform/headless/CHeadlessHost.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "view/CLabelDistDlg.h"
#include "view/CLabelFigure.h"
#include "view/CLabelImageDlg.h"
#include "view/CLabelTextDlg.h"
#include "view/LabelStyles.h"
#include "view/LabelTexts.h"

#include "support/DesignTestApp.h"
#include "support/EditingDoc.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qlm::test;

// Each test builds a label, opens its dialog on the headless host and checks what the dialog left
// in the label, the document's list and the settings. The dialog is modal, so the test's actions
// travel as a script that is queued first and runs while the dialog shows; the script ends the
// dialog by clicking a button. A new label is handed over through its unique_ptr, while a label
// already in the document's list is passed by reference with an empty pointer beside it. The
// document, its start element and the host's queued answers are shared by all steps of one test.
struct LabelDialogs : ::testing::Test {
    CHeadlessHost host;
    CDesignTestApp app;
    CEditingDoc editing;
    CPavinDoc& doc = editing.doc;

    // The selection is static and outlives the fixture, so one left set would reach the next test
    // and still point at this document's start element.
    ~LabelDialogs() override { CDevSelection::Clear(); }

    // Sends only the notification of a click and leaves a check box's state alone, so tests call
    // CheckDlgButton first. SendMessage returns after the handler has run, so the effect can be
    // checked on the next line.
    static void Click(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }
    // Opens the label's dialog; `script` acts on it while it shows.
    int Edit(std::unique_ptr<CLabel>& owned, CLabel& label, bool isNew, std::function<void(CDialog&)> script)
    {
        // Must be queued before the call below, which returns only once the dialog has ended.
        host.OnNextModal(std::move(script));
        return CLabelFigure::Edit(owned, label, isNew);
    }
    // The label belongs to the document by m_owner but is not in its list yet; the caller holds
    // the only owning pointer.
    std::unique_ptr<CLabel> NewText(const std::wstring& text)
    {
        auto label = std::make_unique<CLabelEx>(CLabel::kindText);
        label->m_owner = &doc;
        label->m_nFlags |= CLabel::flagBoundRun;
        label->m_strText = text;
        return label;
    }
};

TEST_F(LabelDialogs, ANewTextEntersTheListOnlyOnOk)
{
    struct Case {
        int button;
        int result;
        std::size_t listed;
    } cases[] = {{IDCANCEL, IDCANCEL, 0}, {IDOK, IDOK, 1}};
    for (const Case& c : cases) {
        // Empties the list so that the expected count stands for this case alone.
        doc.GetLabels().clear();
        std::unique_ptr<CLabel> owned = NewText(L"");
        CLabel& label = *owned;
        const int result = Edit(owned, label, true, [&](CDialog& dialog) {
            dialog.SetDlgItemText(CLabelTextDlg::IDC_TEXT_LEFT, L"Hall 4");
            Click(dialog, c.button);
        });
        EXPECT_EQ(result, c.result);
        // The pointer is empty after either button. After Cancel the reference `label` may no
        // longer be used, so the text is read from the list instead.
        EXPECT_EQ(owned, nullptr) << "the label went into the list or was deleted";
        ASSERT_EQ(doc.GetLabels().size(), c.listed);
        if (c.listed) {
            EXPECT_EQ(doc.GetLabels()[0]->m_strText, L"Hall 4");
        }
    }
}

TEST_F(LabelDialogs, AnEmptyTextDisablesOk)
{
    std::unique_ptr<CLabel> owned = NewText(L"x");
    CLabel& label = *owned;
    Edit(owned, label, true, [&](CDialog& dialog) {
        EXPECT_TRUE(Enabled(dialog, IDOK));
        // Typing in the visible editor reaches the other two.
        dialog.SetDlgItemText(CLabelTextDlg::IDC_TEXT_LEFT, L"");
        EXPECT_FALSE(Enabled(dialog, IDOK));
        EXPECT_EQ(dialog.GetDlgItemText(CLabelTextDlg::IDC_TEXT_RIGHT), L"");
        dialog.SetDlgItemText(CLabelTextDlg::IDC_TEXT_LEFT, L"y");
        EXPECT_TRUE(Enabled(dialog, IDOK));
        EXPECT_EQ(dialog.GetDlgItemText(CLabelTextDlg::IDC_TEXT_CENTRE), L"y");
        Click(dialog, IDCANCEL);
    });
    auto owner = std::make_unique<CLabelEx>(CLabel::kindDist);
    owner->m_owner = &doc;
    CLabel& distance = *owner;
    // The list takes over the pointer, not the object, so the reference `distance` stays valid and
    // the dialog is opened with an empty owner.
    doc.GetLabels().push_back(std::move(owner));
    std::unique_ptr<CLabel> none;
    Edit(none, distance, false, [&](CDialog& dialog) {
        EXPECT_TRUE(Enabled(dialog, IDOK));
        dialog.SetDlgItemText(CLabelDistDlg::IDC_TEXT, L"");
        EXPECT_FALSE(Enabled(dialog, IDOK));
        Click(dialog, IDCANCEL);
    });
}

TEST_F(LabelDialogs, TheEditorsPreviewTheColoursAndTheOpaqueBackground)
{
    std::unique_ptr<CLabel> owned = NewText(L"Hall 4");
    auto& text = static_cast<CLabelEx&>(*owned);
    // Set before the dialog opens, because the first checks expect the editors to show these
    // colours without any click.
    text.m_clrText = RGB(0, 0, 160);
    text.m_clrBack = RGB(255, 255, 0);
    text.m_nOpaque = 1;
    CLabel& label = *owned;
    const auto editor = [](CDialog& dialog, int id) {
        return dynamic_cast<CHeadlessEdit*>(dialog.GetDlgItem(id)->GetPeer());
    };
    Edit(owned, label, true, [&](CDialog& dialog) {
        for (int id : {CLabelTextDlg::IDC_TEXT_LEFT, CLabelTextDlg::IDC_TEXT_CENTRE, CLabelTextDlg::IDC_TEXT_RIGHT}) {
            CHeadlessEdit* edit = editor(dialog, id);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetTextColour(), std::optional<COLORREF>(RGB(0, 0, 160)));
            EXPECT_EQ(edit->GetBackColour(), std::optional<COLORREF>(RGB(255, 255, 0)));
        }
        // Unchecking takes the editor's background away altogether (nullopt). Checking again
        // brings back the same yellow, so the colour must survive while the background is off.
        dialog.CheckDlgButton(CLabelDlgBase::IDC_OPAQUE, 0);
        Click(dialog, CLabelDlgBase::IDC_OPAQUE);
        EXPECT_EQ(editor(dialog, CLabelTextDlg::IDC_TEXT_CENTRE)->GetBackColour(), std::nullopt);
        dialog.CheckDlgButton(CLabelDlgBase::IDC_OPAQUE, 1);
        Click(dialog, CLabelDlgBase::IDC_OPAQUE);
        EXPECT_EQ(editor(dialog, CLabelTextDlg::IDC_TEXT_CENTRE)->GetBackColour(),
                  std::optional<COLORREF>(RGB(255, 255, 0)));
        Click(dialog, IDCANCEL);
    });
}

TEST_F(LabelDialogs, AlignmentAttachingAndDetachingAText)
{
    std::unique_ptr<CLabel> owned = NewText(L"Note");
    CLabelEx& label = static_cast<CLabelEx&>(*owned);
    doc.GetLabels().push_back(std::move(owned));
    // The selected element is the one the text is attached to on OK.
    CDevSelection::Set(editing.start, 0);
    std::unique_ptr<CLabel> none;
    Edit(none, label, false, [&](CDialog& dialog) {
        EXPECT_TRUE(Enabled(dialog, CLabelTextDlg::IDC_ATTACHED));
        auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CLabelTextDlg::IDC_ALIGNMENT));
        ASSERT_NE(combo, nullptr);
        combo->SetCurSel(2);
        // SetCurSel sends no notification of its own, so the change is reported by hand; the
        // handler then swaps the visible editor.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CLabelTextDlg::IDC_ALIGNMENT, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(combo));
        EXPECT_TRUE(dialog.GetDlgItem(CLabelTextDlg::IDC_TEXT_RIGHT)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(CLabelTextDlg::IDC_TEXT_LEFT)->IsWindowVisible());
        dialog.CheckDlgButton(CLabelTextDlg::IDC_ATTACHED, 1);
        Click(dialog, IDOK);
    });
    // The mask 0x730 covers the alignment in bits 4 and 5 and the bits 8 to 10. Combo index 2
    // gives 2 << 4 = 0x20, and attaching leaves bits 8 to 10 set: 0x700 | 0x20 = 0x720.
    EXPECT_EQ(label.m_nFlags & 0x730u, 0x720u | CLabel::flagOnElement);
    EXPECT_EQ(label.GetElement(), editing.start);
    EXPECT_EQ(label.m_nOffsetY, 500);

    // With nothing selected the box still shows as checked, so its state comes from the label and
    // not from the selection.
    CDevSelection::Clear();
    Edit(none, label, false, [&](CDialog& dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(CLabelTextDlg::IDC_ATTACHED));
        dialog.CheckDlgButton(CLabelTextDlg::IDC_ATTACHED, 0);
        Click(dialog, IDOK);
    });
    // Detaching clears bits 8 and 10, gives the label back to the document and resets the offset
    // from 500 to 0.
    EXPECT_EQ(label.m_nFlags & 0x500u, 0u);
    EXPECT_TRUE(label.IsOwnedBy(&doc));
    EXPECT_EQ(label.m_nOffsetX, 0);
    EXPECT_EQ(label.m_nOffsetY, 0);
}

TEST_F(LabelDialogs, DeleteAsksThenTakesTheLabelOut)
{
    std::unique_ptr<CLabel> owned = NewText(L"Note");
    CLabel& label = *owned;
    doc.GetLabels().push_back(std::move(owned));
    std::unique_ptr<CLabel> none;
    // The answers are used in the order they are queued: the first click on Delete is refused, the
    // second confirmed.
    host.Prompts().AnswerMessageBox(IDCANCEL);
    host.Prompts().AnswerMessageBox(IDOK);
    const int result = Edit(none, label, false, [&](CDialog& dialog) {
        Click(dialog, CLabelDlgBase::IDC_DELETE); // cancelled: the dialog stays
        EXPECT_FALSE(dialog.IsEnded());
        Click(dialog, CLabelDlgBase::IDC_DELETE);
    });
    EXPECT_EQ(result, CLabelDlgBase::kDeleted);
    // The label left the list that owned it, so `label` must not be touched from here on.
    EXPECT_TRUE(doc.GetLabels().empty());
    ASSERT_EQ(host.Prompts().MessageBoxes().size(), 2u);
}

TEST_F(LabelDialogs, SaveAsDefaultWritesTheTextKindsSettings)
{
    std::unique_ptr<CLabel> owned = NewText(L"Note");
    CLabelEx& label = static_cast<CLabelEx&>(*owned);
    doc.GetLabels().push_back(std::move(owned));
    label.m_lfFont = TextToLogFont(L"Courier,14,700");
    label.m_clrText = RGB(1, 2, 3);
    label.m_clrBack = RGB(4, 5, 6);
    host.Prompts().AnswerMessageBox(IDOK);
    std::unique_ptr<CLabel> none;
    Edit(none, label, false, [&](CDialog& dialog) {
        // Opaque and alignment are changed only in the controls, while font and colours were set
        // in the label; the defaults must pick up both. The dialog then ends with Cancel, which
        // must not take the saved settings back.
        dialog.CheckDlgButton(CLabelDlgBase::IDC_OPAQUE, 1);
        auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CLabelTextDlg::IDC_ALIGNMENT));
        combo->SetCurSel(2);
        Click(dialog, CLabelDlgBase::IDC_DEFAULT);
        Click(dialog, IDCANCEL);
    });
    const auto setting = [&](const wchar_t* key) { return app.m_settings[{L"Label", key}]; };
    EXPECT_EQ(setting(L"TextOpaque"), L"True");
    EXPECT_EQ(setting(L"TextFont"), LogFontToText(label.m_lfFont));
    EXPECT_EQ(setting(L"TextFontColor"), L"1,2,3");
    EXPECT_EQ(setting(L"TextBkGrd"), L"4,5,6");
    // The label's flags with the alignment bits (0x30) replaced by the combo's choice, index 2 as
    // 0x20.
    EXPECT_EQ(setting(L"TextFlags"), std::to_wstring((label.m_nFlags & ~0x30u) | 0x20u));
    // The next new text starts from them.
    CLabelEx fresh(CLabel::kindText, label_styles::Read(CLabel::kindText));
    EXPECT_EQ(fresh.m_clrText, RGB(1, 2, 3));
    // The stored "True" is read back as 1.
    EXPECT_EQ(fresh.m_nOpaque, 1u);
}

TEST_F(LabelDialogs, APictureTakesTheChosenScaleTwice)
{
    auto owned = std::make_unique<CLabelEx>(CLabel::kindImage);
    owned->m_owner = &doc;
    CLabelEx& label = *owned;
    std::unique_ptr<CLabel> held = std::move(owned);
    // A new picture asks for its file at once; choosing one ends with OK.
    host.Prompts().AnswerFileDialog(L"/plans/hall.bmp");
    // No script is queued: the file dialog's answer alone brings the dialog to its end.
    EXPECT_EQ(CLabelFigure::Edit(held, label, true), IDOK);
    ASSERT_EQ(doc.GetLabels().size(), 1u);
    EXPECT_EQ(label.m_strText, L"/plans/hall.bmp");
    // For a picture the two colour fields hold a scale in percent, not a colour; a new one starts
    // at 100.
    EXPECT_EQ(label.m_clrBack, 100u);
    std::unique_ptr<CLabel> none;
    Edit(none, label, false, [&](CDialog& dialog) {
        auto* combo = dynamic_cast<CComboBox*>(dialog.GetDlgItem(CLabelImageDlg::IDC_SCALE));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetItemText(combo->GetCurSel()), L"100 %");
        combo->SetCurSel(3);
        Click(dialog, IDOK);
    });
    // Entry 3 of the combo stands for 66 percent and is written to both fields.
    EXPECT_EQ(label.m_clrText, 66u);
    EXPECT_EQ(label.m_clrBack, 66u);
    // A new picture whose file choice is cancelled is not kept.
    auto other = std::make_unique<CLabelEx>(CLabel::kindImage);
    other->m_owner = &doc;
    CLabel& second = *other;
    std::unique_ptr<CLabel> secondHeld = std::move(other);
    host.Prompts().CancelFileDialog();
    EXPECT_EQ(CLabelFigure::Edit(secondHeld, second, true), IDCANCEL);
    EXPECT_EQ(doc.GetLabels().size(), 1u);
}

TEST_F(LabelDialogs, TheDistanceDialogShowsEachQuantityAndTakesTheChosenOne)
{
    // A second element gives the distance two ends, the body boxes of the start and of this
    // straight.
    CDev& up = editing.Hang(*editing.start, 2, CDev::typeStraight, 1500);
    auto owned = std::make_unique<CLabelEx>(CLabel::kindDist);
    owned->m_owner = &doc;
    owned->m_pEnd = {editing.start, &up};
    owned->m_nEndBox = {CDev::kBodySlot, CDev::kBodySlot};
    owned->m_nEndPoint = {9, 9};
    CLabelEx& label = *owned;
    doc.GetLabels().push_back(std::move(owned));
    std::unique_ptr<CLabel> none;
    Edit(none, label, false, [&](CDialog& dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(1617));
        // Borrows the label to work out the expected preview: 2u << 6 selects quantity 2 in bits 6
        // and 7. The flags go back to 0 before OK, so the 2 found at the end can only come from
        // the dialog.
        label.m_nFlags = 2u << 6;
        const std::wstring along = CLabelFigure::DisplayText(label, true);
        label.m_nFlags = 0;
        EXPECT_EQ(dialog.GetDlgItemText(1624), along);
        // CheckDlgButton does not clear the other buttons of a group, so the old choice is
        // unchecked by hand.
        dialog.CheckDlgButton(1617, 0);
        dialog.CheckDlgButton(1620, 1);
        dialog.SetDlgItemText(CLabelDistDlg::IDC_TEXT, L"dy <Length>");
        Click(dialog, IDOK);
    });
    EXPECT_EQ((label.m_nFlags >> 6) & 3u, 2u);
    // The placeholder is stored as typed, not replaced by the measured length.
    EXPECT_EQ(label.m_strText, L"dy <Length>");
}

TEST_F(LabelDialogs, AutomaticNotesAreNotEdited)
{
    auto note = std::make_unique<CLabelEx>(CLabel::kindText);
    note->m_owner = editing.start;
    // Assigned rather than added, so the note carries no other flag; its owner is an element, not
    // the document.
    note->m_nFlags = CLabel::flagOnElement;
    std::unique_ptr<CLabel> none;
    // No script is queued because no dialog is expected: the call returns 2 for the note and 0 for
    // a branch label.
    EXPECT_EQ(CLabelFigure::Edit(none, *note, false), 2);
    CLabel branch(CLabel::kindBranch);
    EXPECT_EQ(CLabelFigure::Edit(none, branch, false), 0);
}

} // namespace
