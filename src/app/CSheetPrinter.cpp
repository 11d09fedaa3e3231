#include "app/CSheetPrinter.h"

#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CWinApp.h"

namespace {

constexpr const wchar_t* kHelperName = L"DaZudiv.exe";

std::wstring FindHelper()
{
    if (CWinApp* app = AfxGetApp(); app && !app->GetProgramPath().empty()) {
        const std::wstring beside = qlm::FolderPart(app->GetProgramPath()) + kHelperName;
        if (qlm::FileExists(beside))
            return beside;
    }
    if (qlm::FileExists(kHelperName))
        return std::wstring(L"./") + kHelperName;
    return kHelperName;
}

} // namespace

CSheetPrinter::CSheetPrinter(std::wstring helperPath) : m_strHelper(std::move(helperPath)) {}

CSheetPrinter& CSheetPrinter::Program()
{
    static CSheetPrinter printer(FindHelper());
    return printer;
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
    if (IsRunning())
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
