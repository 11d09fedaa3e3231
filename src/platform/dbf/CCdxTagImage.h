#pragma once
// The keys of one index tag, in the order the tag keeps them.

#include "platform/dbf/CCdxTagDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

struct CCdxTagImage {
    CCdxTagDef def;
    int keyLength = 0;
    char fill = ' ';                   // byte that pads keys: blank for texts, zero for numbers
    std::string keys;                  // keyLength bytes per entry
    std::vector<std::uint32_t> recNos; // record number of each entry

    std::size_t Count() const { return recNos.size(); }
    std::string_view KeyAt(std::size_t i) const { return std::string_view(keys).substr(i * static_cast<std::size_t>(keyLength), static_cast<std::size_t>(keyLength)); }
};

} // namespace qlm
