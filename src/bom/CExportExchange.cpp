// The exchange file commands: the file of the current run for the CAD tool
// ("P3D") or the BIM service ("O3D"), asked for and written whole.

#include "bom/CExport.h"

#include "bom/CExchangeWriter.h"
#include "bom/SheetValueLines.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CException.h"
#include "platform/base/TextUtil.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "runs/CRun.h"

namespace {

// Asks where the current run's exchange file should go and writes it there. The flag alone tells
// the two kinds apart: it picks the extension, the dialog's filter and the mode of the
// CExchangeWriter, whose finished bytes SaveBytes puts on disk.
const wchar_t* Extension(int flag) { return flag != 0 ? L"O3D" : L"P3D"; }

} // namespace

std::wstring CExport::ExchangeFileName(int flag) const
{
    std::wstring name = m_pDoc ? m_pDoc->GetTitle() : std::wstring();
    if (qlm::EndsWithNoCase(name, L".run"))
        name.erase(name.size() - 4);
    const CRun* run = m_pDoc ? m_pDoc->GetCurrentRun() : nullptr;
    std::wstring runName;
    // Without a run or a "Name" property the run's part stays empty: "Plant - .P3D".
    if (const std::wstring* value = run ? run->GetProp(L"Name") : nullptr)
        runName = *value;
    for (wchar_t& c : runName)
        if (std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            c = L'_';
    return name + L" - " + runName + L"." + Extension(flag);
}

bool CExport::SaveBytes(const std::wstring& path, const std::string& bytes) const
{
    try {
        // The bytes go out as they are, because the writer has already converted the text and its
        // line ends.
        SaveByteFile(path, bytes);
    } catch (const CFileException& e) {
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        AfxMessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CExport::WriteExchangeFile(const std::wstring& path, CRun& run, int flag) const
{
    // A writer is built for each file, so counts and text gathered for one run do not reach the
    // next.
    CExchangeWriter writer(run, flag != 0);
    return SaveBytes(path, writer.WriteBytes());
}

void CExport::ExportExchange(int flag)
{
    CRun* run = m_pDoc ? m_pDoc->GetCurrentRun() : nullptr;
    if (!run)
        return;
    const std::wstring extension = Extension(flag);
    // For "P3D" this gives "P3D (*.P3D) |*.P3D||": the shown text, the pattern and the closing
    // bars.
    const std::wstring filter = extension + L" (*." + extension + L") |*." + extension + L"||";
    const std::wstring path = AskSavePath(ExchangeFileName(flag), extension.c_str(), filter.c_str());
    if (path.empty())
        return;
    // The result can be dropped, since SaveBytes has already told the user about a failure.
    WriteExchangeFile(path, *run, flag);
}
