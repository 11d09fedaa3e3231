// The design view's action commands (new run, calculate, reset, properties,
// delete), the label toggles and new labels, the tap-off command, and the
// keys: Enter fixes a new run's start, Escape ends the mode, the arrows move
// the view.

#include "view/CPavinView.h"

#include "services/CLanguageUi.h"
#include "document/CDesignApp.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "platform/base/NumberText.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CHost.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/core/Messages.h"
#include "properties/CTapOffDlg.h"
#include "properties/TapOffFrameEdit.h"
#include "properties/TapOffRespacing.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "view/CDrawingState.h"
#include "view/CTapOffMode.h"
#include "view/EditModeLook.h"
#include "view/EditUndoCodes.h"
#include "view/LabelStyles.h"
#include "view/ViewSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// A null run counts as not started, so callers can pass the document's current run without testing
// it first.
bool IsStarted(const CRun* run) { return run && run->m_nFlags != 0; }

// The label kinds of the toggle commands, and the settings key of each.
struct LabelToggle {
    UINT command;
    // Position in kLabelKeys and, except for kSupportsToggle, the label kind switched in
    // CDrawingState. Command 33001 carries index 8 and so saves its state under CartVisible.
    int index;
};
constexpr LabelToggle kLabelToggles[] = {{32994, 0}, {32995, 1}, {32996, 2}, {32997, 3},
                                         {32998, 4}, {32992, 5}, {33063, 6}, {33001, 8}};
// Entries line up with LabelToggle::index, so a new key has to sit at its own index. Index 6 is
// handled before this table is read and no command carries 7; a null entry makes ToggleLabelKind
// change nothing.
const wchar_t* const kLabelKeys[] = {L"BranchVisible", L"DimVisible", L"PosVisible", L"BOMVisible",
                                     L"RunVisible",    L"BusbarVisible", nullptr,     nullptr,
                                     L"CartVisible"};
constexpr int kSupportsToggle = 6;
// The supports shown by the toggle.
constexpr int kSupportsOn = 2;

// Tap-off dialog results.
constexpr int kTapOffRespaced = 6;
// Like the respaced result, this one switches to the tap-off mode; the weight result leaves the
// edit mode as it is.
constexpr int kTapOffChosen = 1;
constexpr int kTapOffWeight = 4;
constexpr UINT kRespacingWarning = 30163;

const wchar_t* TrueFalse(bool value) { return value ? L"True" : L"False"; }

} // namespace

void CPavinView::MapActionCommands()
{
    MapCommand(ID_NEW_RUN, [this] { OnNewRun(); });
    MapCommand(ID_CALCULATE, [this] { OnCalculate(); });
    MapCommand(ID_RESET, [this] { OnReset(); });
    MapCommand(ID_PROPERTIES, [this] {
        ShowPropertyWindow();
        Doc().ShowSelectionProperties();
    });
    // Reads only the static selection, so it captures nothing and needs no document.
    auto selectedPart = [](CCmdUI* ui) {
        ui->Enable(CDevSelection::Element() && CDevSelection::Part() != CDevSelection::partNone);
    };
    MapUpdate(ID_PROPERTIES, selectedPart);
    // The current run in the property window, which opens if it is closed
    // (the document's state handler enables it for a started run).
    MapCommand(ID_RUN_PROPERTIES, [this] {
        ShowPropertyWindow();
        Doc().ShowRunProperties();
    });
    MapCommand(ID_DELETE, [this] { OnDelete(); });
    MapUpdate(ID_DELETE, [this](CCmdUI* ui) {
        const CPavinDoc* doc = GetDocument();
        const CRun* run = doc ? doc->GetCurrentRun() : nullptr;
        // IsStarted has to come first: it also rejects a null run, before the catalog status is
        // read through the pointer.
        ui->Enable(IsStarted(run) && run->m_nCatalogStatus != 0 && CDevSelection::Element() &&
                   CDevSelection::Part() != CDevSelection::partNone);
    });
    for (const LabelToggle& toggle : kLabelToggles) {
        // Each handler captures its own copy of the index, because it runs long after the loop has
        // ended.
        const int index = toggle.index;
        MapCommand(toggle.command, [this, index] { ToggleLabelKind(index); });
    }
    MapCommand(ID_NEW_TEXT, [this] { OnNewLabel(CLabel::kindText); });
    MapCommand(ID_NEW_IMAGE, [this] { OnNewLabel(CLabel::kindImage); });
    MapCommand(ID_TAP_OFF, [this] { OnTapOffCommand(); });
}

