#pragma once
// The choices of the tap-off groups dialog in its modes 0 to 9, without
// its window: which radio buttons a mode offers on the current line (with
// the option each names and whether it is on), the title, and what the
// chosen radio writes back into the form's group selections or the line.
//
// Modes: 0 the line's variant, 1 straight lengths, 2 fillers, 3 the fixing
// spacing, 4 fixings, 5 luminaire fixings, 6 feed units, 8 the split flag,
// 9 the straight lengths without tap-off.

#include <optional>
#include <string>
#include <vector>

class CRefFormModel;

struct CRefChoiceRadio {
    int id = 0;      // 1332 to 1334, 1336 to 1338
    int option = 0;  // the option named (GetRefOptionText), or a message for mode 9
    int flags = 0;   // bit 0: the second caption of a fixing
    bool on = false;
};

struct CRefGroupChoice {
    unsigned title = 0;
    int titleNumber = 0; // formatted into the title when above 0
    std::vector<CRefChoiceRadio> radios;
    bool spacing = false;         // the spacing edit
    bool spacingReadOnly = false; // shown without its spin (mode 4 of JNA)
    double spacingMax = 3.0;      // the largest spacing in metres
    bool countList = false;       // list 1167 ("2", "4") of mode 1
    int countSelection = 0;
};

// The choice of a mode on the model's current line; no radios for an
// unknown mode.
CRefGroupChoice RefGroupChoices(int mode, CRefFormModel& model);

// Writes the choice back: h the position (0 to 5) of the radio that is on
// in the order 1332, 1333, 1334, 1336, 1337, 1338; spacing the spacing in
// centimetres when its edit is shown; countSelection the entry of list
// 1167 when shown. True when something changed (the dialog ends with OK).
bool ApplyRefGroupChoice(int mode, int h, CRefFormModel& model, std::optional<int> spacing, int countSelection,
                         bool countList);

// The spacing in metres as the edit shows it: "%d" or "%d%c%02d".
std::wstring RefSpacingText(int centimetres, wchar_t separator);
