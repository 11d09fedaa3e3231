/*
 * Finds the helper program, tells an export beforehand whether it could run, and launches it
 * without waiting for its end. CanStart turns the text number from WhyNotStart into a message box,
 * while Start repeats the busy and helper checks silently and leaves out the printing one. Both
 * rely on m_pLast, the one child kept, which IsRunning drops once it has ended.
 */
#include "app/CSheetPrinter.h"

#include "services/CLanguageUi.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/MessageBoxFlags.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <unistd.h>

namespace {

#ifdef QLM_INSTALLED_SHEET_HELPER
constexpr const char* kInstalledHelper = QLM_INSTALLED_SHEET_HELPER;
#else
constexpr const char* kInstalledHelper = "";
#endif

bool IsProgramFile(const std::wstring& path)
{
    // A relative path would be resolved against the current folder, so it is refused before the
    // disk is asked.
    if (path.empty() || path.front() != L'/')
        return false;
    const std::string narrow = qlm::ToUtf8(path);
    std::error_code error;
    // With the error argument a missing or unreadable path gives false instead of an exception.
    return std::filesystem::is_regular_file(narrow, error) && ::access(narrow.c_str(), X_OK) == 0;
}

// Whether one of the programs lies in a folder of PATH (absolute folders
// only, as the helper looks for them).
bool OnPath(std::initializer_list<const char*> names)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        for (const char* name : names)
            if (!folder.empty() && IsProgramFile(qlm::FromUtf8(std::string(folder) + "/" + name)))
                return true;
        // The last folder has no colon and must end the loop here, since npos + 1 wraps to 0 and
        // would remove nothing. With "/usr/bin:/bin" the first colon is at 8, so 9 characters go
        // and "/bin" remains.
        if (colon == std::string_view::npos)
            break;
        folders.remove_prefix(colon + 1);
    }
    return false;
}

} // namespace

CSheetPrinter::CSheetPrinter(std::wstring helperPath) : m_strHelper(std::move(helperPath)) {}

std::wstring CSheetPrinter::Locate(const std::wstring& programPath, const std::wstring& installedPath)
{
    if (!programPath.empty() && programPath.front() == L'/') {
        const std::wstring beside = qlm::FolderPart(programPath) + kProgramName;
        if (IsProgramFile(beside))
            return beside;
    }
    if (IsProgramFile(installedPath))
        return installedPath;
    return {};
}

CSheetPrinter& CSheetPrinter::Program()
{
    // The search runs once, at the first call, so the application object must exist by then;
    // otherwise just the installed helper is considered.
    static CSheetPrinter printer([] {
        CWinApp* app = AfxGetApp();
        return Locate(app ? app->GetProgramPath() : std::wstring(), qlm::FromUtf8(kInstalledHelper));
    }());
    return printer;
}

unsigned CSheetPrinter::WhyNotStart(bool printing)
{
    if (IsRunning())
        return kBusyMessage;
    if (!IsProgramFile(m_strHelper))
        return kMissingMessage;
    // One name of each pair is enough, but both pairs are needed: soffice with lpr passes, soffice
    // alone does not.
    if (printing && !(OnPath({"soffice", "libreoffice"}) && OnPath({"lp", "lpr"})))
        return kNoPrintingMessage;
    return 0;
}

bool CSheetPrinter::CanStart(bool printing)
{
    const unsigned message = WhyNotStart(printing);
    if (message != 0)
        theLanguageUi.MessageBoxId(message, MB_OK | MB_ICONEXCLAMATION);
    return message == 0;
}

bool CSheetPrinter::IsRunning()
{
    // Not a plain query: an ended child is released here, which frees the place for the next
    // start.
    if (m_pLast && !m_pLast->IsRunning())
        m_pLast.reset();
    return m_pLast != nullptr;
}

int CSheetPrinter::Start(const std::wstring& workbook, const std::wstring& valuesFile, const std::wstring& macro,
                         const std::wstring& password, int mode, const std::wstring& outputPath)
{
    if (IsRunning() || !IsProgramFile(m_strHelper))
        return 0;
    auto child = std::make_unique<CChildProcess>();
    const std::vector<std::wstring> arguments{workbook, valuesFile, macro, std::to_wstring(mode), outputPath};
    if (child->Start(m_strHelper, arguments, {}, qlm::ToUtf8(password) + "\n") != 0)
        return 0;
    // Kept only after a successful start, so a failed child goes with the local pointer and does
    // not count as running.
    m_pLast = std::move(child);
    return 1;
}

int RunSheetPrinter(CWnd*, const std::wstring& workbook, const std::wstring& valuesFile, const std::wstring& macro,
                    const std::wstring& password, int mode, const std::wstring& outputPath)
{
    return CSheetPrinter::Program().Start(workbook, valuesFile, macro, password, mode, outputPath);
}

bool SheetPrinterCanStart(bool printing)
{
    return CSheetPrinter::Program().CanStart(printing);
}
