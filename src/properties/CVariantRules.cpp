/*
 * Holds the fixed figures of each variant and translates between stored variants and list
 * positions. The reduced list is shorter, so PictureNames, IndexOf and VariantAt must agree on
 * which entries are left out.
 */
#include "properties/CVariantRules.h"

CVariantRules::Variant CVariantRules::Get(int variant, int calibre, bool reduced)
{
    Variant v;
    switch (variant) {
    case 1:
    case 2:
        v = {variant == 1 ? L"AA" : L"AB", 124, 160, 200};
        break;
    case 3:
    case 5:
        // No typed range; the standard distance is 80 below rating 36 and 120 from there on.
        v = {variant == 3 ? L"AC" : L"AK", calibre < 36 ? 80 : 120, 0, 0};
        break;
    case 4:
    case 6:
        v = {variant == 4 ? L"AD" : L"AL", 120, 121, 200};
        break;
    default:
        return {};
    }
    if (reduced) {
        // Any nonzero value keeps the standard controls visible; the zero range hides the typed
        // ones.
        v.standard = 1;
        v.minimum = v.maximum = 0;
    }
    return v;
}

std::vector<std::wstring> CVariantRules::PictureNames(const std::wstring& list, bool reduced)
{
    std::vector<std::wstring> names;
    std::size_t from = 0;
    // The last name ends at the list's end, which puts from past the size and stops the loop.
    // Empty names are skipped.
    while (from <= list.size()) {
        const std::size_t end = std::min(list.find(L';', from), list.size());
        std::wstring name = list.substr(from, end - from);
        const bool dropped = reduced && (name.ends_with(L"AC") || name.ends_with(L"AK"));
        if (!name.empty() && !dropped)
            names.push_back(std::move(name));
        from = end + 1;
    }
    return names;
}

int CVariantRules::IndexOf(int variant, bool reduced)
{
    int index = variant - 1;
    // Reduced positions 0 to 3 are variants 1, 2, 4 and 6. A stored 3 shares position 2 with 4,
    // and a stored 5 shares position 3 with 6.
    if (reduced && index == 3)
        index = 2;
    else if (reduced && index > 3)
        index = 3;
    return index;
}

int CVariantRules::VariantAt(int index, bool reduced)
{
    int variant = index < 0 ? 0 : index + 1;
    if (reduced && variant == 3)
        variant = 4;
    else if (reduced && variant == 4)
        variant = 6;
    return variant;
}
