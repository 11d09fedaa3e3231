#pragma once
// The bill-of-materials column kinds, one row each: the name of the element
// value a column of the kind shows, its language title, its title in the
// format dialog's list (a kind that list does not offer has none), the
// alignment a new column of the kind takes there, and how the exports write
// it (a number with the user's decimal separator in the CSV, the workbook's
// number format, quoted as a text, totalled). A new kind is a new row.

#include "platform/core/WinTypes.h"

#include <span>
#include <string_view>

struct CBomColumnKind {
    // How the workbook export formats the kind's cells.
    enum class Format { text, count, unitPrice, money, thousandths };

    int kind = 0;
    std::wstring_view name;
    UINT titleId = 0;
    UINT listTitleId = 0;
    // 0 left, 1 centred, 2 right.
    int alignment = 0;
    bool csvNumber = false;
    Format format = Format::text;
    bool quoted = false;
    bool totalled = false;
};

class CBomColumnKinds {
public:
    // Every kind, by its number (0 to 20).
    static std::span<const CBomColumnKind> All();
    // The kind's row; null for a number outside the kinds.
    static const CBomColumnKind* Find(int kind);
};
