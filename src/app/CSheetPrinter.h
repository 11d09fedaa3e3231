#pragma once
// The spreadsheet helper: one at a time, started and not waited for.
// It gets the workbook (template), the values file, the macro name, the mode
// and the output path as its arguments; the password travels through its
// standard input (one line), never on its command line.
//
// The helper is the program "quillmar-sheets" beside the program, else the
// installed one; never one in the current folder or elsewhere on PATH.
// Exports ask CanStart before they write anything: while an earlier helper
// still works, or when none can be started, they write nothing and the user
// is told why.

#include "platform/framework/CChildProcess.h"

#include <memory>
#include <string>

class CWnd;

class CSheetPrinter {
public:
    static constexpr const wchar_t* kProgramName = L"quillmar-sheets";
    // Texts of the launch check.
    static constexpr unsigned kBusyMessage = 61470;    // an earlier helper still works
    static constexpr unsigned kMissingMessage = 61471; // no helper can be started
    static constexpr unsigned kNoPrintingMessage = 61472; // LibreOffice or a print command missing

    explicit CSheetPrinter(std::wstring helperPath);

    // The process-wide one, with the helper that Locate finds for the
    // running program.
    static CSheetPrinter& Program();

    // The helper beside the program (only when its path is absolute), else
    // the installed one; empty when neither exists as a program file.
    static std::wstring Locate(const std::wstring& programPath, const std::wstring& installedPath);

    const std::wstring& HelperPath() const { return m_strHelper; }

    // 0 when a helper can start now; else the text that says why not
    // (kBusyMessage, kMissingMessage). For a printout (modes 18 and 22) the
    // helper also needs LibreOffice ("soffice" or "libreoffice") and a print
    // command ("lp" or "lpr") on PATH (kNoPrintingMessage).
    unsigned WhyNotStart(bool printing = false);
    // Shows that text in a message box when there is one; true when the
    // helper can start.
    bool CanStart(bool printing = false);

    // 1 when the helper started; 0 when the last one still runs or the start
    // failed (nothing is shown: the callers show kMissingMessage or
    // kBusyMessage).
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

// CSheetPrinter::Program().CanStart(printing): what an export calls before
// it writes anything.
bool SheetPrinterCanStart(bool printing);
