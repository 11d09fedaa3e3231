#pragma once
// The frame configurator button of the tap-off selection dialog: the dialog
// steps aside while the configurator runs; after its OK either the unit
// being edited takes the configured frame (the dialog then ends with 4), or
// the dialog ends with OK so that new units of the configured frame can be
// placed. A cancelled configurator brings the dialog back.
//
// The dialog and the configurator are reached through CTapOffConfigHost,
// which the selection dialog implements and tests record.

#include <string>

class CTapOffConfigHost {
public:
    // Hides (false) or shows (true) the tap-off selection dialog.
    virtual void ShowSelection(bool show) = 0;
    // Whether the dialog edits an existing unit.
    virtual bool IsEditing() const = 0;
    // Runs the frame configurator modally, starting from the frame
    // configuration text; true after OK (the configurator then wrote the
    // last choice).
    virtual bool RunConfigurator(const std::wstring& configuration) = 0;
    // The dialog's chosen kind mask and reference.
    virtual void TakeChoice(int kindMask, const std::wstring& reference) = 0;
    // Ends the dialog with the result.
    virtual void EndSelection(int result) = 0;

protected:
    ~CTapOffConfigHost() = default;
};

class CTapOffConfigStep {
public:
    // The dialog's result when the edited unit took the frame.
    static constexpr int kUnitEdited = 4;
    static constexpr int kChosen = 1;

    static void Run(CTapOffConfigHost& host);
};