void CPavinView::OnNewRun()
{
    CPavinDoc& doc = Doc();
    // The step is taken before CancelMode and NewRun, since both change the document: CancelMode
    // can set another edit mode and rebuild the runs.
    doc.GetUndoManager().Snapshot(undo_code::kNewRun, true, true);
    CancelMode();
    doc.NewRun();
    // The mode is read again here because CancelMode, and possibly NewRun, may have changed it
    // since the command began.
    SetModeCursor(doc.GetEditMode());
    ShowModePrompt(doc.GetEditMode());
    Redraw();
}

void CPavinView::OnCalculate()
{
    CPavinDoc& doc = Doc();
    CRun* run = doc.GetCurrentRun();
    if (!run)
        return;
    // Taken after the test for a run, so a command without one leaves no undo step, and before the
    // pending element is removed.
    doc.GetUndoManager().Snapshot(undo_code::kCalculate, false, true);
    if (doc.HasPendingElement()) {
        // The elbow waiting to be turned is not part of the run to calculate.
        if (CDev* pending = run->GetCurrentElement())
            pending->Remove(CDevSelection::partBody);
        // Cleared even when the run has no current element, so the document never goes into the
        // calculation with a pending mark.
        doc.SetPendingElement(false);
    }
    run->Compute(1);
    Redraw();
}

void CPavinView::OnReset()
{
    CPavinDoc& doc = Doc();
    CRun* run = doc.GetCurrentRun();
    if (!run)
        return;
    doc.GetUndoManager().Snapshot(undo_code::kReset, false, true);
    run->ResetRun(1);
    Redraw();
}

// Works in select mode only. The undo step is opened first and then either committed, once the
// deletion has taken place, or released when the user cancelled the question.
void CPavinView::OnDelete()
{
    CPavinDoc& doc = Doc();
    if (doc.GetEditMode() != edit_mode::kSelect)
        return;
    doc.GetUndoManager().Snapshot(undo_code::kDelete, true, false);
    const CDev* selected = CDevSelection::Element();
    // The type has to be read before DeleteSelection, which may destroy the element. Afterwards
    // the pointer is only compared with the selection, never followed.
    const bool tapOff = selected && selected->m_nType == CDev::typeTapOff;
    // A refusal beeps in the document.
    if (!doc.DeleteSelection())
        return;
    // A cancelled question also answers 1 but leaves the selection in
    // place: no step for a deletion that did not happen.
    if (selected && CDevSelection::Element() == selected) {
        doc.GetUndoManager().Release(0);
        return;
    }
    // A tap-off unit counts in the run's weight, so the weight is computed again before the
    // redraw.
    if (tapOff && doc.GetCurrentRun())
        ComputeWeight(*doc.GetCurrentRun());
    Redraw();
    doc.GetUndoManager().Commit(undo_code::kDelete);
}

// Flips one kind of label, or the supports, and saves the new state in the settings. The supports
// take their old state from the saved setting, the labels from CDrawingState.
void CPavinView::ToggleLabelKind(int index)
{
    CDesignApp* app = CDesignApp::Get();
    CDrawingState& state = CDrawingState::Get();
    if (index == kSupportsToggle) {
        std::size_t used = 0;
        const std::wstring text = app ? app->GetSetting(L"Design", L"Support", L"0") : std::wstring(L"0");
        const long before = qlm::ParseLongPrefix(text, &used);
        // Text that yields no number counts as off, like 0. A saved "2" gives before = 2, so after
        // becomes 0; a saved "0" gives after = 2.
        const bool wereOff = used == 0 || before == 0;
        const int after = wereOff ? kSupportsOn : 0;
        if (CPavinDoc* doc = GetDocument())
            doc->GetScene().SetShowSupports(after != 0);
        state.m_nSupportDisplay = after;
        // The run labels are switched together with the supports. Their RunVisible key is the one
        // that the toggle with index 4 writes too, so the later of the two commands decides what
        // is saved.
        state.SetLabelVisible(CLabel::kindRun, wereOff);
        if (app) {
            app->WriteSetting(L"Design", L"Support", std::to_wstring(after));
            app->WriteSetting(L"Label", L"RunVisible", TrueFalse(wereOff));
        }
        // Comes after the scene and the drawing state have their new values, so the columns are
        // updated from the new support display.
        if (CPavinDoc* doc = GetDocument())
            doc->UpdateWeightColumns();
    } else if (index >= 0 && index < CLabel::kKindCount && kLabelKeys[index]) {
        const bool visible = !state.IsLabelVisible(index);
        state.SetLabelVisible(index, visible);
        if (app)
            app->WriteSetting(L"Label", kLabelKeys[index], TrueFalse(visible));
    }
    Redraw();
}

