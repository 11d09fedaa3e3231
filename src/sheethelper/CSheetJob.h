#pragma once
// One run of the spreadsheet helper, from its command line:
//
//   quillmar-sheets TEMPLATE VALUES MACRO MODE [OUTPUT]
//     mode 12: saves the workbook as OUTPUT
//     mode 22: saves it as OUTPUT and prints it
//     mode 18: prints it (OUTPUT is not used)
//   quillmar-sheets --template OUTPUT PURPOSE
//     writes a template workbook (the build makes the shipped ones)
//
// The values file is read whole before anything is written; a damaged one
// is refused. A workbook is written beside its target under a temporary
// name and renamed over the target only once it is complete, so an old
// workbook of that name is replaced only by a good one. The macro name and
// the password (which the program sends on the standard input) play no part:
// the workbook is made without macros.
//
// Exit codes: 0 done, 1 wrong command line, 2 values file refused, 3 the
// workbook could not be written, 4 printing impossible or failed.

#include "sheethelper/SheetValues.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace qlm::sheets {

class CSheetJob {
public:
    enum Result { kDone = 0, kUsage = 1, kRefused = 2, kNotWritten = 3, kNotPrinted = 4 };

    static int Run(const std::vector<std::string>& arguments, std::ostream& messages);

    // Writes the workbook at the target (an absolute path) through a
    // temporary file beside it. Answers what went wrong, or an empty text.
    static std::string SaveWorkbook(const SheetValues& values, const std::string& target,
                                    const std::wstring& templateName);
};

} // namespace qlm::sheets
