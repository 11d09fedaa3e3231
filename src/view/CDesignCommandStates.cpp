/*
 * Decides which design commands are enabled, and which carry a mark, from the current state of the
 * document and the application's settings. The constructor registers an update handler for each
 * command, group by group, through MapState. A handler fetches the document anew whenever a state
 * is asked for, queries it or SettingOn, and writes the answer to the CCmdUI it was given. No
 * state is stored here, so a change in the document or the settings shows at the next update. The
 * commands themselves are not carried out here.
 */
#include "view/CDesignCommandStates.h"

#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "document/EditModes.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CMenuCmdUI.h"
#include "platform/core/FrameworkIds.h"

namespace {

// The edit-mode and action commands of the design view: what each needs of
// the document, and the edit mode it marks (-1: none).
struct ModeCommand {
    // The ids follow no order that matches the modes, so each row states its own mode number.
    UINT id;
    bool (CPavinDoc::*available)() const; // null: always
    int mode;
};
// Mode commands and plain actions share the table because they differ only in the mark: a row with
// mode -1 is enabled or disabled and never marked.
const ModeCommand kModeCommands[] = {
    {32780, &CPavinDoc::IsCurrentRunStarted, 0},
    {32781, &CPavinDoc::IsCurrentRunStartedAndKnown, 1},
    {32776, &CPavinDoc::IsCurrentRunStartedAndKnown, 2},
    {32782, &CPavinDoc::IsCurrentRunStartedAndKnown, 3},
    {32777, &CPavinDoc::IsCurrentRunStartedAndKnown, 4},
    {32844, &CPavinDoc::IsCurrentRunStartedAndKnown, 5},
    {32779, &CPavinDoc::IsCurrentRunStartedAndKnown, 6},
    {33024, nullptr, 13},
    {33028, &CPavinDoc::IsCurrentRunStarted, 14},
    {33030, &CPavinDoc::IsCurrentRunCalculatedAndKnown, 15},
    {32789, &CPavinDoc::IsCurrentRunStarted, -1},
    {32792, &CPavinDoc::IsCurrentRunStarted, -1},
    {32790, &CPavinDoc::CanCalculate, -1},
    {32999, &CPavinDoc::IsCurrentRunStarted, -1},
    {33000, &CPavinDoc::IsCurrentRunStarted, -1},
};

// The label-kind toggles and the [Label] setting each shows.
struct LabelCommand {
    UINT id;
    const wchar_t* key;
};
// The ids are not consecutive, so each one is paired with its key here instead of being computed
// from a first id.
constexpr LabelCommand kLabelCommands[] = {{32994, L"BranchVisible"}, {32995, L"DimVisible"}, {32996, L"PosVisible"},
                                           {32997, L"BOMVisible"},    {32998, L"RunVisible"}, {32992, L"BusbarVisible"},
                                           {33001, L"CartVisible"}};

constexpr UINT kZoomWindowCommand = 32858;
constexpr UINT kPictureRegionCommand = 33061;
constexpr UINT kPanCommand = 32786;
constexpr UINT kSupportsCommand = 33063;
constexpr UINT kAnglesCommand = 33025;
// The zoom window and the picture region share this edit mode; the view's sub-mode tells them
// apart, 0 for the first and 1 for the second.
constexpr int kZoomWindowMode = 7;
// The preset commands: 33016 to 33023 choose presets 0 to 7, 33006 to 33011
// presets 8 to 13.
constexpr UINT kFirstPresets = 33016;
constexpr UINT kLastOfFirstPresets = 33023;
constexpr UINT kMorePresets = 33006;
constexpr UINT kLastOfMorePresets = 33011;
// The value lies outside the presets 0 to 13, so none of the preset commands is marked while
// custom angles are in use.
constexpr int kCustomAnglesPreset = -2;

// The export commands: the bill of materials of all runs and of the current
// run (CSV, printed workbook, saved workbook), the facility exports, CPQ, the
// view's picture and drawing, the exchange files.
constexpr UINT kAllRunsExports[] = {32882, 32974, 32976};
constexpr UINT kCurrentRunExports[] = {32881, 32973, 32975};
constexpr UINT kFacilityCommands[] = {33067, 33068, 33069};
constexpr UINT kCpqAllCommand = 33072;
constexpr UINT kCpqCurrentCommand = 33073;
constexpr UINT kPictureCommand = 32953;
constexpr UINT kDrawingCommand = 33004;
constexpr UINT kCadExchangeCommand = 32985;
constexpr UINT kBimExchangeCommand = 33065;

// A setting that reads "True", "False" or a number.
bool SettingOn(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    // Without an application object the fallback text is evaluated by the same rules as a stored
    // setting.
    const CDesignApp* app = CDesignApp::Get();
    const std::wstring text = app ? app->GetSetting(section, key, fallback) : std::wstring(fallback);
    // Trimming and upper case come first, so " true " counts as on. An empty text is off, "0" is
    // off and "2" is on.
    const std::wstring upper = qlm::ToUpper(qlm::Trim(text));
    if (upper == L"TRUE")
        return true;
    if (upper == L"FALSE" || upper.empty())
        return false;
    return qlm::ParseLongPrefix(upper) != 0;
}

} // namespace

