#pragma once
// Runs a program with an argument vector (no shell) and answers what it
// wrote to its standard output, or nothing when it could not run or failed.

#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& arguments);

} // namespace qlm::test
