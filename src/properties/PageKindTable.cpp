/*
 * Turns a page entry into a new property page by looking its kind up in a constant table of
 * factory functions. MakePage scans the rows, calls the matching factory with the entry and the
 * run, then sets the entry's mode and mark on the page, so the factories pass on only what a
 * constructor needs. Page classes built from the run alone share one template; the other two have
 * a factory of their own.
 */
#include "properties/PageKindTable.h"

#include "properties/CAdapterPage.h"
#include "properties/CBarsPage.h"
#include "properties/CCoverPage.h"
#include "properties/CElbowPage.h"
#include "properties/CElementTypePage.h"
#include "properties/CFeedPage.h"
#include "properties/CFlexPage.h"
#include "properties/CGroupPage.h"
#include "properties/CJointPage.h"
#include "properties/CLengthPage.h"
#include "properties/CMountingPage.h"
#include "properties/COptionPage.h"
#include "properties/CPhasePage.h"
#include "properties/CRiserPage.h"
#include "properties/CRunCatalogPage.h"
#include "properties/CRunIpPage.h"
#include "properties/CRunLengthsPage.h"
#include "properties/CRunNamePage.h"
#include "properties/CRunSupportsPage.h"
#include "properties/CRunThermalPage.h"
#include "properties/CVariantPage.h"
#include "runs/CRun.h"

#include <array>

namespace {

using MakeFn = std::unique_ptr<CPropPage> (*)(const CPageEntry& entry, CRun* run);

// Each instantiation has the signature of MakeFn, which is why the entry stays in the parameter
// list though it is not read.
template <class Page>
std::unique_ptr<CPropPage> Make(const CPageEntry&, CRun* run)
{
    return std::make_unique<Page>(run);
}

std::unique_ptr<CPropPage> MakeCover(const CPageEntry& entry, CRun* run)
{
    return std::make_unique<CCoverPage>(run, entry.flag);
}

std::unique_ptr<CPropPage> MakeLengths(const CPageEntry&, CRun* run)
{
    // Without a run the page gets four zeros, since the empty braces value-initialise the array.
    return std::make_unique<CRunLengthsPage>(run, run ? run->GetPreferredLengths() : std::array<int, 4>{});
}

struct PageRow {
    PageKind kind;
    MakeFn make;
};

// MakePage takes the first row whose kind matches, so a repeated kind would never be reached. A
// new page kind needs its row here, else MakePage returns null for it.
constexpr PageRow kPageRows[] = {
    {PageKind::RunName, &Make<CRunNamePage>},
    {PageKind::RunCatalog, &Make<CRunCatalogPage>},
    {PageKind::RunIp, &Make<CRunIpPage>},
    {PageKind::RunThermal, &Make<CRunThermalPage>},
    {PageKind::RunLengths, &MakeLengths},
    {PageKind::RunSupports, &Make<CRunSupportsPage>},
    {PageKind::Length, &Make<CLengthPage>},
    {PageKind::Joint, &Make<CJointPage>},
    {PageKind::ElementType, &Make<CElementTypePage>},
    {PageKind::Elbow, &Make<CElbowPage>},
    {PageKind::Group, &Make<CGroupPage>},
    {PageKind::Feed, &Make<CFeedPage>},
    {PageKind::Phase, &Make<CPhasePage>},
    {PageKind::Variant, &Make<CVariantPage>},
    {PageKind::Riser, &Make<CRiserPage>},
    {PageKind::Cover, &MakeCover},
    {PageKind::Flex, &Make<CFlexPage>},
    {PageKind::Mounting, &Make<CMountingPage>},
    {PageKind::Adapter, &Make<CAdapterPage>},
    {PageKind::Bars, &Make<CBarsPage>},
    {PageKind::Option, &Make<COptionPage>},
};

} // namespace

namespace qlm::props {

std::unique_ptr<CPropPage> MakePage(const CPageEntry& entry, CRun* run)
{
    for (const PageRow& row : kPageRows) {
        if (row.kind != entry.kind)
            continue;
        std::unique_ptr<CPropPage> page = row.make(entry, run);
        page->m_nMode = entry.mode;
        // A page not derived from CElementPage makes the cast yield null, and entry.mark is then
        // dropped.
        if (auto* element = dynamic_cast<CElementPage*>(page.get()))
            element->m_nMark = entry.mark;
        return page;
    }
    return nullptr;
}

} // namespace qlm::props
