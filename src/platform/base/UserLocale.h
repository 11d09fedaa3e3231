#pragma once
// What the user's locale says about numbers. Numbers are read and written in
// the C locale everywhere else; only a feature that shows numbers the user's
// way (a bill of materials exported as CSV) asks here.

#include <string>

namespace qlm {

// The decimal separator of the user's numeric locale (LC_ALL, else
// LC_NUMERIC, else LANG); "." when none is set or it cannot be loaded.
std::wstring UserDecimalSeparator();

} // namespace qlm
