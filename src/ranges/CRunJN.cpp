/*
 * Sets up JN runs and starts their calculation. Both constructors go through Init, which sets the
 * catalogue code first, since the variant flag and the table filters are derived from it. The
 * tables come from one static set that the runs share, and the default properties follow. Compute
 * then resets the run and gives it a new split engine before the base class calculates.
 */
#include "ranges/CRunJN.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJN.h"
#include "ranges/RangeTableLoader.h"
#include "runs/TextNumber.h"

namespace {

CRangeTableSet& JnTableSet()
{
    static CRangeTableSet set;
    return set;
}

CRangeLoadSpec JnLoadSpec(const std::wstring& catalog)
{
    CRangeLoadSpec spec;
    spec.tableCode = catalog;
    // Accepts rows marked with the literal "JN?" besides those of the run's own code; the housing
    // filter below reuses the same condition.
    spec.ratingFilter = "RUN = 'JN?' .OR. RUN = '" + qlm::Narrow(catalog) + "'";
    spec.optionTables = {{L"_L_OPTIONS", {{"OPTION = 'NEUTRAL'", "ID", CRangeLoadSpec::OptionList::Neutral}}}};
    spec.labelRule = CRangeLoadSpec::LabelRule::Composite;
    spec.blankEmptyOptionId = true;
    spec.housingFilter = spec.ratingFilter;
    spec.deviceFilter = [](const std::wstring& kind) { return "ID = '" + qlm::Narrow(kind) + "'"; };
    return spec;
}

} // namespace

CRunJN::CRunJN() { Init(L"A"); }

CRunJN::CRunJN(std::wstring_view variant, CPavinDoc* document) : CRun(document) { Init(variant); }

void CRunJN::Init(std::wstring_view variant)
{
    m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunLengths}, {PageKind::RunSupports}});
    m_preferredLengths = {3000, 2000, 0, 0};
    m_elementPages[7] = CPageEntry{PageKind::Riser};
    m_elementPages[8] = CPageEntry{PageKind::Mounting};

    // Only the first character of the variant counts, and an empty variant leaves the code at
    // "JN".
    SetCatalog(L"JN" + std::wstring(variant.substr(0, 1)));
    m_bVariantT = GetCatalog() == L"JNT" ? 1 : 0;
    const CRangeLoadSpec spec = JnLoadSpec(GetCatalog());
    SetRangeTables(JnTableSet().Acquire([&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"4");
    SetProp(L"IP", L" ");
    SetProp(L"DroitParDefaut", L"1");
    SetProp(L"COTE_NEUTRE", L"2");
    // Comes after the properties are set, so that a new run counts as unmodified.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CRunJN::Compute(int mode)
{
    if (mode < 0)
        return CRun::Compute(mode);
    // The reset runs before the new engine is installed, and the calculation only after both.
    CRun::Compute(-1);
    SetEngine(std::make_unique<CSplitEngineJN>(*this));
    return CRun::Compute(mode);
}

int CRunJN::Rating() const
{
    const std::wstring* calibre = GetProp(L"Calibre");
    return calibre ? qlm::TextToInt(*calibre) : 0;
}

const CRangeTableSet& CRunJN::TableSet() { return JnTableSet(); }
