#pragma once
// The texts of the property pages: string-table entries, which the language
// file fills in at start-up.

#include "platform/core/WinTypes.h"

#include <string>

namespace qlm::props {

// The text of a string-table entry; empty when there is none.
std::wstring PageText(UINT id);

} // namespace qlm::props
