#include "runs/CPageFactory.h"

namespace {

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

std::unique_ptr<CPlaceholderPage> CPageFactory::Make(std::wstring_view className, CRun& run)
{
    const int dialog = DialogOf(className);
    if (dialog == 0)
        return nullptr;
    return std::make_unique<CPlaceholderPage>(className, dialog, &run);
}

std::unique_ptr<CPlaceholderPage> CPageFactory::MakeCover(CRun& run, int flag)
{
    auto page = Make(L"CCoverPage", run);
    page->m_nFlag = flag;
    return page;
}

std::unique_ptr<CPlaceholderPage> CPageFactory::MakeLengths(CRun& run, const std::array<int, 4>& lengths)
{
    auto page = Make(L"CRunLengthsPage", run);
    page->m_nLengths = lengths;
    return page;
}
