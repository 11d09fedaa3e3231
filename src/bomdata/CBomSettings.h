#pragma once
// The program settings the bill of materials reads: [Design] Support (from
// 2 on, JT and JR run grids show the unit weight), [Design] Split (1 shows
// the note about runs not calculated). A setting that does not start with a
// number reads as its default.

#include <optional>
#include <string>

class CBomSettings {
public:
    static int Support();
    static int Split();
    // The user deleted the automatic weight column: Support reads 1 instead
    // of 2 (the settings file is not written) until the setting's text
    // changes.
    static void HoldSupportAtOne();
    static void ReleaseSupportHold();

private:
    // The setting's text when the hold began; process-wide like the setting.
    static inline std::optional<std::wstring> s_heldSupport;
};
