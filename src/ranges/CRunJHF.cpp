#include "ranges/CRunJHF.h"

#include "document/CDesignApp.h"
#include "document/Ports.h"
#include "platform/base/TextUtil.h"
#include "ranges/CRangeLoadSpec.h"
#include "ranges/CRangeTableSet.h"
#include "ranges/RangeTableLoader.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CPageFactory.h"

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
    spec.deviceFilter = [](const std::wstring& kind) { return "ID = '" + qlm::Narrow(kind) + "'"; };
    return spec;
}

} // namespace

CRunJHF::CRunJHF(CPavinDoc* document) : CRun(document) { CRunJHF::InitRun(); }

void CRunJHF::InitRun()
{
    // Run again on a run that has them, the range's pages are made anew.
    m_pRunPages.resize(std::min<std::size_t>(m_pRunPages.size(), 2));
    m_pRunPages.push_back(CPageFactory::Make(L"CRunIpPage", *this));
    m_pRunPages.push_back(CPageFactory::MakeLengths(*this, {5000, 3000, 0, 0}));
    m_pRunPages.push_back(CPageFactory::Make(L"CRunSupportsPage", *this));
    m_pElementPages[7] = CPageFactory::Make(L"CVariantPage", *this);
    m_pElementPages[8] = CPageFactory::Make(L"CRiserPage", *this);

    SetCatalog(L"JHF");
    const CRangeLoadSpec spec = LoadSpec();
    SetRangeTables(TheSet().Acquire([&](CRangeTables& tables) { LoadRangeTables(CDesignApp::Get(), spec, tables); }));

    SetProp(L"Neutral", L"1");
    SetProp(L"Ground", L" ");
    SetProp(L"Treatment", L" ");
    SetProp(L"DroitParDefaut", L"1");
    SetProp(L"COTE_NEUTRE", L"0");
    m_nModified = 0;
    m_bCalcAllowed = 1;
}

int CRunJHF::Compute(int mode)
{
    SetProp(L"COTE_NEUTRE", L"0");
    return CRun::Compute(mode);
}

const CRangeTableSet& CRunJHF::TableSet() { return TheSet(); }

std::vector<CPropPage*> CRunJHF::GetElementDialogs(CDev& element)
{
    // Element page slots of every run and of the range.
    enum { kElbow = 3, kGroup = 4, kFeed = 5, kVariant = 7, kRiser = 8 };
    CPropPage* const group = GetElementPage(kGroup);
    std::vector<CPropPage*> pages;
    for (CPropPage* page : CRun::GetElementDialogs(element)) {
        if (!page || page == group)
            break;
        page->m_nMode = 0;
        pages.push_back(page);
    }
    auto add = [&](int slot) -> CPropPage* {
        CPropPage* page = GetElementPage(slot);
        if (page && pages.size() + 1 < static_cast<std::size_t>(kElementPageSlots)) {
            page->m_nMode = 0;
            pages.push_back(page);
        }
        return page;
    };
    if (CDevSelection::Part() >= CDevSelection::partBody) {
        const int subtype = element.GetSubtype();
        if (element.m_nType == CDev::typeStart && (subtype == 3 || subtype == 5)) {
            CPropPage* feed = GetElementPage(kFeed);
            const bool afterFeed = feed && !pages.empty() && pages.back() == feed;
            if (add(kVariant) && afterFeed)
                std::swap(pages[pages.size() - 1], pages[pages.size() - 2]);
        } else if (element.m_nType == CDev::typeKit) {
            add(kRiser);
        } else if (element.m_nType == CDev::typeElbow) {
            if (CPropPage* elbow = add(kElbow)) {
                const int back = OppositePort(element.GetEntryPort());
                int other = -1;
                for (int port = 0; port < CDev::kPorts && other < 0; ++port)
                    if (port != back && element.m_pNeighbour[static_cast<std::size_t>(port)])
                        other = port;
                const int side = GetConnectionSide(element, back, other, 0);
                elbow->m_nMode = side == 1 || side == 2 ? 0 : 1;
            }
        }
    }
    if (group) {
        group->m_nMode = 0;
        pages.push_back(group);
    }
    return pages;
}
