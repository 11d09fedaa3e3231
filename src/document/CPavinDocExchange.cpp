// The design document's exchange file commands: the current run for the
// CAD tool and for the BIM service, offered only for the ranges each
// service takes.

#include "document/CPavinDoc.h"

#include "bom/CBOMGrid.h"
#include "bom/CExport.h"
#include "document/CBomViewLink.h"
#include "runs/CRun.h"

namespace {

constexpr unsigned kCadExchangeCommand = 32985;
constexpr unsigned kBimExchangeCommand = 33065;

} // namespace

void CPavinDoc::MapExchangeCommands()
{
    MapCommand(kCadExchangeCommand, [this] { CExport(this).ExportExchange(0); });
    MapCommand(kBimExchangeCommand, [this] { CExport(this).ExportBim(); });
}

bool CPavinDoc::CanExportExchange(bool bim) const
{
    const CRun* run = m_pCurrentRun;
    if (!run || run->m_nState != 2)
        return false;
    const std::wstring range = run->GetCatalog().substr(0, 2);
    const bool served = bim ? range == L"JT" || range == L"OZ"
                            : range == L"JT" || range == L"JR" || range == L"JS" || range == L"OZ";
    if (!served)
        return false;
    const CBomViewLink* view = run->GetGrid().GetView();
    if (view && view->FindGrid(nullptr) == 0)
        return GetRunCount() == 1;
    return true;
}
