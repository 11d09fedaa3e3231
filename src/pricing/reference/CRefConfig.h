#pragma once
// What the reference configuration offers the form, per product (the line
// kind 0 to 8): its conductor arrangements and maximum rating, its ratings,
// the 56 states of its element options (0 not offered; an even state an
// editable quantity, an odd one a computed quantity; entries 45 to 47 the
// line variants, 48 to 54 the tap-off categories, 55 the extra material),
// its five conductor codes, and the form's section slot table (entries 0 to
// 8 the slot of each JDP section type, 9 to 12 the cable tap-off flags, 13
// the slot word of the lighting tap-offs).

#include "pricing/reference/RefProducts.h"

#include <array>

struct CRefConfig {
    static constexpr int kOptions = 56;
    static constexpr int kArrangements = 8;
    static constexpr int kMaxRating = 8; // the entry of m_nArrangements that holds it
    static constexpr int kRatings = 10;
    static constexpr int kSectionSlots = 14;
    using OptionRow = std::array<int, kOptions>;

    std::array<std::array<int, kArrangements + 1>, kRefKinds> m_nArrangements{};
    std::array<std::array<int, kRatings>, kRefKinds> m_nRatings{};
    std::array<OptionRow, kRefKinds> m_nOptions{};
    std::array<std::array<int, 5>, kRefKinds> m_nConductors{{{1, 1, 0, 0, 0},
                                                              {1, 1, 0, 0, 0},
                                                              {1, 1, 1, 1, 1},
                                                              {0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0},
                                                              {0, 1, 0, 0, 0}}};
    std::array<int, kSectionSlots> m_nSectionSlots{-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0};

    int MaxRating(int kind) const { return IsRefKind(kind) ? m_nArrangements[static_cast<std::size_t>(kind)][kMaxRating] : 0; }
    const OptionRow& Options(int kind) const { return m_nOptions[static_cast<std::size_t>(kind)]; }
};
