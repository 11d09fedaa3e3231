/*
 * Builds the choice lists of the sections editor from two raw arrays without checking their
 * lengths. The code reads entries up to row[48] and table[8], so callers must pass arrays at least
 * that long.
 */
#include "pricing/reference/RefSectionLists.h"

std::vector<int> SectionSlotTypes(const int* row, const int* table)
{
    std::vector<int> types{1};
    for (int k = 2; k <= 5; ++k)
        if ((table[k - 1] >= 0 || table[k + 3] >= 0) && (row[48] >= 0 || table[k + 3] >= 0))
            types.push_back(k);
    return types;
}

std::vector<int> SectionSubTypes(int slotType, const int* row, const int* table)
{
    std::vector<int> types;
    if (slotType < 1 || slotType > 5)
        return types;
    // Sub-type 2 of slot type 1 would land on table[4], the entry that slot type 5 uses for its
    // sub-type 1, so it is accepted without reading the table.
    for (int i = 1; i <= 2; ++i)
        if (((i == 2 && slotType <= 1) || table[slotType - 1 + 4 * (i - 1)] >= 0) && (row[48] >= 0 || i == 2))
            types.push_back(i);
    return types;
}

std::vector<int> SectionExtraIndexes(const int* row)
{
    std::vector<int> indexes{0};
    const int values[] = {2, 3, 4, 5, 7, 9};
    for (int i = 0; i < 6; ++i)
        if (row[30 + i] != 0)
            indexes.push_back(values[i]);
    return indexes;
}

std::vector<CSectionListEntry> SectionIndexEntries(int subType, int slotType, const std::vector<int>& extras,
                                                   const int* row, wchar_t decimal)
{
    std::vector<CSectionListEntry> entries;
    if (subType == 1) {
        for (int e : extras) {
            std::wstring text = slotType == 1 ? std::to_wstring(e + 1) : std::to_wstring(e) + decimal + L'5';
            entries.push_back({std::move(text), e});
        }
    } else if (subType == 2) {
        const int values[] = {1, 3, 5};
        for (int i = 0; i < 3; ++i)
            if (row[24 + i] != 0)
                entries.push_back({std::to_wstring(values[i]), values[i]});
    }
    return entries;
}

int SectionIndexChoice(const std::vector<CSectionListEntry>& entries, int subType, int slotType, int shownBefore)
{
    if (entries.empty())
        return -1;
    int choice = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Must mirror the numbers SectionIndexEntries shows: e + 1 for slot type 1, and the whole
        // part of "e.5" otherwise. With extras 0, 2 and 3 shown as 1, 3 and 4, a previous 3
        // selects position 1.
        const int shown = subType == 1 && slotType == 1 ? entries[i].value + 1 : entries[i].value;
        if (shown <= shownBefore)
            choice = static_cast<int>(i);
    }
    return choice;
}
