/*
 * Sets up a JHF run and calculates it with its own split engine. Initialising lists the property
 * pages, takes the shared tables and writes the default properties; the tables are read only when
 * no live run holds them. A calculation then installs a fresh engine between two passes of the
 * base class.
 */
#include "ranges/CRunJHF.h"

#include "document/CDesignApp.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJHF.h"
#include "ranges/RangeTableLoader.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

CRangeTableSet& TheSet()
{
    static CRangeTableSet set;
    return set;
}

// No filters: the JHF tables hold the one range only.
CRangeLoadSpec LoadSpec()
{
    CRangeLoadSpec spec;
    spec.tableCode = L"JHF";
    spec.optionTables = {{L"_L_NEUTRAL", {{"", "ID", CRangeLoadSpec::OptionList::Neutral}}},
                         {L"_L_GROUND", {{"", "ID", CRangeLoadSpec::OptionList::Second}}}};
    spec.blankEmptyOptionId = true;
    // Kind "7" gives the filter ID = '7', compared as text.
    spec.deviceFilter = [](const std::wstring& kind) { return "ID = '" + qlm::Narrow(kind) + "'"; };
    return spec;
}

} // namespace

CRunJHF::CRunJHF(CPavinDoc* document) : CRun(document) { CRunJHF::InitRun(); }

void CRunJHF::InitRun()
{
    // Run again on a run that has them, the range's pages are listed anew.
    m_runPages.resize(std::min<std::size_t>(m_runPages.size(), 2));
    // A list of five pages is cut to two above and gets these three back, so it stays at five.
    m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunLengths}, {PageKind::RunSupports}});
    m_preferredLengths = {5000, 3000, 0, 0};
    m_elementPages[7] = CPageEntry{PageKind::Variant};
    m_elementPages[8] = CPageEntry{PageKind::Riser};

    SetCatalog(L"JHF");
    const CRangeLoadSpec spec = LoadSpec();
    SetRangeTables(TheSet().Acquire([&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"1");
    SetProp(L"Ground", L" ");
    SetProp(L"Treatment", L" ");
    SetProp(L"DroitParDefaut", L"1");
    SetProp(L"COTE_NEUTRE", L"0");
    // Cleared after the defaults are written, so that a new run starts unmodified whatever those
    // calls did.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CRunJHF::Compute(int mode)
{
    SetProp(L"COTE_NEUTRE", L"0");
    // A negative mode runs the base pass alone and leaves the current engine in place.
    if (mode < 0)
        return CRun::Compute(mode);
    // This pass comes before the engine is made: Compute(0) runs the base with -1, builds the
    // engine, then runs the base with 0.
    CRun::Compute(-1);
    SetEngine(std::make_unique<CSplitEngineJHF>(*this));
    return CRun::Compute(mode);
}

int CRunJHF::Rating() const
{
    const std::wstring* calibre = GetProp(L"Calibre");
    // A run with no "Calibre" yet has rating 0.
    return calibre ? qlm::TextToInt(*calibre) : 0;
}

const CRangeTableSet& CRunJHF::TableSet() { return TheSet(); }