// Adds the label to the document first and edits it there; if the edit is not accepted, the label
// is taken out again.
void CPavinView::OnNewLabel(int kind)
{
    CPavinDoc& doc = Doc();
    auto owned = std::make_unique<CLabelEx>(kind, label_styles::Read(kind));
    // The reference is taken before the pointer is moved into the list, which leaves owned empty.
    // It stays good because the move hands over the pointer and not the label itself.
    CLabelEx& label = *owned;
    label.m_owner = &doc;
    label.m_nFlags |= CLabel::flagBoundRun;
    const std::uint32_t code = kind == CLabel::kindText ? undo_code::kNewText : undo_code::kNewImage;
    // Opened before the label joins the list, so the step holds the document without it. It is
    // committed only when the edit is accepted.
    doc.GetUndoManager().Snapshot(code, true, false);
    doc.GetLabels().push_back(std::move(owned));
    if (EditLabel(label, 1) == 1) {
        doc.GetUndoManager().Commit(code);
        doc.SetModifiedFlag(true);
    } else {
        auto& labels = doc.GetLabels();
        // Finds the label by its address and destroys it, so the reference must not be used after
        // this statement.
        labels.erase(std::remove_if(labels.begin(), labels.end(),
                                    [&label](const auto& item) { return item.get() == &label; }),
                     labels.end());
    }
    Redraw();
}

void CPavinView::OnTapOffCommand()
{
    CPavinDoc& doc = Doc();
    // The command is a switch: in tap-off mode it goes back to select mode without opening the
    // dialog.
    if (doc.GetEditMode() == edit_mode::kTapOff) {
        m_edit.m_nSavedMode = edit_mode::kSelect;
        doc.SetEditMode(m_edit.m_nSavedMode);
        m_edit.m_nTapOffClass = 0;
        ModeChanged();
        return;
    }
    CRun* run = doc.GetCurrentRun();
    if (!run)
        return;
    int chosenClass = 0;
    const int result = RunTapOffDialog(*run, chosenClass);
    bool warn = false;
    if (result == kTapOffRespaced) {
        doc.GetUndoManager().Snapshot(undo_code::kNewTapOff, false, false);
        // The answer is a set of bits. 3 commits the step and warns, 1 only commits, and 2 warns
        // without committing.
        const int respaced = RespaceTapOffs(*run);
        if ((respaced & 1) != 0)
            doc.GetUndoManager().Commit(undo_code::kNewTapOff);
        warn = (respaced & 2) != 0;
    } else if (result == kTapOffWeight) {
        ComputeWeight(*run);
    } else if (result != kTapOffChosen) {
        return;
    }
    if (result == kTapOffRespaced || result == kTapOffChosen) {
        // Written to the saved mode as well, so that a pan or rotation started from here comes
        // back to the tap-off mode.
        m_edit.m_nSavedMode = edit_mode::kTapOff;
        doc.SetEditMode(m_edit.m_nSavedMode);
        m_edit.m_nDragState = 0;
        m_edit.m_nTapOffClass = chosenClass;
    }
    // Runs before the warning, so the window already shows the new mode while the message box
    // waits for its answer.
    ModeChanged();
    if (warn)
        ShowRespacingWarning(kRespacingWarning);
}

int CPavinView::RunTapOffDialog(CRun& run, int& chosenClass)
{
    CTapOffDlg dialog(this);
    const std::wstring* catalog = run.GetProp(L"Catalog");
    dialog.m_strCatalog = catalog ? *catalog : std::wstring();
    // A selected unit of the run opens the dialog on its own choice.
    const CDev* selected = CDevSelection::Element();
    // A unit of another run is ignored, since its reference need not fit this run's catalog.
    if (selected && selected->m_nType == CDev::typeTapOff && selected->m_pRun == &run)
        dialog.m_strCurrentRef = selected->m_strRef;
    dialog.m_pRun = &run;
    dialog.m_applyFrameToUnit = [] { return ApplyFrameToSelectedUnit(); };
    const int result = dialog.DoModal();
    // Copied whatever the result is; OnTapOffCommand uses it only for the two results that enter
    // the tap-off mode.
    chosenClass = dialog.m_nKindMask;
    return result;
}

