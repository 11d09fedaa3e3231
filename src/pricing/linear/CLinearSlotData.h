#pragma once
// The slot data block of one line: for each of the 130 quantity slots the
// unit price in each of the 15 price lists (rows 0 to 14), the labour time
// (row 15) and the weight (row 16), as whole numbers. Built afresh for every
// computation of a line; rows a look-up did not fill stay 0.

#include <array>

inline constexpr int kLinearSlots = 130;
inline constexpr int kSlotDataRows = 17;
inline constexpr int kSlotRowTime = 15;
inline constexpr int kSlotRowWeight = 16;

struct CLinearSlotData {
    std::array<std::array<int, kLinearSlots>, kSlotDataRows> m_data{};

    int At(int row, int slot) const
    {
        return row >= 0 && row < kSlotDataRows && slot >= 0 && slot < kLinearSlots
                   ? m_data[static_cast<std::size_t>(row)][static_cast<std::size_t>(slot)]
                   : 0;
    }
    void Clear()
    {
        for (auto& row : m_data)
            row.fill(0);
    }
};