// The function is kept and called at each update, so it must stay callable for as long as this
// object answers commands.
CDesignCommandStates::CDesignCommandStates(std::function<CPavinDoc*()> document) : m_document(std::move(document))
{
    MapEditModes();
    MapViewCommands();
    MapRunCommands();
    MapExportCommands();
    MapDocumentCommands();
}

// Wraps a state function so that it runs only with a document; without one the item is left
// untouched. The stored handler holds this object's address, so the object must not be moved or
// destroyed while its map is in use.
void CDesignCommandStates::MapState(UINT id, std::function<void(CPavinDoc&, CCmdUI&)> state)
{
    MapUpdate(id, [this, state = std::move(state)](CCmdUI* ui) {
        if (CPavinDoc* doc = m_document())
            state(*doc, *ui);
    });
}

void CDesignCommandStates::MapEditModes()
{
    // The row is captured by value, since the handler runs long after the loop variable is gone.
    for (const ModeCommand& command : kModeCommands)
        MapState(command.id, [command](CPavinDoc& doc, CCmdUI& ui) {
            // A null member pointer is tested first, as calling through it would be undefined;
            // such a command is enabled whenever there is a document.
            ui.Enable(!command.available || (doc.*command.available)());
            if (command.mode >= 0)
                ui.SetRadio(doc.GetEditMode() == command.mode);
        });
    for (UINT id : {kZoomWindowCommand, kPictureRegionCommand})
        MapState(id, [id](CPavinDoc& doc, CCmdUI& ui) {
            const CDesignViewLink* view = doc.GetDesignView();
            // With no design view the sub-mode counts as 0, so in this mode the mark falls on the
            // zoom window command.
            const int subMode = view ? view->GetEditSubMode() : 0;
            ui.Enable(true);
            ui.SetRadio(doc.GetEditMode() == kZoomWindowMode && subMode == (id == kPictureRegionCommand ? 1 : 0));
        });
    MapState(kPanCommand, [](CPavinDoc& doc, CCmdUI& ui) {
        ui.Enable(true);
        // Both pan modes count, so the mark does not drop out while the user is dragging.
        ui.SetRadio(doc.GetEditMode() == edit_mode::kPan || doc.GetEditMode() == edit_mode::kPanDrag);
    });
}

