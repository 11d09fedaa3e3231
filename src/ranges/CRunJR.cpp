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
#include "runs/CPageFactory.h"

#include <memory>

namespace {

CRangeTableSet& SetFor(std::wstring_view variant)
{
    static CRangeTableSet setA;
    static CRangeTableSet setC;
    return !variant.empty() && variant.front() == L'A' ? setA : setC;
}

// As range JT reads its tables, but the neutral options in table order, the
// junction length a plain number and no element type dropped.
CRangeLoadSpec JrLoadSpec(const std::wstring& catalog)
{
    const std::string code = qlm::Narrow(catalog);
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
    m_pRunPages.push_back(CPageFactory::Make(L"CRunIpPage", *this));
    m_pRunPages.push_back(CPageFactory::MakeLengths(*this, {3000, 0, 0, 0}));
    m_pElementPages[7] = CPageFactory::MakeCover(*this, 1);
    m_pElementPages[8] = CPageFactory::Make(L"CRiserPage", *this);
    m_pElementPages[9] = CPageFactory::MakeCover(*this, 0);
    m_pElementPages[10] = CPageFactory::Make(L"CFlexPage", *this);
    m_pElementPages[11] = CPageFactory::Make(L"CBarsPage", *this);
    m_pElementPages[12] = CPageFactory::Make(L"CAdapterPage", *this);

    SetCatalog(L"JR" + std::wstring(variant));
    const CRangeLoadSpec spec = JrLoadSpec(GetCatalog());
    SetRangeTables(SetFor(variant).Acquire(
        [&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"4");
    SetProp(L"IP", L"A0");
    SetProp(L"DroitParDefaut", L"0");
    SetProp(L"COTE_NEUTRE", L"0");
    SetProp(L"SupportAuto", L"0");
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
    SetEngine(std::make_unique<CSplitEngineJR>(*this, mode));
    return CRun::Compute(mode);
}

CRunJR::PageList CRunJR::GetElementPages(CDev& element, const std::vector<CPlaceholderPage*>& basePages)
{
    // Base element page slots and the range's.
    enum { kGroup = 4, kFeed = 5, kPhase = 6, kCoverBefore = 7, kRiser = 8, kCoverAfter = 9, kFlex = 10,
           kBars = 11, kAdapter = 12 };
    CPlaceholderPage* const group = GetElementPage(kGroup);
    std::vector<CPlaceholderPage*> list;
    for (CPlaceholderPage* page : basePages) {
        if (!page || page == group)
            break;
        page->m_nMark = 0;
        list.push_back(page);
    }
    auto add = [&](int slot) {
        CPlaceholderPage* page = GetElementPage(slot);
        if (page && list.size() + 1 < static_cast<std::size_t>(kElementPageSlots)) {
            page->m_nMark = 0;
            list.push_back(page);
        }
    };

    if (CDevSelection::Part() >= 0 && CDevSelection::Part() < CDevSelection::partBody) {
        if (list.size() > 1)
            list[1]->m_nMark = 1;
    } else if (element.m_nType == CDev::typeStart) {
        const int subtype = element.GetSubtype();
        if (subtype == 2 || subtype == 3 || subtype == 6) {
            CPlaceholderPage* feed = GetElementPage(kFeed);
            const bool moveFeed = feed && !list.empty() && list.back() == feed;
            if (moveFeed)
                list.pop_back();
            add(kCoverBefore);
            add(kBars);
            if (moveFeed)
                list.push_back(feed);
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
        group->m_nMark = 0;
        list.push_back(group);
    }
    PageList pages{};
    for (std::size_t i = 0; i < list.size() && i < pages.size(); ++i)
        pages[i] = list[i];
    return pages;
}

std::vector<CPropPage*> CRunJR::GetElementDialogs(CDev& element)
{
    std::vector<CPlaceholderPage*> base;
    for (CPropPage* page : CRun::GetElementDialogs(element))
        base.push_back(dynamic_cast<CPlaceholderPage*>(page));
    std::vector<CPropPage*> pages;
    for (CPlaceholderPage* page : GetElementPages(element, base))
        if (page)
            pages.push_back(page);
    return pages;
}
