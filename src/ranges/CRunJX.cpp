/*
 * Sets up runs of range JX and starts their calculation. Init turns the catalogue code into a
 * table prefix, JxLoadSpec turns that prefix into the row filters, and the table set of the prefix
 * digit is handed a loader built on them. The sets are static, so runs with the same digit share
 * one. Compute resets the run before it installs a new split engine and calculates.
 */
#include "ranges/CRunJX.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJX.h"
#include "ranges/RangeTableLoader.h"

#include <array>

namespace {

constexpr int kSets = 9;

CRangeTableSet& JxSetFor(int digit)
{
    static std::array<CRangeTableSet, kSets> sets;
    return sets[static_cast<std::size_t>(digit >= 0 && digit < kSets ? digit : 0)];
}

// Every filter that names the variant names the prefix.
CRangeLoadSpec JxLoadSpec(const std::wstring& prefix, bool copper)
{
    const std::string code = qlm::Narrow(prefix);
    // For "JX1" this gives RUN = 'JX?' .OR. RUN = 'JX1': the second letter of the prefix picks the
    // family, the whole prefix the exact rows.
    const std::string family = "RUN = 'J" + code.substr(1, 1) + "?' .OR. RUN = '" + code + "'";
    const std::string range = "RUN = 'JX?' .OR. RUN = '" + code + "'";
    CRangeLoadSpec spec;
    spec.tableCode = prefix;
    spec.splitFilter = family;
    spec.ratingFilter = range;
    spec.optionTables = {{L"_L_OPTIONS",
                          {{"OPTION = 'NEUTRAL' .AND. (" + family + ")", "ID", CRangeLoadSpec::OptionList::Neutral},
                           {"OPTION = 'IP' .AND. (" + family + ")", "ID", CRangeLoadSpec::OptionList::Second}}}};
    spec.skippedSecondId = L"20";
    spec.housingFilter = range;
    // The family text is captured by value because the filter is called after this function has
    // returned.
    spec.deviceFilter = [family](const std::wstring& kind) {
        return "ID = '" + qlm::Narrow(kind) + "' .AND. (" + family + ")";
    };
    if (copper)
        spec.dropDevice = [](int kind, int subId) {
            // Of kind 1 only subtypes ending in 04 stay (104 is kept, 102 dropped); of kind 0
            // those ending in 02 go.
            return (kind == 1 && subId % 100 != 4) || (kind == 0 && subId % 100 == 2);
        };
    return spec;
}

} // namespace

CRunJX::CRunJX() { Init(L"0"); }

CRunJX::CRunJX(std::wstring_view code, CPavinDoc* document) : CRun(document) { Init(code); }

void CRunJX::Init(std::wstring_view code)
{
    m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunSupports}});
    m_elementPages[7] = CPageEntry{PageKind::Riser};
    m_elementPages[8] = CPageEntry{PageKind::Mounting};

    SetCatalog(std::wstring(code.substr(0, 3)));
    // This reads the catalogue back, so SetCatalog has to come first.
    const bool copper = GetCatalog() == L"OZC";
    const int digit = copper ? 1 : 0;
    m_strTablePrefix = L"JX" + std::to_wstring(digit);
    const CRangeLoadSpec spec = JxLoadSpec(m_strTablePrefix, copper);
    SetRangeTables(JxSetFor(digit).Acquire(
        [&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"5");
    SetProp(L"IP", L"42");
    SetProp(L"DroitParDefaut", L"4");
    SetProp(L"COTE_NEUTRE", L"1");
    SetProp(L"SupportPas", L"1500");
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CRunJX::Compute(int mode)
{
    SetProp(L"COTE_NEUTRE", L"1");
    if (mode < 0)
        return CRun::Compute(mode);
    // The reset comes before the new engine, and a negative mode never gets as far as making one.
    CRun::Compute(-1);
    SetEngine(std::make_unique<CSplitEngineJX>(*this));
    return CRun::Compute(mode);
}

const CRangeTableSet& CRunJX::TableSet(int digit) { return JxSetFor(digit); }
