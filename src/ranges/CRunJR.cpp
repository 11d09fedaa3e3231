/*
 * Sets up runs of range JR, starts their calculation and composes the page list of a selected
 * element. Both constructors go through Init, which registers the pages, sets the catalogue code,
 * acquires the tables for it and then writes the default properties. The tables come from two
 * static sets, so runs of the same variant letter share one. Compute resets the run before it
 * installs a new split engine and calculates. The element page slots filled in Init are the ones
 * GetElementPages later picks by number.
 */
#include "ranges/CRunJR.h"

#include "document/CDesignApp.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/CSplitEngineJR.h"
#include "ranges/RangeTableLoader.h"
#include "runs/CDev.h"
#include "runs/TextNumber.h"
#include "runs/CDevSelection.h"

#include <memory>

namespace {

CRangeTableSet& SetFor(std::wstring_view variant)
{
    static CRangeTableSet setA;
    static CRangeTableSet setC;
    // Only the first letter decides, and an empty variant falls to set C.
    return !variant.empty() && variant.front() == L'A' ? setA : setC;
}

// As range JT reads its tables, but the neutral options in table order, the
// junction length a plain number and no element type dropped.
CRangeLoadSpec JrLoadSpec(const std::wstring& catalog)
{
    const std::string code = qlm::Narrow(catalog);
    // For catalogue JRA the letter is A, so the rating filter accepts JR? and JRA and the derating
    // filter C? and CA.
    const std::string letter = code.size() > 2 ? code.substr(2, 1) : std::string();
    CRangeLoadSpec spec;
    spec.tableCode = catalog;
    spec.ratingFilter = "RUN = 'JR?' .OR. RUN = '" + code + "'";
    spec.deratingFilter = "RUN = 'C?' .OR. RUN = 'C" + letter + "'";
    spec.optionTables = {{L"_L_OPTIONS",
                          {{"OPTION = 'NEUTRAL'", "", CRangeLoadSpec::OptionList::Neutral},
                           {"OPTION = 'IP'", "ID", CRangeLoadSpec::OptionList::Second}}}};
    spec.housingFilter = spec.ratingFilter;
    spec.deviceFilter = [](const std::wstring& kind) { return "ID = '" + qlm::Narrow(kind) + "'"; };
    return spec;
}

} // namespace

CRunJR::CRunJR() { Init(L"A"); }

CRunJR::CRunJR(std::wstring_view variant, CPavinDoc* document) : CRun(document) { Init(variant); }

void CRunJR::Init(std::wstring_view variant)
{
    m_runPages.insert(m_runPages.end(), {{PageKind::RunIp}, {PageKind::RunLengths}});
    m_preferredLengths = {3000, 0, 0, 0};
    // These slot numbers are repeated as constants in GetElementPages; a page moved here must be
    // moved there too.
    m_elementPages[7] = CPageEntry{PageKind::Cover, 1};
    m_elementPages[8] = CPageEntry{PageKind::Riser};
    m_elementPages[9] = CPageEntry{PageKind::Cover, 0};
    m_elementPages[10] = CPageEntry{PageKind::Flex};
    m_elementPages[11] = CPageEntry{PageKind::Bars};
    m_elementPages[12] = CPageEntry{PageKind::Adapter};

    // Must come before the load spec, which takes the catalogue code from the run.
    SetCatalog(L"JR" + std::wstring(variant));
    const CRangeLoadSpec spec = JrLoadSpec(GetCatalog());
    SetRangeTables(SetFor(variant).Acquire(
        [&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"4");
    SetProp(L"IP", L"A0");
    SetProp(L"DroitParDefaut", L"0");
    SetProp(L"COTE_NEUTRE", L"0");
    SetProp(L"SupportAuto", L"0");
    // Cleared after the defaults are written, so a new run starts with 0 whatever the setup did to
    // it.
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

const CRangeTableSet& CRunJR::TableSet(std::wstring_view variant) { return SetFor(variant); }

int CRunJR::Compute(int mode)
{
    if (mode < 0)
        return CRun::Compute(mode);
    // Nothing in a calculation changes what the body keys are made of on
    // the run's side (catalogue code, Calibre, Neutral, tables).
    const CHousingKindMemo::Calculation calculating(m_sizes);
    CRun::Compute(-1);
    // Set after the reset and before the real pass, so each calculation works with an engine made
    // for its own mode.
    SetEngine(std::make_unique<CSplitEngineJR>(*this, mode));
    return CRun::Compute(mode);
}

CRunJR::PageList CRunJR::GetElementPages(CDev& element, const PageList& basePages)
{
    // Base element page slots and the range's.
    enum { kGroup = 4, kFeed = 5, kPhase = 6, kCoverBefore = 7, kRiser = 8, kCoverAfter = 9, kFlex = 10,
           kBars = 11, kAdapter = 12 };
    const CPageEntry* const group = GetElementPage(kGroup);
    PageList list;
    for (const CPageEntry& page : basePages) {
        // The group page ends the copied part; base pages behind it are dropped, and the group
        // page itself returns at the very end.
        if (group && page.SamePage(*group))
            break;
        list.push_back(page);
        list.back().mark = 0;
    }
    auto add = [&](int slot) {
        const CPageEntry* page = GetElementPage(slot);
        // Stops one slot early, which leaves room for the closing group page.
        if (page && list.size() + 1 < static_cast<std::size_t>(kElementPageSlots)) {
            list.push_back(*page);
            list.back().mark = 0;
        }
    };

    // With a part before the body selected no JR page is added; the second page is marked instead.
    if (CDevSelection::Part() >= 0 && CDevSelection::Part() < CDevSelection::partBody) {
        if (list.size() > 1)
            list[1].mark = 1;
    } else if (element.m_nType == CDev::typeStart) {
        const int subtype = element.GetSubtype();
        if (subtype == 2 || subtype == 3 || subtype == 6) {
            const CPageEntry* feed = GetElementPage(kFeed);
            // A feed page at the end of the list is taken out and put back between the bars and
            // the flexible connection. The order is then cover, bars, feed, flexible connection,
            // cover, phase, group.
            const bool moveFeed = feed && !list.empty() && list.back().SamePage(*feed);
            if (moveFeed)
                list.pop_back();
            add(kCoverBefore);
            add(kBars);
            if (moveFeed)
                list.push_back(*feed);
            add(kFlex);
            add(kCoverAfter);
        } else if (subtype == 7) {
            add(kAdapter);
        }
        add(kPhase);
    } else if (element.m_nType == CDev::typeKit) {
        add(kRiser);
    }
    if (group) {
        list.push_back(*group);
        list.back().mark = 0;
    }
    return list;
}

std::vector<CPageEntry> CRunJR::GetElementPageKinds(CDev& element)
{
    return GetElementPages(element, CRun::GetElementPageKinds(element));
}
