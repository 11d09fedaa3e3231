#pragma once
// The list rules of the sections editor of a JDP line, as plain functions
// over the availability row R of the line's kind (element options indexed
// from 0) and the form's section slot table T (14 entries; a negative entry
// marks a slot type or sub-type as not offered).

#include <string>
#include <vector>

struct CSectionListEntry {
    std::wstring text;
    int value = 0;
};

// Slot types 1 to 5: 1 always; k from 2 on when (T[k-1] >= 0 or T[k+3] >= 0)
// and (R[48] >= 0 or T[k+3] >= 0).
std::vector<int> SectionSlotTypes(const int* row, const int* table);
// Sub-types 1 and 2 of slot type v: i when (i = 2 and v <= 1, or
// T[v-1 + 4(i-1)] >= 0) and (R[48] >= 0 or i = 2).
std::vector<int> SectionSubTypes(int slotType, const int* row, const int* table);
// The extra indexes: 0, then 2, 3, 4, 5, 7 and 9 for the options 30 to 35
// of R that are not 0.
std::vector<int> SectionExtraIndexes(const int* row);
// The index entries of a sub-type: for sub-type 1 one per extra index e,
// shown as e + 1 for slot type 1 and as "e<decimal>5" otherwise; for
// sub-type 2 the values 1, 3 and 5 for the options 24, 25 and 26 of R that
// are not 0.
std::vector<CSectionListEntry> SectionIndexEntries(int subType, int slotType, const std::vector<int>& extras,
                                                   const int* row, wchar_t decimal);
// The entry to select after a rebuild: the last one whose shown number is
// not above the number shown before; the first when none (-1 when empty).
int SectionIndexChoice(const std::vector<CSectionListEntry>& entries, int subType, int slotType, int shownBefore);
