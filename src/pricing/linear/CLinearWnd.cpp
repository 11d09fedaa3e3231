/*
 * Binds the four export commands of the linear window to ExportSheet and lets them run while the
 * form has its window and at least one row. Of the two flags, the first chooses saving over
 * printing, the second the short variant.
 */
#include "pricing/linear/CLinearWnd.h"

#include "platform/core/CCmdUI.h"

CLinearWnd::CLinearWnd() : CPricingFrame(CKind{CLinearDlg::IDD, IDI_LINEAR, kOptionsMode, L"lin", false})
{
    MapCommand(ID_EXPORT_PRINT, [this] { ExportSheet(false, false); });
    MapCommand(ID_EXPORT_PRINT_SHORT, [this] { ExportSheet(false, true); });
    MapCommand(ID_EXPORT_SAVE, [this] { ExportSheet(true, false); });
    MapCommand(ID_EXPORT_SAVE_SHORT, [this] { ExportSheet(true, true); });
    for (UINT id : {ID_EXPORT_PRINT, ID_EXPORT_PRINT_SHORT, ID_EXPORT_SAVE, ID_EXPORT_SAVE_SHORT})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateExport(ui); });
}

CLinearWnd::~CLinearWnd() = default;

bool CLinearWnd::LinePageOpen() const
{
    return m_dlgLinear.Model().PanelState() == CLinearFormModel::kPanelLinePage;
}

void CLinearWnd::OnUpdateExport(CCmdUI* ui)
{
    ui->Enable(m_dlgLinear.HasWindow() && m_dlgLinear.HasRows());
}
