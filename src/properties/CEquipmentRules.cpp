/*
 * Converts six dimensions between the forms they are kept in: the slashed text, the equipment box,
 * the values shown for a pack unit and a housing row. Slots 0 to 2 are sizes and 3 to 5 are
 * positions relative to them.
 */
#include "properties/CEquipmentRules.h"

#include "platform/base/TextFormat.h"
#include "runs/CHousingRow.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

// The "CAP8" order of the dimensions.
constexpr std::array<std::size_t, 5> kCap8Order{1, 0, 2, 4, 3};

} // namespace

// The text starts with slot 1, and slots it does not reach stay 0: "600/800" gives d[1] = 600 and
// d[0] = 800.
CEquipmentRules::Dims CEquipmentRules::ParseCap8(const std::wstring& text)
{
    Dims d{};
    std::size_t start = 0;
    for (std::size_t slot : kCap8Order) {
        if (start > text.size())
            break;
        const std::size_t slash = text.find(L'/', start);
        d[slot] = qlm::TextToInt(text.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (slash == std::wstring::npos)
            break;
        start = slash + 1;
    }
    return d;
}

std::wstring CEquipmentRules::FormatCap8(const Dims& d)
{
    return qlm::FormatText(L"%d/%d/%d/%d/%d", d[1], d[0], d[2], d[4], d[3]);
}

CEquipmentRules::Dims CEquipmentRules::Clamp(const Dims& d, bool pack)
{
    Dims c = d;
    c[0] = std::clamp(d[0], 100, 50000);
    c[1] = std::clamp(d[1], 100, 50000);
    c[2] = std::clamp(d[2], 100, 20000);
    // The pack range is the other one moved up by 25000, half the largest size.
    const int low = pack ? 0 : -25000;
    const int high = pack ? 50000 : 25000;
    c[3] = std::clamp(d[3], low, high);
    c[4] = std::clamp(d[4], low, high);
    c[5] = std::clamp(d[5], -20000, 20000);
    return c;
}

// Turns offsets from the middle into distances from an edge. With a size of 800, an offset of -100
// in slot 3 shows as 300.
CEquipmentRules::Dims CEquipmentRules::ToShown(const Dims& box, bool side1)
{
    Dims d = box;
    d[3] = box[3] + box[0] / 2;
    d[4] = box[1] / 2 - box[4];
    if (side1)
        d[5] = box[2] - box[5];
    return d;
}

// Undoes ToShown with the same halving, so odd sizes come back exactly too. If a size was edited,
// the shown distance holds and the offset changes.
CEquipmentRules::Dims CEquipmentRules::FromShown(const Dims& shown, bool side1)
{
    Dims d = shown;
    d[3] = shown[3] - shown[0] / 2;
    d[4] = shown[1] / 2 - shown[4];
    if (side1)
        d[5] = shown[2] - shown[5];
    return d;
}

CEquipmentRules::Dims CEquipmentRules::FromHousing(const CHousingRow& row)
{
    Dims d{row.m_nWidth, row.m_nHeight, row.m_nEdgeWidth, row.m_nEdgeDeep, row.m_nJunctionLength, 0};
    // One number can carry two values: 300450 splits into 3 for slot 5 and 450 for slot 4.
    if (row.m_nJunctionLength > 100000) {
        d[5] = row.m_nJunctionLength / 100000;
        d[4] = row.m_nJunctionLength % 100000;
    }
    return d;
}

// Swaps the third character: "DRM4" becomes "DRb4" for 1 and "DRm4" for 2. Any other j, or a title
// under three characters, gives the title unchanged.
std::wstring CEquipmentRules::PresetKey(const std::wstring& title, int j)
{
    std::wstring key = title;
    if (key.size() > 2 && (j == 1 || j == 2))
        key[2] = j == 1 ? L'b' : L'm';
    return key;
}
