/*
 * Maps the page's choices to the texts stored in the element and back, without touching the
 * element itself.
 */
#include "properties/CMountingRules.h"

#include "platform/base/TextFormat.h"

std::wstring CMountingRules::MountText(int wanted, int fallback)
{
    if (wanted == fallback)
        return {};
    // With default side 2 the text names the side outright, as "INV" could not tell side 0 from
    // side 1.
    if (fallback == 2)
        return wanted != 0 ? L"L" : L"R";
    return L"INV";
}

const std::vector<CMountingRules::Choice>& CMountingRules::ShortCircuits()
{
    static const std::vector<Choice> choices = {{L"36 kA", 36}, {L"50 kA", 50}};
    return choices;
}

std::wstring CMountingRules::ShortCircuitText(int value)
{
    return value == 36 ? std::wstring() : qlm::FormatText(L"%d", value);
}

const std::vector<CMountingRules::Choice>& CMountingRules::Polarities()
{
    static const std::vector<Choice> choices = {{L"3L+N+PE", 4}, {L"3L+PE", 3}, {L"3L+PEN", 5}};
    return choices;
}

int CMountingRules::PolarityIndex(int stored)
{
    if (stored == 3)
        return 1;
    if (stored == 5)
        return 2;
    // 4 and unknown values land on the first choice, so the indexes here must follow the order of
    // Polarities().
    return 0;
}
