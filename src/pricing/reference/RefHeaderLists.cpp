/*
 * Builds the header lists from arrays in which 0 means not offered, giving each entry a text to
 * show and a number to identify it. The conductor code influences the other two lists: through
 * RefWireMode it picks the arrangement texts, and through RefAdjustRatingTexts it changes how some
 * ratings read. RefSelectEntry searches by the number alone, so rewritten texts do not disturb the
 * selection.
 */
#include "pricing/reference/RefHeaderLists.h"

#include "pricing/reference/RefProducts.h"

#include <cwchar>

namespace {

std::wstring Amps(int rating)
{
    return std::to_wstring(rating) + L" A";
}

// The leading number of a text ("40 A" gives 40).
int LeadingNumber(const std::wstring& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace

std::vector<CRefListEntry> RefRatingEntries(const int* ratings)
{
    std::vector<CRefListEntry> entries;
    // The first 0 ends the list, so ratings placed after it are not reached; a full array of 10
    // needs no 0.
    for (int i = 0; i < 10 && ratings[i] != 0; ++i)
        entries.push_back({Amps(ratings[i]), ratings[i]});
    return entries;
}

std::vector<CRefListEntry> RefConductorEntries(const int* conductors, bool threePhase)
{
    static const wchar_t* const kTexts[5] = {L"2", L"4", L"2+2", L"4+2", L"4+4"};
    std::vector<CRefListEntry> entries;
    for (int code = 0; code < 5; ++code) {
        if (conductors[code] == 0)
            continue;
        std::wstring text = kTexts[code];
        if (threePhase && code == 1)
            text = L"3";
        else if (threePhase && code == 4)
            text = L"3+3";
        // The code is stored rather than the loop's count of entries, so it stays right when
        // earlier codes are skipped.
        entries.push_back({text, code});
    }
    return entries;
}

int RefWireMode(int kind, int specialMode, int conductorCode)
{
    if (specialMode != 2 || (kind != kRefKindJBA && kind != kRefKindJBB))
        return 0;
    return conductorCode > 1 ? 2 : 1;
}

std::vector<CRefListEntry> RefArrangementEntries(int kind, int specialMode, int conductorCode, int rating,
                                                 const int* availability,
                                                 const std::function<std::wstring(unsigned)>& text,
                                                 int& defaultArrangement)
{
    const int wire = RefWireMode(kind, specialMode, conductorCode);
    const bool jbaJbb = kind == kRefKindJBA || kind == kRefKindJBB;
    const bool jsaJsc = kind == kRefKindJSA || kind == kRefKindJSC;
    const std::wstring single = L"(" + text(32007) + L"+PE)";
    // The wire mode changes the texts of arrangements 0 to 4 only; from 5 on the text depends on
    // the kind at most.
    auto label = [&](int a) -> std::wstring {
        switch (a) {
        case 0: return wire == 0 ? text(32009) : wire == 1 ? L"1 x " + single : L"3 x (L+N+PE)";
        case 1: return wire == 0 ? text(32005) : wire == 1 ? L"2 x " + single : L"4 x (L+N+PE)";
        case 2: return wire == 0 ? text(jbaJbb ? 32006 : 32077) : wire == 1 ? L"3 x (2L+PE)" : L"6 x (2L+PE)";
        case 3: return wire == 0 ? text(32005) + L" + " + text(32006) : wire == 1 ? L"1 x (3L+PE)" : L"2 x (3L+PE)";
        case 4: return wire == 0 ? text(32007) : text(32005);
        case 5: return text(jsaJsc ? 32412 : 32008);
        case 6: return jsaJsc ? text(32413) : text(32077) + L" + " + text(32008);
        default: return text(32186);
        }
    };
    std::vector<CRefListEntry> entries;
    defaultArrangement = -1;
    int best = 0;
    for (int a = 0; a < 8; ++a) {
        if (availability[a] == 0)
            continue;
        // Exclusions come before the default is chosen, so an arrangement left out here cannot
        // become the default.
        if (kind == kRefKindJBB && wire == 0 && conductorCode == 3 && a >= 2 && a <= 4)
            continue;
        if (kind == kRefKindJNA && rating == 160 && a == 2)
            continue;
        entries.push_back({label(a), a});
        // Availability doubles as a rank. With 1, 3, 3 for arrangements 0, 1, 2 the default moves
        // from 0 to 1 and stays there, since a tie is not greater.
        if (defaultArrangement < 0 || availability[a] > best) {
            defaultArrangement = a;
            best = availability[a];
        }
    }
    return entries;
}

bool RefAdjustRatingTexts(std::vector<CRefListEntry>& entries, int conductorCode)
{
    const int large = conductorCode == 4 ? 38 : 40;
    const int small = conductorCode == 4 ? 23 : 25;
    bool changed = false;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const int shown = LeadingNumber(it->text);
        // Both spellings of a rating are recognised, so the change works in either direction: code
        // 4 turns "40 A" into "38 A", and a later code 1 turns it back. A rating such as 63
        // matches neither pair.
        const bool wrongLarge = (shown == 40 || shown == 38) && shown != large;
        const bool wrongSmall = (shown == 25 || shown == 23) && shown != small;
        if (!wrongLarge && !wrongSmall)
            continue;
        it->text = Amps(shown > 25 ? large : small);
        changed = true;
    }
    return changed;
}

int RefSelectEntry(std::vector<CRefListEntry>& entries, int value, bool& inconsistent)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].data == value)
            return static_cast<int>(i);
    // The added entry carries the value, so a second call with it finds this entry and leaves
    // inconsistent as it was. The flag is never cleared here; the caller has to start it at false.
    entries.push_back({L"???", value});
    inconsistent = true;
    return static_cast<int>(entries.size()) - 1;
}
