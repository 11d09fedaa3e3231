#pragma once
// The rules of the bars page apart from its controls: the bounds of U, the
// "BARS" text, the single width shown without a bar choice, and the check
// of the element's bar spacings against the chosen bar.

#include <array>
#include <string>

class CBarsRules {
public:
    static constexpr int kMinU = 90;
    static constexpr int kMaxU = 250;
    static constexpr int kDefaultU = 150;

    static bool UAccepted(int u) { return u >= kMinU && u <= kMaxU; }
    // "U/V/T"; empty when the width is not above 0.
    static std::wstring BarsText(int u, int width, int thickness);
    // The width shown for row 0: halved (less 30) for a double bar wider
    // than 240, else the width itself; `doubled` tells which.
    static int Row0Width(int width, bool& doubled);

    // A refused spacing or sum: the message's beginning (its letter put in)
    // and the number it names; empty when the bar fits.
    struct Refusal {
        std::wstring beginning;
        int number = 0;
        bool sum = false; // the sum of the spacings, else one spacing
        bool Refused() const { return !beginning.empty(); }
    };
    // The spacings of a stored "ENTRAX" ("/"-separated): up to four, ending
    // at the first 0; a missing or junk part counts 0.
    static std::array<int, 4> ParseSpacings(const std::wstring& text);
    // Spacings P, Q, R, S; k the end-piece bits; V the width, T the
    // thickness.
    static Refusal CheckSpacings(const std::array<int, 4>& spacings, int endPiece, int subtype, int width,
                                 int thickness);
};
