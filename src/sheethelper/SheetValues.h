#pragma once
// What a values file holds: the document's named values and the sheets,
// each with its own named values and one table.

#include <string>
#include <vector>

namespace qlm::sheets {

// One comma-separated field; quoted fields are texts, bare ones may be
// numbers or the flags "#TRUE#" and "#FALSE#".
struct SheetField {
    std::wstring text;
    bool quoted = false;
};

struct NamedValue {
    std::wstring name;
    SheetField value;
};

struct SheetTable {
    std::size_t columns = 0;
    std::vector<std::wstring> kinds;      // "c%d" per column, as written
    std::vector<SheetField> titles;
    std::vector<std::wstring> alignments; // "l", "c", "r" or empty
    std::vector<std::wstring> formats;    // number format texts
    std::vector<std::vector<SheetField>> rows;
    std::vector<bool> totalled;           // "#TRUE#" in the flags line
};

struct SheetBlock {
    std::wstring name;
    std::vector<NamedValue> values;
    SheetTable table;

    // The value of the first named value of that name, or null.
    const SheetField* Find(std::wstring_view key) const
    {
        for (const NamedValue& value : values)
            if (value.name == key)
                return &value.value;
        return nullptr;
    }
};

struct SheetValues {
    std::vector<NamedValue> document;
    std::vector<SheetBlock> sheets;
};

} // namespace qlm::sheets
