#pragma once
// An accelerator table: entries of 8 bytes (flags, key, command id and a
// padding word, 16 bits each); the last entry's flags carry ACCEL_LAST.
// With FVIRTKEY the key is a virtual-key code, else a character code.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CAccelerator {
    std::uint16_t flags = 0; // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    std::uint16_t key = 0;
    std::uint16_t id = 0;

    friend bool operator==(const CAccelerator&, const CAccelerator&) = default;
};

struct CAcceleratorTable {
    std::vector<CAccelerator> entries;

    // Nothing when the image ends before an entry marked last.
    static std::optional<CAcceleratorTable> Parse(std::span<const std::uint8_t> image);
    std::vector<std::uint8_t> Build() const;

    friend bool operator==(const CAcceleratorTable&, const CAcceleratorTable&) = default;
};
