#include "document/RunFileKeys.h"

#include "ranges/CRunJHF.h"
#include "ranges/CRunJN.h"
#include "ranges/CRunJR.h"
#include "ranges/CRunJS.h"
#include "ranges/CRunJT.h"
#include "ranges/CRunJX.h"
#include "runs/CRun.h"

namespace {

using Maker = std::unique_ptr<CRun> (*)(CPavinDoc* document);

struct RangeKey {
    std::wstring_view key;  // in the ".run" file
    std::wstring_view code; // the catalogue code
    Maker make;
};

// The ranges by file key and catalogue code, and the class and variant that
// make their runs.
constexpr RangeKey kRanges[] = {
    {L"JTA", L"JTA", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJT>(L"A", d); }},
    {L"JTC", L"JTC", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJT>(L"C", d); }},
    {L"JRA", L"JRA", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJR>(L"A", d); }},
    {L"JRC", L"JRC", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJR>(L"C", d); }},
    {L"JNA", L"JNA", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJN>(L"A", d); }},
    {L"JNT", L"JNT", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJN>(L"T", d); }},
    {L"JSA", L"JSA", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJS>(L"A", d); }},
    {L"JSCnew", L"JSC", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJS>(L"C", d); }},
    {L"Jsa", L"Jsa", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJS>(L"a", d); }},
    {L"JSC", L"Jsc", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJS>(L"c", d); }},
    {L"JHF", L"JHF", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJHF>(d); }},
    {L"OZC", L"OZC", [](CPavinDoc* d) -> std::unique_ptr<CRun> { return std::make_unique<CRunJX>(L"OZC", d); }},
};

} // namespace

std::wstring FileKeyOfCatalog(std::wstring_view catalog)
{
    for (const RangeKey& range : kRanges)
        if (range.code == catalog)
            return std::wstring(range.key);
    return std::wstring(catalog);
}

std::unique_ptr<CRun> CreateRunForFileKey(std::wstring_view key)
{
    for (const RangeKey& range : kRanges)
        if (range.key == key)
            return range.make(nullptr);
    return std::make_unique<CRun>();
}

std::unique_ptr<CRun> CreateRunForCatalog(std::wstring_view catalog, CPavinDoc* document)
{
    for (const RangeKey& range : kRanges)
        if (range.code == catalog)
            return range.make(document);
    auto run = std::make_unique<CRun>(document);
    run->SetCatalog(std::wstring(catalog));
    return run;
}
