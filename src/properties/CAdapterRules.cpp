/*
 * Maps between the four-character adapter codes and the texts listed for them, and works out what
 * a JR run offers and is called from its neutral, catalogue name and rating. Every function
 * depends on its arguments and one constant table alone, so no order of calls matters.
 */
#include "properties/CAdapterRules.h"

#include "platform/base/TextFormat.h"
#include "runs/TextNumber.h"

namespace {

struct Adapter {
    std::wstring_view code;
    std::wstring_view text;
};

constexpr Adapter kAdapters[] = {
    {L"JH14", L"JHF 14 : 1000 A"}, {L"JH16", L"JHF 16 : 1200 A"}, {L"JH18", L"JHF 18 : 1450 A"},
    {L"JH26", L"JHF 26 : 2200 A"}, {L"JH27", L"JHF 27 : 2200 A"}, {L"JH28", L"JHF 28 : 2500 A"},
    {L"JH29", L"JHF 29 : 2500 A"}, {L"JH36", L"JHF 36 : 3000 A"}, {L"JH38", L"JHF 38 : 3400 A"},
    {L"JH46", L"JHF 46 : 4000 A"}, {L"JH48", L"JHF 48 : 4500 A"}, {L"JH56", L"JHF 56 : 5000 A"},
    {L"JG16", L"JGF 16 : 1600 A"}, {L"JG26", L"JGF 26 : 2750 A"}, {L"JG36", L"JGF 36 : 3750 A"},
    {L"JG46", L"JGF 46 : 5000 A"},
};

} // namespace

std::wstring CAdapterRules::AdapterText(std::wstring_view code)
{
    for (const Adapter& adapter : kAdapters)
        if (adapter.code == code)
            return std::wstring(adapter.text);
    return std::wstring(code);
}

std::wstring CAdapterRules::AdapterCode(std::wstring_view text)
{
    // A shorter text has no complete fifth and sixth character, so it is handed back whole.
    if (text.size() < 6)
        return std::wstring(text);
    // "JHF 28 : 2500 A" gives "JH" and "28", joined to "JH28".
    return std::wstring(text.substr(0, 2)) + std::wstring(text.substr(4, 2));
}

std::vector<std::wstring> CAdapterRules::SplitCodes(std::wstring_view codes)
{
    std::vector<std::wstring> split;
    // A remainder of fewer than four characters is dropped: ten characters give two codes.
    for (std::size_t at = 0; at + 4 <= codes.size(); at += 4)
        split.emplace_back(codes.substr(at, 4));
    return split;
}

std::vector<CAdapterRules::Choice> CAdapterRules::Arrangements(std::wstring_view neutral)
{
    const int value = qlm::TextToInt(std::wstring(neutral));
    // "4PE" is compared as text and ahead of the plain 4, so it gets the entry without N however
    // TextToInt reads it.
    if (value == 3 || neutral == L"4PE")
        return {{L"3L+PE", 3}};
    if (value == 4)
        return {{L"3L+N+PE", 4}};
    if (value == 5)
        return {{L"3L+N+PE", 4}, {L"3L+N+PER", 5}};
    return {};
}

std::wstring CAdapterRules::JrTitle(std::wstring_view catalog, int calibre)
{
    std::wstring title(catalog);
    if (title.size() > 1)
        title[1] = L'T';
    // Rating 12 gives 1250, 13 gives 1350 and 20 gives 2000.
    const int current = calibre * 100 + (calibre == 12 || calibre == 13 ? 50 : 0);
    return title + qlm::FormatText(L" %d A", current);
}
