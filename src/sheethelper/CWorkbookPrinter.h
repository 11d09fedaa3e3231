#pragma once
// Prints a workbook the way a desktop without the spreadsheet program can:
// LibreOffice, headless, turns it into a PDF, which the print command
// ("lp", else "lpr") sends to the default printer. Both are looked for on
// PATH; programs start with an argument vector, never through a shell.

#include <string>
#include <string_view>
#include <vector>

namespace qlm::sheets {

class CWorkbookPrinter {
public:
    // What is missing for printing, or an empty text when both programs are
    // there.
    static std::string Missing();

    // Prints the workbook (an absolute path). Answers what went wrong, or an
    // empty text.
    static std::string Print(const std::string& workbook);

    // The program's full path from PATH, or an empty text.
    static std::string FindProgram(std::string_view name);

    // Runs a program to its end: its exit code, or -1 when it could not run.
    static int Run(const std::vector<std::string>& arguments);

private:
    static std::string Office();
    static std::string PrintCommand();
};

} // namespace qlm::sheets
