/*
 * Keeps the range codes in one process-wide table; the APOD mode has no flag of its own but is
 * read back from the spelling of entry 4, so code that writes that entry also sets the mode.
 */
#include "pricing/linear/LinearRanges.h"

std::array<std::wstring, kLinearRangeCount> g_aLinearRanges = {
    L"JTA", L"JTC", L"JVA", L"JVC", L"JSA", L"JHF", L"JNA", L"JBA", L"JBB", L"JDP", L"JSC", L"JBX",
};

std::wstring LinearRangeCode(int range)
{
    return range >= 0 && range < kLinearRangeCount ? g_aLinearRanges[static_cast<std::size_t>(range)]
                                                   : std::wstring();
}

wchar_t LinearRangeLetter(int range)
{
    // In APOD mode entries 4 and 10 give a lower-case 's' here.
    const std::wstring code = LinearRangeCode(range);
    return code.size() > 1 ? code[1] : L' ';
}

wchar_t LinearRangeVariant(int range)
{
    const std::wstring code = LinearRangeCode(range);
    return code.size() > 2 ? code[2] : L' ';
}

void SetLinearApodRanges(bool apod)
{
    g_aLinearRanges[kRangeJSA] = apod ? L"Jsa" : L"JSA";
    g_aLinearRanges[kRangeJSC] = apod ? L"Jsc" : L"JSC";
}

bool IsLinearApodMode()
{
    return g_aLinearRanges[kRangeJSA].size() > 1 && g_aLinearRanges[kRangeJSA][1] == L's';
}
