#pragma once
// The entries of the line header's three lists, without their window: the
// ratings a kind offers, its conductor codes and its conductor arrangements
// with their texts, the default arrangement, the ratings' texts that follow
// the "4+4" conductor code, and the choice of a saved line's entry (with
// the "???" entry of a value no longer offered).

#include <functional>
#include <string>
#include <vector>

struct CRefListEntry {
    std::wstring text;
    int data = 0;
    bool operator==(const CRefListEntry&) const = default;
};

// "%d A" per rating of the kind's list (10 entries, 0 above its maximum),
// in order, up to the first 0.
std::vector<CRefListEntry> RefRatingEntries(const int* ratings);

// The conductor codes 0 to 4 whose entry (of 5) is not 0: "2", "4", "2+2",
// "4+2", "4+4"; with threePhase (Special mode 2, JBA and JBB) code 1 reads
// "3" and code 4 "3+3".
std::vector<CRefListEntry> RefConductorEntries(const int* conductors, bool threePhase);

// The wire mode of the arrangement texts: 0, except in Special mode 2 for
// JBA and JBB: 1, and 2 with a conductor code above 1.
int RefWireMode(int kind, int specialMode, int conductorCode);

// The arrangements 0 to 7 whose availability (of 8) is not 0, with their
// texts (messages through text), less those the conductor code (JBB) or the
// rating (JNA) excludes; defaultArrangement receives the offered one with
// the largest availability (the first on a tie), -1 without any.
std::vector<CRefListEntry> RefArrangementEntries(int kind, int specialMode, int conductorCode, int rating,
                                                 const int* availability,
                                                 const std::function<std::wstring(unsigned)>& text,
                                                 int& defaultArrangement);

// The rating texts while a conductor code is chosen: with code 4 the
// entries of 40 and 25 A read 38 and 23 A, otherwise the other way round;
// the item data stays. Whether a text changed.
bool RefAdjustRatingTexts(std::vector<CRefListEntry>& entries, int conductorCode);

// The index of the entry holding value; when none does, a "???" entry with
// the value is appended, its index returned and inconsistent set.
int RefSelectEntry(std::vector<CRefListEntry>& entries, int value, bool& inconsistent);
