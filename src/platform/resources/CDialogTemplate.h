#pragma once
// A standard dialog template (not the extended form): the dialog's header,
// caption and font, and its controls with their ids, classes, texts,
// positions and sizes in dialog units, and styles.
//
// Layout: style, extended style (32 bits each), item count, x, y, cx, cy
// (16 bits each); menu, class (each 0, 0xFFFF and an ordinal, or a text);
// caption; with DS_SETFONT the point size and the face name. Then each item
// on a 4-byte boundary: style, extended style, x, y, cx, cy, id; class
// (0xFFFF and an ordinal, or a text); text (0xFFFF and an ordinal, or a
// text); a 16-bit count of creation data and that many bytes.

#include "platform/resources/CNameOrOrdinal.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CDialogItemTemplate {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::uint16_t id = 0;
    CNameOrOrdinal windowClass; // CLASS_BUTTON .. CLASS_COMBOBOX, or a class name
    CNameOrOrdinal text;        // the control's text, or an ordinal (an icon's resource)
    std::vector<std::uint8_t> creationData;

    // The predefined class ordinal, 0 for a class given by name.
    std::uint16_t ClassOrdinal() const { return windowClass.IsOrdinal() ? windowClass.Ordinal() : 0; }

    friend bool operator==(const CDialogItemTemplate&, const CDialogItemTemplate&) = default;
};

struct CDialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    CNameOrOrdinal menu;        // none, or the dialog's menu resource
    CNameOrOrdinal windowClass; // none, or a private window class
    std::wstring caption;
    std::uint16_t pointSize = 0; // with DS_SETFONT only
    std::wstring faceName;       // with DS_SETFONT only
    std::vector<CDialogItemTemplate> items;

    bool HasFont() const;
    CDialogItemTemplate* FindItem(std::uint16_t id);
    const CDialogItemTemplate* FindItem(std::uint16_t id) const;

    // Nothing when the image is too short or not a standard template. Bytes
    // after the last item are ignored.
    static std::optional<CDialogTemplate> Parse(std::span<const std::uint8_t> image);
    std::vector<std::uint8_t> Build() const;

    friend bool operator==(const CDialogTemplate&, const CDialogTemplate&) = default;
};
