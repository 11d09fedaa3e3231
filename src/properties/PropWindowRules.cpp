/*
 * Computes a window edge, a pin hit and a run's header line from plain values. For the header
 * line, the run's properties give the codes, the range tables turn them into labels and the
 * range's page traits fill one gap. A property the run lacks counts as empty text.
 */
#include "properties/PropWindowRules.h"

#include "platform/base/TextUtil.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CRangeTables.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

namespace qlm::props {

// The test also keeps an extent of 0 away from the modulo, which is undefined for it.
int PlaceOnScreen(int value, int extent) { return extent > 0 ? value % extent : value; }

bool HitsPin(int x, int y) { return x >= 5 && x <= 26 && y >= 3 && y <= 23; }

std::wstring ShownRatingLabel(const std::wstring& label)
{
    // "JT32/3200 A" gives "3200 A"; a label that ends in the slash gives an empty text.
    const std::size_t slash = label.find(L'/');
    return slash == std::wstring::npos ? label : label.substr(slash + 1);
}

namespace {

// The label of the last entry whose code is the value; null when none.
const std::wstring* FindLabel(const std::vector<std::pair<std::wstring, std::wstring>>& list,
                              const std::wstring& value)
{
    // Searching from the back lets the last of several equal codes win.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->first == value)
            return &it->second;
    return nullptr;
}

std::wstring PropOf(const CRun& run, std::wstring_view name)
{
    const std::wstring* value = run.GetProp(name);
    return value ? *value : std::wstring();
}

} // namespace

std::wstring RunHeaderLine(const CRun& run)
{
    std::wstring catalog = qlm::ToUpper(PropOf(run, L"Catalog"));
    const auto traits = RunPageTraitsOf(catalog);
    std::wstring line = catalog;
    const CRangeTables* tables = run.GetRangeTables();
    if (tables && tables->m_bHasRatings) {
        const std::wstring calibre = PropOf(run, L"Calibre");
        const std::wstring* label = FindLabel(tables->m_arrRatings, calibre);
        line += L" - " + (label ? ShownRatingLabel(*label) : calibre);
    }
    if (tables && tables->m_bHasNeutrals) {
        const std::wstring neutral = PropOf(run, L"Neutral");
        const std::wstring* label = FindLabel(tables->m_arrNeutrals, neutral);
        std::wstring part = label ? *label : neutral;
        // A neutral code of 6 that the list lacks takes the range's own label, when there is one,
        // instead of a bare 6.
        if (!label && TextToInt(neutral) == 6 && !traits.neutralSixLabel.empty())
            part = traits.neutralSixLabel;
        line += L" - " + part;
    }
    return line;
}

} // namespace qlm::props
