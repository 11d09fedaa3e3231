#pragma once
// How the view of a bill of materials shows it, as the run's record files
// it: the sheet's font and text colour, each column's width, each row's
// height and, for each place of a row, whether it holds a cell, whether
// that cell is a text cell and the text cell's own colour and font. Places
// are counted as the view counts them (row 0 the title row, the last the
// append row). A layout read from a record holds only what the record
// held: a row or width left out keeps what the view has.

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

struct CBillCellLook {
    enum Kind : std::uint8_t { kindNone = 0, kindText = 1, kindOther = 2 };
    Kind kind = kindNone;
    std::optional<COLORREF> colour; // text cells only
    std::optional<LOGFONT> font;    // text cells only
};

struct CBillRowLook {
    std::optional<int> height;
    std::vector<CBillCellLook> cells; // by column
};

struct CBillLayout {
    LOGFONT font;          // the font the document asked for
    COLORREF textColour = 0;
    std::vector<std::optional<int>> widths; // by column
    std::vector<CBillRowLook> rows;         // by row
};
