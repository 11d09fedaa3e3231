#pragma once
// A toolbar resource: version 1, the button width and height in pixels, the
// button count and the command id of each button (0 a separator), all 16
// bits. The buttons' pictures are the bitmap of the same id, one button
// after the other from left to right, separators having none.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CToolBarTemplate {
    std::uint16_t width = 16;
    std::uint16_t height = 15;
    std::vector<std::uint16_t> buttons;

    // Nothing when the image is too short or its version is not 1.
    static std::optional<CToolBarTemplate> Parse(std::span<const std::uint8_t> image);
    std::vector<std::uint8_t> Build() const;

    friend bool operator==(const CToolBarTemplate&, const CToolBarTemplate&) = default;
};
