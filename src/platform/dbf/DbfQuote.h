#pragma once
// Puts a text into a dBASE expression as a literal, whatever quotes it
// holds: one literal in a delimiter the text does not contain (' " or
// [ ]), or, when it contains all three, literals joined with '+'.
// QuoteDbfText("O'Neil") gives "O'Neil" in double quotes.

#include <string>
#include <string_view>

namespace qlm {

std::string QuoteDbfText(std::string_view text);

} // namespace qlm