// The leading :: selects the free function; without it the name would find this member, which
// takes no pointer.
int CPavinView::RespaceTapOffs(CRun& run) { return ::RespaceTapOffs(&run); }

void CPavinView::ShowRespacingWarning(UINT message) { theLanguageUi.MessageBoxId(message, MB_OK | MB_ICONWARNING); }

// --- keys ---------------------------------------------------------------------

void CPavinView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CPavinDoc* doc = GetDocument();
    if (!doc) {
        CView::OnKeyDown(key, repeat, flags);
        return;
    }
    CRun* run = doc->GetCurrentRun();
    // A held key repeats its key-down message, so OnControlKey(true) can arrive several times
    // before OnKeyUp passes false.
    if (key == VK_CONTROL && doc->GetEditMode() == edit_mode::kTapOff) {
        static_cast<CTapOffMode&>(Mode(edit_mode::kTapOff)).OnControlKey(true);
    } else if (key == VK_RETURN && run && !IsStarted(run)) {
        doc->GetUndoManager().Snapshot(undo_code::kFixStart, true, true);
        // Has to be asked before FixRunStart, after which this run no longer waits for its start.
        // Only the first run started frames the view; later ones leave the user's view alone.
        const bool first = NoRunStarted();
        doc->FixRunStart(*run);
        if (first)
            FrameFirstRun();
        ShowModePrompt(doc->GetEditMode());
        SetModeCursor(edit_mode::kExtend);
    } else if (key == VK_ESCAPE) {
        CancelMode();
    } else if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
        ArrowPan(key);
    } else {
        CView::OnKeyDown(key, repeat, flags);
    }
}

void CPavinView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    CPavinDoc* doc = GetDocument();
    if (doc && key == VK_CONTROL && doc->GetEditMode() == edit_mode::kTapOff)
        static_cast<CTapOffMode&>(Mode(edit_mode::kTapOff)).OnControlKey(false);
    else
        CView::OnKeyUp(key, repeat, flags);
}

// Moves the view centre by a share of the visible extent, so a key press covers the same part of
// the window at any zoom. It does nothing in the pan modes, where the mouse moves the view.
void CPavinView::ArrowPan(UINT key)
{
    CPavinDoc& doc = Doc();
    if (doc.GetEditMode() == edit_mode::kPan || doc.GetEditMode() == edit_mode::kPanDrag)
        return;
    // Writing the step leaves the modified flag as it was.
    const bool modified = doc.IsModified();
    doc.GetUndoManager().Snapshot(undo_code::kArrowPan, false, true);
    // The inner key is the name of a setting, not the key code. The product is cut toward zero: an
    // extent of 1001 and a step of 0.25 give 250.
    auto step = [](std::int32_t extent, const wchar_t* key) {
        return static_cast<std::int64_t>(std::trunc(extent * view_settings::MoveStep(key)));
    };
    // Kept in 64 bits so that a step near the 32-bit limits cannot overflow before the clamp
    // below.
    std::int64_t x = doc.GetViewCentre().x;
    std::int64_t y = doc.GetViewCentre().y;
    switch (key) {
    // The centre moves against the arrow, so the drawing moves with it: a larger x slides the
    // picture left, and a smaller y, with y upward, slides it up.
    case VK_LEFT: x += step(doc.GetViewExtent().cx, L"Left"); break;
    case VK_RIGHT: x -= step(doc.GetViewExtent().cx, L"Right"); break;
    case VK_UP: y -= step(doc.GetViewExtent().cy, L"Up"); break;
    // Stands for VK_DOWN, as OnKeyDown passes only the four arrow keys.
    default: y += step(doc.GetViewExtent().cy, L"Down"); break;
    }
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // A centre of 2147483600 moved by 100 stops at 2147483647 instead of wrapping to a negative
    // number.
    doc.SetViewCentre(CPoint(static_cast<std::int32_t>(std::clamp(x, kLow, kHigh)),
                             static_cast<std::int32_t>(std::clamp(y, kLow, kHigh))));
    // A run not started yet leaves the document as it was.
    doc.SetModifiedFlag(modified || IsStarted(doc.GetCurrentRun()));
    Redraw();
}
