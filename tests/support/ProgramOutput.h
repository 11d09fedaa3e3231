#pragma once
// Runs a program with an argument vector (no shell) and answers what it
// wrote to its standard output, or nothing when it could not run or failed.

#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

std::optional<std::string> ProgramOutput(const std::vector<std::string>& arguments);

// True when the system's Python has the module (checks that need it are
// skipped without it).
bool PythonHas(const char* module);

// What the spreadsheet helper's dump script prints for a workbook (one line
// per filled cell); nothing when Python cannot read it.
std::optional<std::string> DumpWorkbook(const std::string& path);

} // namespace qlm::test
