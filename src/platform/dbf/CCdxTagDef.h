#pragma once
// Description of one index tag, as given to create an index.

#include <string>

namespace qlm {

struct CCdxTagDef {
    std::string name;       // at most 10 characters
    std::string expression; // key expression, such as "REFERENCE"
    std::string filter;     // FOR expression, empty for every record
    bool unique = false;    // a repeated key is left out; the first record keeps it
    bool descending = false;
};

} // namespace qlm