void CDesignCommandStates::MapViewCommands()
{
    // The label kinds are application settings and not part of the document, which is why the
    // handler ignores the document it gets. A kind that was never set reads as "True" and is shown
    // as on.
    for (const LabelCommand& command : kLabelCommands)
        MapState(command.id, [command](CPavinDoc&, CCmdUI& ui) {
            ui.Enable(true);
            ui.SetRadio(SettingOn(L"Label", command.key, L"True"));
        });
    // Whether the command is enabled depends on the document, but its mark comes from the setting
    // alone, so a disabled item can still be marked. The fallback "2" is a non-zero number and
    // therefore reads as on.
    MapState(kSupportsCommand, [](CPavinDoc& doc, CCmdUI& ui) {
        ui.Enable(doc.CanShowSupports());
        ui.SetRadio(SettingOn(L"Design", L"Support", L"2"));
    });
    // The preset is the distance from the first id: 33019 stands for preset 3.
    for (UINT id = kFirstPresets; id <= kLastOfFirstPresets; ++id)
        MapState(id, [id](CPavinDoc& doc, CCmdUI& ui) {
            ui.Enable(true);
            ui.SetRadio(doc.GetViewPreset() == static_cast<int>(id - kFirstPresets));
        });
    // The second block of ids carries on at preset 8, so 33008 stands for preset 10. The cast to
    // int is made before the comparison because the document's preset can be negative.
    for (UINT id = kMorePresets; id <= kLastOfMorePresets; ++id)
        MapState(id, [id](CPavinDoc& doc, CCmdUI& ui) {
            ui.Enable(true);
            ui.SetRadio(doc.GetViewPreset() == static_cast<int>(id - kMorePresets) + 8);
        });
    MapState(kAnglesCommand, [](CPavinDoc& doc, CCmdUI& ui) {
        ui.Enable(true);
        ui.SetRadio(doc.GetViewPreset() == kCustomAnglesPreset);
    });
}

void CDesignCommandStates::MapRunCommands()
{
    MapState(CPavinDoc::kDeleteRunCommand, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanDeleteRun()); });
    // These four commands share one condition, but only the mark command has a state of its own to
    // show, so the others get no check call.
    for (UINT id : {CPavinDoc::kReverseRunCommand, CPavinDoc::kOrientationForwardCommand,
                    CPavinDoc::kOrientationBackCommand, CPavinDoc::kMarkRunCommand})
        MapState(id, [id](CPavinDoc& doc, CCmdUI& ui) {
            ui.Enable(doc.CanChangeCurrentRun());
            if (id == CPavinDoc::kMarkRunCommand)
                ui.SetCheck(doc.IsCurrentRunMarked() ? 1 : 0);
        });
}

void CDesignCommandStates::MapExportCommands()
{
    // These are enabled as soon as there is a document, even if it has no current run; the exports
    // of the current run below depend on its grid being shown.
    for (UINT id : kAllRunsExports)
        MapState(id, [](CPavinDoc&, CCmdUI& ui) { ui.Enable(true); });
    for (UINT id : kCurrentRunExports)
        MapState(id, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.IsCurrentGridShown()); });
    for (UINT id : kFacilityCommands)
        MapState(id, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanExportFacility()); });
    // The argument chooses the scope: true asks about all runs, false about the current one.
    MapState(kCpqAllCommand, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanExportCpq(true)); });
    MapState(kCpqCurrentCommand, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanExportCpq(false)); });
    for (UINT id : {kPictureCommand, kDrawingCommand})
        MapState(id, [](CPavinDoc&, CCmdUI& ui) { ui.Enable(true); });
    // The argument chooses the exchange format: false for CAD, true for BIM.
    MapState(kCadExchangeCommand, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanExportExchange(false)); });
    MapState(kBimExchangeCommand, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanExportExchange(true)); });
}

void CDesignCommandStates::MapDocumentCommands()
{
    for (UINT id : {CPavinDoc::kRefreshArticlesCommand, CPavinDoc::kImportPartNumbersCommand})
        MapState(id, [](CPavinDoc& doc, CCmdUI& ui) { ui.Enable(doc.CanRefreshArticles()); });
    // A menu item of Undo or Redo also names the action concerned; a
    // tool-bar button keeps its text.
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_REDO})
        MapState(id, [id](CPavinDoc& doc, CCmdUI& ui) {
            std::wstring text;
            // One call gives both answers: its result enables the item and it fills in the text.
            // The comparison with ID_EDIT_REDO selects the direction, so Undo passes false.
            ui.Enable(doc.GetUndoManager().GetMenuText(id == ID_EDIT_REDO, &text));
            if (dynamic_cast<CMenuCmdUI*>(&ui))
                ui.SetText(text);
        });
}
