#pragma once
// A standard menu template: a 4-byte header (version 0, offset 0), then the
// items. Each item has a 16-bit option word; a popup (MF_POPUP) is followed
// by its text and then its own items, any other item by a 16-bit command id
// and its text. MF_END marks the last item of each level. A separator is an
// item with option 0, id 0 and an empty text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CMenuItemTemplate {
    std::uint16_t flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, breaks, MF_HELP; never MF_POPUP or MF_END
    std::uint16_t id = 0;    // the command; 0 for popups and separators
    std::wstring text;
    bool popup = false;
    std::vector<CMenuItemTemplate> items; // a popup's items

    bool IsSeparator() const { return !popup && id == 0 && text.empty(); }

    friend bool operator==(const CMenuItemTemplate&, const CMenuItemTemplate&) = default;
};

struct CMenuTemplate {
    std::vector<CMenuItemTemplate> items; // the menu bar

    // The first command item with this id, depth first; nothing when none.
    const CMenuItemTemplate* FindCommand(std::uint16_t id) const;

    // Nothing when the image is too short or its items nest deeper than 32
    // levels. Bytes after the last item are ignored.
    static std::optional<CMenuTemplate> Parse(std::span<const std::uint8_t> image);
    // An empty popup cannot be written in this layout: it is written with one
    // separator.
    std::vector<std::uint8_t> Build() const;

    friend bool operator==(const CMenuTemplate&, const CMenuTemplate&) = default;
};
