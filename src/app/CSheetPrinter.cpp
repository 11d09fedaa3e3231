#include "app/CSheetPrinter.h"

#include "app/CLanguageUi.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/MessageBoxFlags.h"

#include <filesystem>
#include <unistd.h>

namespace {

#ifdef QLM_INSTALLED_SHEET_HELPER
constexpr const char* kInstalledHelper = QLM_INSTALLED_SHEET_HELPER;
#else
constexpr const char* kInstalledHelper = "";
#endif

bool IsProgramFile(const std::wstring& path)
{
    if (path.empty() || path.front() != L'/')
        return false;
    const std::string narrow = qlm::ToUtf8(path);
    std::error_code error;
    return std::filesystem::is_regular_file(narrow, error) && ::access(narrow.c_str(), X_OK) == 0;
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
    static CSheetPrinter printer([] {
        CWinApp* app = AfxGetApp();
        return Locate(app ? app->GetProgramPath() : std::wstring(), qlm::FromUtf8(kInstalledHelper));
    }());
    return printer;
}

unsigned CSheetPrinter::WhyNotStart()
{
    if (IsRunning())
        return kBusyMessage;
    if (!IsProgramFile(m_strHelper))
        return kMissingMessage;
    return 0;
}

bool CSheetPrinter::CanStart()
{
    const unsigned message = WhyNotStart();
    if (message != 0)
        theLanguageUi.MessageBoxId(message, MB_OK | MB_ICONEXCLAMATION);
    return message == 0;
}

bool CSheetPrinter::IsRunning()
{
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
    m_pLast = std::move(child);
    return 1;
}

int RunSheetPrinter(CWnd*, const std::wstring& workbook, const std::wstring& valuesFile, const std::wstring& macro,
                    const std::wstring& password, int mode, const std::wstring& outputPath)
{
    return CSheetPrinter::Program().Start(workbook, valuesFile, macro, password, mode, outputPath);
}

bool SheetPrinterCanStart()
{
    return CSheetPrinter::Program().CanStart();
}
