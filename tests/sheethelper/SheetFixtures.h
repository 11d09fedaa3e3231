#pragma once
// The spreadsheet helper's test material: the hand-written values files of
// tests/fixtures/sheets (kept as UTF-8 with LF here, turned into what the
// program writes: UTF-16LE with its byte-order mark, lines ended by CR LF),
// a run of the helper program with its exit code and messages, and the
// workbook as python3-openpyxl reads it.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qlm::test {

// The fixture as a values file's bytes.
std::string ValuesFixture(const std::string& name);
// Any UTF-8 text with LF line ends as a values file's bytes.
std::string ValuesBytes(const std::string& text);

struct HelperRun {
    int exitCode = -1;
    std::string messages; // its standard error
};

// Runs the built helper with the arguments, the text on its standard input
// and, when given, PATH set to the folder alone.
HelperRun RunHelper(const std::vector<std::string>& arguments, const std::optional<std::string>& pathFolder = {},
                    const std::string& input = {});

// One filled or formatted cell of a workbook.
struct WorkbookCell {
    std::string type;   // "str", "int", "float", "bool", "NoneType"
    std::string value;  // as Python prints it (a formula with its "=")
    std::string cached; // a formula's stored result
    std::string format; // number format code
    bool bold = false;
    std::string align;  // "left", "center", "right" or "None"
};

struct WorkbookDump {
    std::vector<std::string> sheets;
    std::map<std::string, WorkbookCell> cells; // "Sheet!A1"
    std::map<std::string, std::string> properties;
    std::string title;
};

// Nothing when the Debian interpreter with python3-openpyxl is missing.
bool CanReadWorkbooks();
std::optional<WorkbookDump> ReadWorkbook(const std::string& path);

} // namespace qlm::test
