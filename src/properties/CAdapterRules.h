#pragma once
// The rules of the adapter page apart from its controls: the texts of the
// JT adapter codes and the code a text stands for, the JR conductor
// arrangements a neutral offers, the JR run's own title and the mirror bit
// of a JT adapter feed box.

#include <string>
#include <string_view>
#include <vector>

class CAdapterRules {
public:
    struct Choice {
        std::wstring text;
        int value;
    };
    // "JH28" gives "JHF 28 : 2500 A"; a code the table lacks stays as it is.
    static std::wstring AdapterText(std::wstring_view code);
    // The first two and the fifth and sixth characters of an item text.
    static std::wstring AdapterCode(std::wstring_view text);
    // The four-character codes of a text of concatenated codes.
    static std::vector<std::wstring> SplitCodes(std::wstring_view codes);
    // By the run's "Neutral": 3 or "4PE" "3L+PE" (3); another 4 "3L+N+PE"
    // (4); 5 "3L+N+PE" (4) and "3L+N+PER" (5); none otherwise.
    static std::vector<Choice> Arrangements(std::wstring_view neutral);
    // The JT range a JR run connects to: its catalogue with the second
    // letter "T" and the current (rating x 100, + 50 for 12 and 13).
    static std::wstring JrTitle(std::wstring_view catalog, int calibre);
    // Code bit 14 of a JT adapter feed box: set when exactly one holds.
    static bool MirrorBit(bool secondItem, bool noNeighbourOpposite) { return secondItem != noNeighbourOpposite; }
};
