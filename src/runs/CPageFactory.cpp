/*
 * Turns a page class name into a new property page bound to a run. Make compares the name with the
 * page classes it can build and asks DialogOf, which searches a constant table, when none of them
 * matches; MakeCover and MakeLengths serve the pages that need more than the run. Nothing is kept
 * between calls: the caller owns the page, which is handed the run's address.
 */
#include "runs/CPageFactory.h"

#include "properties/CAdapterPage.h"
#include "properties/CCoverPage.h"
#include "properties/CBarsPage.h"
#include "properties/CElbowPage.h"
#include "properties/CFeedPage.h"
#include "properties/CFlexPage.h"
#include "properties/CElementTypePage.h"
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
#include "runs/CPlaceholderPage.h"
#include "runs/CRun.h"

namespace {

// The name views a string literal, which lives as long as the program, so a row can be constant
// and owns nothing. Dialog 0 must not be used in a row, since DialogOf returns 0 for an unknown
// name.
struct PageClass {
    std::wstring_view name;
    int dialog;
};

// The page classes of runs and elements and their dialogs.
constexpr PageClass kPageClasses[] = {
    {L"CRunNamePage", 161},     {L"CRunCatalogPage", 162},  {L"CRunIpPage", 163},       {L"CRunThermalPage", 164},
    {L"CRunLengthsPage", 30730}, {L"CRunSupportsPage", 205}, {L"CLengthPage", 170},      {L"CJointPage", 172},
    {L"CElementTypePage", 188}, {L"CElbowPage", 194},       {L"CGroupPage", 204},       {L"CFeedPage", 30737},
    {L"CPhasePage", 30748},     {L"CVariantPage", 191},     {L"CRiserPage", 203},       {L"CCoverPage", 30742},
    {L"CFlexPage", 30747},      {L"CMountingPage", 30749},  {L"CAdapterPage", 30752},   {L"CBarsPage", 30753},
    {L"COptionPage", 30755}};

} // namespace

int CPageFactory::DialogOf(std::wstring_view className)
{
    for (const PageClass& page : kPageClasses)
        if (page.name == className)
            return page.dialog;
    return 0;
}

// Run pages are kept in page and reach the end, where their m_pObject is set; element pages return
// from their own branch and skip that step. A new class therefore has to follow the branch style
// of its kind. CCoverPage is in the table but has no branch, so here it becomes a placeholder with
// dialog 30742, while a name in neither place leaves page null.
std::unique_ptr<CPropPage> CPageFactory::Make(std::wstring_view className, CRun& run)
{
    std::unique_ptr<CPropPage> page;
    if (className == L"CRunNamePage")
        page = std::make_unique<CRunNamePage>(&run);
    else if (className == L"CRunCatalogPage")
        page = std::make_unique<CRunCatalogPage>(&run);
    else if (className == L"CRunIpPage")
        page = std::make_unique<CRunIpPage>(&run);
    else if (className == L"CRunThermalPage")
        page = std::make_unique<CRunThermalPage>(&run);
    else if (className == L"CRunSupportsPage")
        page = std::make_unique<CRunSupportsPage>(&run);
    else if (className == L"CRunLengthsPage")
        page = std::make_unique<CRunLengthsPage>(&run, std::array<int, 4>{});
    else if (className == L"CLengthPage")
        return std::make_unique<CLengthPage>(&run);
    else if (className == L"CPhasePage")
        return std::make_unique<CPhasePage>(&run);
    else if (className == L"CElbowPage")
        return std::make_unique<CElbowPage>(&run);
    else if (className == L"CJointPage")
        return std::make_unique<CJointPage>(&run);
    else if (className == L"CMountingPage")
        return std::make_unique<CMountingPage>(&run);
    else if (className == L"CRiserPage")
        return std::make_unique<CRiserPage>(&run);
    else if (className == L"CElementTypePage")
        return std::make_unique<CElementTypePage>(&run);
    else if (className == L"CGroupPage")
        return std::make_unique<CGroupPage>(&run);
    else if (className == L"COptionPage")
        return std::make_unique<COptionPage>(&run);
    else if (className == L"CAdapterPage")
        return std::make_unique<CAdapterPage>(&run);
    else if (className == L"CBarsPage")
        return std::make_unique<CBarsPage>(&run);
    else if (className == L"CVariantPage")
        return std::make_unique<CVariantPage>(&run);
    else if (className == L"CFlexPage")
        return std::make_unique<CFlexPage>(&run);
    else if (className == L"CFeedPage")
        return std::make_unique<CFeedPage>(&run);
    else if (const int dialog = DialogOf(className); dialog != 0)
        page = std::make_unique<CPlaceholderPage>(className, dialog, &run);
    // A run page edits the run that made it.
    if (page)
        page->m_pObject = &run;
    return page;
}

std::unique_ptr<CPropPage> CPageFactory::MakeCover(CRun& run, int flag)
{
    return std::make_unique<CCoverPage>(&run, flag);
}

// Unlike Make, which gives a CRunLengthsPage four zeros, this passes on the caller's lengths. It
// has to set m_pObject itself, because Make's last step is not run.
std::unique_ptr<CPropPage> CPageFactory::MakeLengths(CRun& run, const std::array<int, 4>& lengths)
{
    auto page = std::make_unique<CRunLengthsPage>(&run, lengths);
    page->m_pObject = &run;
    return page;
}
