#include "document/RunFileKeys.h"

#include "runs/CRun.h"

namespace {

struct KeyCode {
    std::wstring_view key;
    std::wstring_view code;
};

// The file keys of the known ranges and the catalogue code each stands for.
// Until the range classes exist, a known key makes a plain run that keeps
// its code.
constexpr KeyCode kKeys[] = {{L"JHF", L"JHF"}, {L"JSA", L"JSA"}, {L"JSCnew", L"JSC"}, {L"Jsa", L"Jsa"},
                             {L"JSC", L"Jsc"}, {L"JTA", L"JTA"}, {L"JTC", L"JTC"},    {L"JRA", L"JRA"},
                             {L"JRC", L"JRC"}, {L"JNA", L"JNA"}, {L"JNT", L"JNT"},    {L"OZC", L"OZC"}};

} // namespace

std::wstring FileKeyOfCatalog(std::wstring_view catalog)
{
    if (catalog == L"JSC")
        return L"JSCnew";
    if (catalog == L"Jsc")
        return L"JSC";
    return std::wstring(catalog);
}

std::unique_ptr<CRun> CreateRunForFileKey(std::wstring_view key)
{
    auto run = std::make_unique<CRun>();
    for (const KeyCode& entry : kKeys)
        if (entry.key == key)
            run->SetCatalog(std::wstring(entry.code));
    return run;
}
