#pragma once
// The group suffix of a catalogue reference: the part that starts at
// " \nGroup=" (a group number and an optional letter), which the group page
// keeps while the user edits the part before it.

#include <string>
#include <string_view>

class CGroupRules {
public:
    static constexpr std::wstring_view kMarker = L" \nGroup=";

    struct Parts {
        std::wstring reference; // what the page shows and edits
        std::wstring suffix;    // "" when the reference has none
    };
    static Parts Split(std::wstring_view reference);
    // The edited text followed by the kept suffix.
    static std::wstring Join(std::wstring_view edited, std::wstring_view suffix);
};
