#pragma once
// A row and a column of a bill of materials as the bill files them: a row
// names a catalogue reference and its quantity; a column gives the kind of
// value it shows, its alignment and where it is exported.

#include <cstdint>
#include <string>

struct CBOMRow {
    std::wstring m_strRef;
    std::uint16_t m_nQuantity = 0;
    std::uint16_t m_nNumber = 0;
    int m_bAutoSize = 0;
};

struct CBOMColumn {
    std::wstring m_strTitle;
    std::uint16_t m_nNumber = 0;
    int m_nKind = 20;
    int m_nAlign = 0;     // 0 left, 1 centred, 2 right
    int m_bAutoSize = 0;
    int m_nSheet = 0;     // > 0 exported to the spreadsheet; -1 added automatically, never filed
    int m_nCsv = 0;       // > 0 exported to CSV
    int m_nExportWidth = 100;
};
