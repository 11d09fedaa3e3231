// The reference window's spreadsheet export: the values file of the lines
// under the selected node (or of their summary line), the template and the
// workbook chosen, and the spreadsheet helper started on them.

#include "pricing/reference/CRefWnd.h"

#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefSheetValues.h"

namespace {

// The window's title without its extension (a '.' after the last folder
// separator), followed by ".xlsx".
std::wstring WorkbookName(const std::wstring& title)
{
    const std::size_t dot = title.rfind(L'.');
    const std::size_t folder = title.find_last_of(L"\\/");
    const bool cut = dot != std::wstring::npos && (folder == std::wstring::npos || dot > folder);
    return (cut ? title.substr(0, dot) : title) + L".xlsx";
}

} // namespace

double CRefWnd::GetTotalWeight(bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    std::unique_ptr<CRefTables> tables = MakeTables();
    return RefSheetWeights(model, compiled, tables.get());
}

bool CRefWnd::WriteExportData(const std::wstring& path, bool compiled)
{
    CRefFormModel& model = m_wndForm.Model();
    model.SetSelectedNode(m_wndForm.GetSelectedNode());
    if (compiled)
        PrepareCompiled();
    const double weight = GetTotalWeight(compiled);

    const CLinearExportProject project = ExportProject();
    return WriteExportText(path, RefSheetText(model, compiled, project, weight));
}

void CRefWnd::ExportSheet(bool save, bool compiled)
{
    StartSheetExport(save, WorkbookName(m_strFileTitle),
                     [this, compiled](const std::wstring& values) { return WriteExportData(values, compiled); });
}
