/*
 * Converts a toolbar image to a CToolBarTemplate and back, with the fixed header first and then
 * one word per button.
 */
#include "platform/resources/CToolBarTemplate.h"

#include "platform/resources/CImageReader.h"
#include "platform/resources/CImageWriter.h"

#include <algorithm>

std::optional<CToolBarTemplate> CToolBarTemplate::Parse(std::span<const std::uint8_t> image)
{
    CImageReader in(image);
    CToolBarTemplate bar;
    std::uint16_t version = 0;
    std::uint16_t count = 0;
    // The button count is checked against the bytes left, so the reads in the loop below cannot
    // fail and their results need no test: 3 buttons need 6 bytes.
    if (!in.ReadWord(version) || version != 1 || !in.ReadWord(bar.width) || !in.ReadWord(bar.height) ||
        !in.ReadWord(count) || in.Remaining() / 2 < count)
        return std::nullopt;
    bar.buttons.resize(count);
    for (auto& id : bar.buttons)
        in.ReadWord(id);
    return bar;
}

std::vector<std::uint8_t> CToolBarTemplate::Build() const
{
    CImageWriter out;
    // One capped count serves both the header word and the loop.
    std::size_t count = std::min<std::size_t>(buttons.size(), 0xFFFF);
    out.WriteWord(1);
    out.WriteWord(width);
    out.WriteWord(height);
    out.WriteWord(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        out.WriteWord(buttons[i]);
    return out.Take();
}
