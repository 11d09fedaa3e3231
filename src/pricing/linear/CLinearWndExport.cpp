// The linear window's spreadsheet export: the values file of the lines
// under the selected node, the template and workbook chosen, and the
// spreadsheet helper started on them.
#include "pricing/linear/CLinearWnd.h"

#include "bom/SheetValueLines.h"
#include "platform/archive/CException.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "pricing/linear/CLinearExportWriter.h"

double CLinearWnd::GetTotalWeight()
{
    return m_dlgLinear.ComputeWeights();
}

bool CLinearWnd::WriteExportData(const std::wstring& path, bool shortVariant)
{
    const CLinearExportProject project = ExportProject();
    const double weight = GetTotalWeight();
    const std::wstring text =
        CLinearExportWriter(m_dlgLinear.Model(), m_dlgLinear.GetSelectedNode(), shortVariant).Write(project, weight);
    try {
        SaveUtf16File(path, text);
    } catch (const CFileException& e) {
        // A full disk gets its own message; other file errors share the general save message.
        // Exceptions of other types pass through to the caller.
        const UINT prompt = e.m_cause == CFileException::diskFull ? AFX_IDP_FAILED_DISK_FULL : AFX_IDP_FAILED_TO_SAVE_DOC;
        AfxMessageBox(AfxFormatStrings(AfxLoadString(prompt), {path}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

std::wstring CLinearWnd::ProposedWorkbookName(const std::wstring& fileTitle)
{
    // Without a dot find returns npos and the whole title is kept. "Hall.2.lin" becomes
    // "Hall.xlsx", since the cut is at the first dot.
    return fileTitle.substr(0, fileTitle.find(L'.')) + L".xlsx";
}

void CLinearWnd::ExportSheet(bool saveAs, bool shortVariant)
{
    // StartSheetExport supplies the path of the values file, so the lambda carries just the
    // variant. A false result means the user has already been told of the failure.
    StartSheetExport(saveAs, ProposedWorkbookName(m_strFileTitle),
                     [this, shortVariant](const std::wstring& values) { return WriteExportData(values, shortVariant); });
}
