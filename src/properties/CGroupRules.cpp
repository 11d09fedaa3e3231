/*
 * Cuts a reference in two at the first marker, which stays with the suffix, so joining the
 * untouched parts restores the reference exactly.
 */
#include "properties/CGroupRules.h"

CGroupRules::Parts CGroupRules::Split(std::wstring_view reference)
{
    const std::size_t at = reference.find(kMarker);
    if (at == std::wstring_view::npos)
        return {std::wstring(reference), {}};
    return {std::wstring(reference.substr(0, at)), std::wstring(reference.substr(at))};
}

std::wstring CGroupRules::Join(std::wstring_view edited, std::wstring_view suffix)
{
    std::wstring joined(edited);
    joined += suffix;
    return joined;
}
