#pragma once
// The spreadsheet print helper: one at a time, started and not waited for.
// It gets the workbook, the values file, the macro name, the mode and the
// output path as its arguments; the password travels through its standard
// input (one line), never on its command line.

#include "platform/framework/CChildProcess.h"

#include <memory>
#include <string>

class CWnd;

class CSheetPrinter {
public:
    explicit CSheetPrinter(std::wstring helperPath);

    // The process-wide one: "DaZudiv.exe" in the program's folder, else in
    // the current folder, else found on PATH.
    static CSheetPrinter& Program();

    // 1 when the helper started; 0 when the last one still runs or the start
    // failed (nothing is shown: the callers have their own messages).
    int Start(const std::wstring& workbook, const std::wstring& valuesFile, const std::wstring& macro,
              const std::wstring& password, int mode, const std::wstring& outputPath);
    bool IsRunning();

private:
    std::wstring m_strHelper;
    std::unique_ptr<CChildProcess> m_pLast;
};

// The program's entry point; the window plays no part.
int RunSheetPrinter(CWnd* window, const std::wstring& workbook, const std::wstring& valuesFile,
                    const std::wstring& macro, const std::wstring& password, int mode,
                    const std::wstring& outputPath);
