#pragma once
// The rules of the feed element page apart from its controls: the entry
// sides, the arrangements and powers offered, the rotation steps, the top
// byte of the element code and the breaker models of a pack switchboard.

#include "ranges/CRangeElementPageTraits.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFeedRules {
public:
    // Upstream kinds (code bits 24-25).
    static constexpr int kNone = 0;
    static constexpr int kSwitchboard = 1;
    static constexpr int kTransformer = 2;
    static constexpr int kSwitchboardSecond = 3;

    // The arrangements the entry side allows (bits 0-2), from the element's
    // entry port and its neighbours at ports 2 and 3.
    static int Sides(int entryPort, bool neighbourAt2, bool neighbourAt3);
    // Pack mode, on ranges whose feeds may be pack switchboards: 1 with
    // subtype 4, 2 with subtype 20; else 0.
    static int PackMode(const CRangeElementPageTraits& traits, int subtype);

    struct Item {
        std::wstring text;
        int data = 0;
    };
    // The arrangement items for kind `kind` (1 switchboard, 2 transformer,
    // 0 none); `text` gives a language text.
    static std::vector<Item> Arrangements(int kind, int sides, int packMode, bool typeZero, bool entryPort23,
                                          const std::function<std::wstring(unsigned)>& text);
    // The transformer powers of a pack unit: "%d KVA" with the data 0 on
    // the item of the run's own rating, else its 1-based position.
    static std::vector<Item> Powers(int calibre, int packMode);

    // The rotation after a request (1 a step, 2 a reset) with arrangement a.
    static int Rotation(int current, int pending, bool pack, int arrangement);
    static std::uint32_t TopByte(int kind, int arrangement, int protection, int rotation)
    {
        return static_cast<std::uint32_t>((kind & 3) + 4 * (arrangement & 3) + 16 * (protection & 1) +
                                          32 * (rotation & 3));
    }

    struct Breaker {
        std::wstring label; // shown before the separator
        std::wstring code;  // four characters and the suffix
        int data = 1;       // 0 for the standard model
    };
    // The models offered: `second` when the kind list's second choice is
    // taken, `arrangement` the arrangement, `standard` the standard model's
    // first four characters, `fixed` the "_F" suffix.
    static std::vector<Breaker> Breakers(bool second, int arrangement, const std::wstring& standard, bool fixed);
    // The item text: the label, 63 blanks, ">" and the code.
    static std::wstring BreakerText(const Breaker& breaker);
    // The code after ">" of an item text.
    static std::wstring BreakerCode(const std::wstring& text);
};
