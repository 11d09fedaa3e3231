#pragma once
// The rules of the joint page apart from its controls: a point between two
// straight pieces splits a total T into a first length F1 and a second F2,
// each at least its minimum (m1, m2). A typed value is checked against the
// others and gives the new split, or the message that refuses it with the
// bound it shows.

#include "platform/core/WinTypes.h"

class CJointRules {
public:
    struct Split {
        int first = 0;
        int second = 0;
        int total = 0;
    };
    struct Minima {
        int first = 0;
        int second = 0;
    };
    // What a typed value gives: accepted, or refused with a message number
    // and the length that message names.
    struct Outcome {
        bool accepted = true;
        UINT message = 0;
        int bound = 0;
    };

    static constexpr UINT kSecondTooLarge = 31495;
    static constexpr UINT kFirstTooLarge = 31496;
    static constexpr UINT kTotalTooSmall = 31500;
    static constexpr UINT kFirstTooSmall = 31501;
    static constexpr UINT kSecondTooSmall = 31502;

    // Brings a stored split within the minima; true when it had to change.
    static bool Correct(Split& split, const Minima& minima);
    // A typed first length, second length or total; the split changes only
    // when the value is accepted.
    static Outcome TypeFirst(Split& split, int first, const Minima& minima);
    static Outcome TypeSecond(Split& split, int second, const Minima& minima);
    static Outcome TypeTotal(Split& split, int total, const Minima& minima);
};
