#pragma once
// A dialog as its template describes it, in dialog units: what the hosts
// build a dialog's window and controls from.

#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct CDialogTemplate;

struct CDialogItemSpec {
    std::wstring className; // "Button", "Edit", ... or a custom class
    std::wstring text;
    UINT textOrdinal = 0; // a resource id given instead of a text (icons, bitmaps)
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect; // dialog units
};

struct CDialogSpec {
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect; // dialog units
    std::wstring caption;
    std::wstring fontFace; // with DS_SETFONT
    int fontPointSize = 8;
    int fontWeight = 400;
    bool fontItalic = false;
    std::vector<CDialogItemSpec> items;
};

// The dialog described by a standard dialog template (predefined classes
// by name).
CDialogSpec MakeDialogSpec(const CDialogTemplate& dialogTemplate);
// The dialog described by a template image; nothing when the image is
// damaged.
std::optional<CDialogSpec> ParseDialogSpec(std::span<const std::uint8_t> image);
