/*
 * Sets up a JT run, adjusts its properties after loading and starts its calculation. Both
 * constructors go through Init, which sets the catalogue code first, because the table filters are
 * built from it, then takes the range tables and writes the default properties. The tables come
 * from one of two static sets, so runs of the same variant draw on the same set. The rating is
 * read from the Calibre property at each call, so IsBig follows any change of that property.
 */
#include "ranges/CRunJT.h"

#include "document/CDesignApp.h"
#include "platform/archive/CArchive.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJT.h"
#include "ranges/RangeTableLoader.h"
#include "runs/TextNumber.h"

namespace {

CRangeTableSet& JtSetFor(std::wstring_view variant)
{
    // Created on the first call and kept until the program ends; an empty variant gets set C.
    static CRangeTableSet setA;
    static CRangeTableSet setC;
    return !variant.empty() && variant.front() == L'A' ? setA : setC;
}

CRangeLoadSpec JtLoadSpec(const std::wstring& catalog)
{
    const std::string code = qlm::Narrow(catalog);
    // For "JTA" the letter is "A", so the derating filter accepts 'C?' and 'CA'; a code shorter
    // than three characters leaves it empty.
    const std::string letter = code.size() > 2 ? code.substr(2, 1) : std::string();
    CRangeLoadSpec spec;
    spec.tableCode = catalog;
    spec.ratingFilter = "RUN = 'JT?' .OR. RUN = '" + code + "'";
    spec.deratingFilter = "RUN = 'C?' .OR. RUN = 'C" + letter + "'";
    spec.optionTables = {{L"_L_OPTIONS",
                          {{"OPTION = 'NEUTRAL'", "ID", CRangeLoadSpec::OptionList::Neutral},
                           {"OPTION = 'IP'", "ID", CRangeLoadSpec::OptionList::Second}}}};
    spec.housingFilter = spec.ratingFilter;
    spec.twoLengthJunction = true;
    spec.deviceFilter = [](const std::wstring& kind) { return "ID = '" + qlm::Narrow(kind) + "'"; };
    if (catalog == L"JTC")
        spec.dropDevice = [](int kind, int subId) {
            // Only the last two digits count: 108 is tested as 8.
            const int sub = subId % 100;
            return (kind == 0 && (sub == 8 || sub == 9 || sub == 10)) ||
                   (kind == 8 && (sub == 6 || sub == 11 || sub == 12));
        };
    return spec;
}

} // namespace

CRunJT::CRunJT() { Init(L"A"); }

CRunJT::CRunJT(std::wstring_view variant, CPavinDoc* document) : CRun(document) { Init(variant); }

void CRunJT::Init(std::wstring_view variant)
{
    m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunThermal}, {PageKind::RunLengths},
                                         {PageKind::RunSupports}});
    m_preferredLengths = {4000, 2000, 0, 0};
    m_elementPages[7] = CPageEntry{PageKind::Cover, 1};
    m_elementPages[8] = CPageEntry{PageKind::Riser};
    m_elementPages[9] = CPageEntry{PageKind::Cover, 0};
    m_elementPages[10] = CPageEntry{PageKind::Flex};
    m_elementPages[11] = CPageEntry{PageKind::Adapter};

    SetCatalog(L"JT" + std::wstring(variant));
    const CRangeLoadSpec spec = JtLoadSpec(GetCatalog());
    SetRangeTables(JtSetFor(variant).Acquire(
        [&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"4");
    SetProp(L"IP", L"A0");
    SetProp(L"DroitParDefaut", L"0");
    SetProp(L"COTE_NEUTRE", L"0");
    SetProp(L"SupportAuto", L"0");
    SetProp(L"RISER", L"SOL2");
    // Cleared after the defaults are written, so a new run starts as unmodified.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

void CRunJT::Serialize(CArchive& ar)
{
    CRun::Serialize(ar);
    if (ar.IsStoring())
        return;
    if (const std::wstring* calibre = GetProp(L"Calibre"); calibre && *calibre == L"30")
        SetProp(L"Calibre", L"32");
    // Tested first so that a run without this property is not given an empty one.
    if (GetProp(L"JT_ED_STEP"))
        SetProp(L"JT_ED_STEP", L"");
    m_nCatalogStatus = RunsKnownCatalog();
}

int CRunJT::Compute(int mode)
{
    if (mode < 0)
        return CRun::Compute(mode);
    // The base resets before the old engine is replaced; a negative mode stops at that reset and
    // creates no engine.
    CRun::Compute(-1);
    SetEngine(std::make_unique<CSplitEngineJT>(*this, mode));
    return CRun::Compute(mode);
}

const CRangeTableSet& CRunJT::TableSet(std::wstring_view variant) { return JtSetFor(variant); }

int CRunJT::Rating() const
{
    const std::wstring* calibre = GetProp(L"Calibre");
    return calibre ? qlm::TextToInt(*calibre) : 0;
}

bool CRunJT::IsBig() const
{
    const int rating = Rating();
    return rating == 63 || (rating == 50 && IsJta());
}

int CRunJT::RunNumber(std::wstring_view name) const
{
    const std::wstring* value = GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}
