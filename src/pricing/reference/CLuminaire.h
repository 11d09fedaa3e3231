#pragma once
// One luminaire of the luminaire table REF_LUM as the lighting calculation
// uses it: its flux, efficiency, photometric class, spacing limit, the four
// photometric tables and the texts the wizard shows beside it.
//
// A photometric table has 21 rows of 21 values. Row 0 is its header: value 0
// the suspension ratio of the table in thousandths, values 1 to 20 the
// reflectance codes of its columns (hundreds digit: ceiling, tens: wall,
// units: floor, each times 10 %). Rows 1 to 20: value 0 the room index in
// thousandths, values 1 to 20 the utilance in percent of each column. -1
// marks an absent table, row or value.

#include <array>
#include <string>

struct CLuminaire {
    static constexpr int kTables = 4;
    static constexpr int kRows = 21;
    static constexpr int kColumns = 21;
    using Table = std::array<std::array<int, kColumns>, kRows>;

    std::wstring m_strName;      // R of the "LUM" record
    std::wstring m_strReference; // R of the "REF" record
    int m_nFlux = 0;             // lumen
    int m_nEfficiency = 0;       // percent times 1000 (65000 is 65 %)
    std::wstring m_strClass;     // photometric class letter
    int m_nSpacingRatio = 0;     // spacing / mounting height, times 1000; 0 no limit
    std::array<Table, kTables> m_tables{};
    std::wstring m_strDescription;
    std::wstring m_strTube;
    std::wstring m_strPower;
    std::wstring m_strBallast;
    // The picture's file name without extension, as the "BMP" record gives
    // it (a path is made of it only when it is a plain name).
    std::wstring m_strPicture;

    CLuminaire() { ClearTables(); }
    void ClearTables()
    {
        for (Table& table : m_tables)
            for (auto& row : table)
                row.fill(-1);
    }
};
