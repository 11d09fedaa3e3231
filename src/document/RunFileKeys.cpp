/*
 * Looks up catalogue codes and run file keys in one registry of known ranges, and creates the run
 * object that belongs to them. Whatever the registry lacks falls back to a plain CRun.
 */
#include "document/RunFileKeys.h"

#include "ranges/CRangeRegistry.h"
#include "runs/CRun.h"

std::wstring FileKeyOfCatalog(std::wstring_view catalog)
{
    const CRangeRow* range = CRangeRegistry::Known().FindByCode(catalog);
    return std::wstring(range ? std::wstring_view(range->fileKey) : catalog);
}

std::unique_ptr<CRun> CreateRunForFileKey(std::wstring_view key)
{
    if (const CRangeRow* range = CRangeRegistry::Known().FindByFileKey(key))
        return range->make(nullptr);
    // The unmatched key is not stored in the run, so a caller that needs it must keep it.
    return std::make_unique<CRun>();
}

std::unique_ptr<CRun> CreateRunForCatalog(std::wstring_view catalog, CPavinDoc* document)
{
    if (const CRangeRow* range = CRangeRegistry::Known().FindByCode(catalog))
        return range->make(document);
    auto run = std::make_unique<CRun>(document);
    // A plain run has no range class to supply its code, so the code is set here.
    run->SetCatalog(std::wstring(catalog));
    return run;
}
