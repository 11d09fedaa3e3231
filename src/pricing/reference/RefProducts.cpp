/*
 * Looks product codes up by line kind and special mode, and cuts the range and variant letters out
 * of that same code, so the three answers always agree.
 */
#include "pricing/reference/RefProducts.h"

#include <array>

namespace {

constexpr std::array<const wchar_t*, kRefKinds> kCodes = {L"JDP", L"JBA", L"JBB", L"JNA", L"JSA",
                                                          L"Jsc", L"JBX", L"Jsa", L"JSC"};

} // namespace

bool IsRefKind(int kind)
{
    return kind >= 0 && kind < kRefKinds;
}

std::wstring RefProductCode(int kind, int specialMode)
{
    if (!IsRefKind(kind))
        return {};
    if (kind == kRefKindJBA && specialMode == 1)
        return L"JLE";
    return kCodes[static_cast<std::size_t>(kind)];
}

wchar_t RefRangeLetter(int kind, int specialMode)
{
    const std::wstring code = RefProductCode(kind, specialMode);
    // An unknown kind gives an empty code, so the length test also guards the indexing.
    return code.size() == 3 ? code[1] : L'\0';
}

wchar_t RefVariantLetter(int kind, int specialMode)
{
    const std::wstring code = RefProductCode(kind, specialMode);
    return code.size() == 3 ? code[2] : L'\0';
}
