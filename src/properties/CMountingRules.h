#pragma once
// The rules of the mounting page apart from its controls: the "MOUNT" text
// that turns an element from its default side to the wanted one, and the
// short-circuit and polarity choices the page lists.

#include <string>
#include <vector>

class CMountingRules {
public:
    struct Choice {
        std::wstring text;
        int value;
    };
    // "" when the wanted side is the default; on an element whose default
    // is side 2, "L" for a wanted side other than 0 and "R" for side 0;
    // "INV" otherwise.
    static std::wstring MountText(int wanted, int fallback);
    // The short-circuit ratings of an OZ element: "36 kA" (written as no
    // value) and "50 kA".
    static const std::vector<Choice>& ShortCircuits();
    // The value "INT" writes for a choice ("" for 36).
    static std::wstring ShortCircuitText(int value);
    // The conductor arrangements: "3L+N+PE" (4), "3L+PE" (3), "3L+PEN" (5).
    static const std::vector<Choice>& Polarities();
    // The list index shown for a stored "POL": 1 for 3, 2 for 5, else 0.
    static int PolarityIndex(int stored);
};
