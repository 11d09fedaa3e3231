/*
 * Builds both texts from CPhaseOrder's base texts, in steps that depend on the conductor count and
 * on whether the range names the earth.
 */
#include "properties/CPhaseRules.h"

#include "runs/CPhaseOrder.h"
#include "runs/TextNumber.h"

#include <algorithm>

std::array<std::wstring, 2> CPhaseRules::ListTexts(const CRangeElementPageTraits& traits, std::wstring_view neutral)
{
    const int conductors = qlm::TextToInt(neutral);
    std::array<std::wstring, 2> texts;
    for (int order = 0; order < 2; ++order) {
        std::wstring text(CPhaseOrder::Text(order));
        // The steps add up: on a range that names the earth, 5 conductors put "PE N" before the
        // base text, while 3 leave it bare.
        if (conductors != 3)
            text = L"N" + text;
        if (traits.phaseNamesEarth && conductors == 5)
            text = L"PE " + text;
        // Compares the text and not the number: exactly "4" keeps its N, while another text that
        // reads as 4 gets the digit instead.
        if (traits.phaseNamesEarth && conductors == 4 && neutral != L"4")
            std::replace(text.begin(), text.end(), L'N', L'4');
        texts[static_cast<std::size_t>(order)] = text;
    }
    return texts;
}
