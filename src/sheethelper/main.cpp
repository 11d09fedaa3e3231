// The spreadsheet helper: turns a values file into a workbook, saved,
// printed or both (see CSheetJob).
#include "sheethelper/CSheetJob.h"

#include <iostream>

int main(int argc, char** argv)
{
    return qlm::sheets::CSheetJob::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
