/*
 * Converts the thermal property between its stored text and a mode with three numbers.
 */
#include "properties/ThermalSetting.h"

#include "platform/base/TextFormat.h"
#include "runs/TextNumber.h"

namespace qlm::props {

ThermalSetting ThermalSetting::Parse(std::wstring_view text)
{
    ThermalSetting setting;
    setting.mode = TextToInt(text);
    if (setting.mode < 0 || setting.mode > 2)
        setting.mode = 0;
    std::size_t slash = text.find(L'/');
    // Each pass cuts the text behind the next slash, so "2/10//7" gives 10, 0 and 7; without a
    // further slash the remaining values stay 0.
    for (int& value : setting.values) {
        if (slash == std::wstring_view::npos)
            break;
        text.remove_prefix(slash + 1);
        value = TextToInt(text);
        slash = text.find(L'/');
    }
    return setting;
}

std::wstring ThermalSetting::Text() const
{
    if (mode <= 0)
        return {};
    return FormatText(L"%d/%d/%d/%d", mode, values[0], values[1], values[2]);
}

} // namespace qlm::props
