#pragma once
// One field of a table as its header describes it.

#include <string>

namespace qlm {

struct CDbfFieldDef {
    std::string name;        // at most 10 characters, stored in capitals
    char type = 'C';         // C N F L D I B T Y W M G P 0 V Q
    int length = 1;          // bytes in the record
    int decimals = 0;
    bool nullable = false;   // has a bit in the hidden null-flags field
    int offset = 0;          // position in the record (after the deletion flag byte)
    int nullBit = -1;        // bit number in the null-flags field, -1 when none
};

} // namespace qlm
