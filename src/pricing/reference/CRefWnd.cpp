/*
 * Connects the window's menu and toolbar commands to the exports and the form's lighting wizards,
 * and decides when they are enabled. Export commands share handlers that take flags: for
 * ExportSheet the first saves instead of printing, the second picks the compiled bill over the
 * lines.
 */
#include "pricing/reference/CRefWnd.h"

#include "platform/core/CCmdUI.h"

CRefWnd::CRefWnd()
    : CPricingFrame(CKind{CRefDlg::IDD, IDI_PRICING, kOptionsMode, L"ref", true}), m_wndForm(this)
{
    MapCommand(ID_PRINT_LINES, [this] { ExportSheet(false, false); });
    MapCommand(ID_PRINT_COMPILED, [this] { ExportSheet(false, true); });
    // The print button has no fixed form: it prints the compiled bill when m_nRefGrp is not 0,
    // otherwise the lines.
    MapCommand(ID_PRINT_BUTTON, [this] { ExportSheet(false, m_wndForm.Model().m_nRefGrp != 0); });
    MapCommand(ID_SAVE_LINES, [this] { ExportSheet(true, false); });
    MapCommand(ID_SAVE_COMPILED, [this] { ExportSheet(true, true); });
    MapCommand(ID_CSV_LINES, [this] { ExportCsv(false); });
    MapCommand(ID_CSV_COMPILED, [this] { ExportCsv(true); });
    MapCommand(ID_XML_LINES, [this] { ExportXml(false); });
    MapCommand(ID_XML_COMPILED, [this] { ExportXml(true); });
    MapCommand(ID_LIGHTING_CALC, [this] { m_wndForm.OpenLightingCalc(); });
    MapCommand(ID_LIGHTING_GUIDE, [this] { m_wndForm.OpenLightingGuide(); });
    for (UINT id : {ID_PRINT_LINES, ID_PRINT_BUTTON, ID_PRINT_COMPILED, ID_SAVE_LINES, ID_SAVE_COMPILED, ID_CSV_LINES,
                    ID_CSV_COMPILED, ID_XML_LINES, ID_XML_COMPILED})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateExport(ui); });
    for (UINT id : {ID_LIGHTING_CALC, ID_LIGHTING_GUIDE})
        MapUpdate(id, [this](CCmdUI* ui) { OnUpdateLighting(ui); });
}

CRefWnd::~CRefWnd() = default;

bool CRefWnd::LinePageOpen() const
{
    return m_wndForm.Model().PanelState() == CRefFormModel::kPanelLinePage;
}

void CRefWnd::OnUpdateExport(CCmdUI* ui)
{
    // One rule serves all nine export commands: the form needs a window and rows.
    ui->Enable(m_wndForm.HasWindow() && m_wndForm.HasRows());
}

void CRefWnd::OnUpdateLighting(CCmdUI* ui)
{
    // The wizards also need the lighting family in the tree and no open panel.
    ui->Enable(m_wndForm.HasWindow() && m_wndForm.FamilyNodeExists(CRefFormModel::kLightingFamily) &&
               m_wndForm.Model().PanelState() == CRefFormModel::kPanelNone);
}
