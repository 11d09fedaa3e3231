/*
 * Chooses a substitute font face for a requested one. Blanks are trimmed from the name first; an
 * empty name is decided by the pitch and family bits, and any other is looked up in a fixed table.
 */
#include "platform/framework/FontFaceMap.h"

#include "platform/base/TextUtil.h"
#include "platform/core/GdiConstants.h"

#include <array>
#include <utility>

namespace qlm {

namespace {

constexpr std::wstring_view kSans = L"Liberation Sans";
constexpr std::wstring_view kSerif = L"Liberation Serif";
constexpr std::wstring_view kMono = L"Liberation Mono";

// The size is part of the type: a seventeenth row does not compile until the 16 is raised.
constexpr std::array<std::pair<std::wstring_view, std::wstring_view>, 16> kFaces{{
    {L"Arial", kSans},
    {L"Helvetica", kSans},
    {L"Arial Unicode MS", kSans},
    {L"MS Sans Serif", kSans},
    {L"Microsoft Sans Serif", kSans},
    {L"MS Shell Dlg", kSans},
    {L"MS Shell Dlg 2", kSans},
    {L"System", kSans},
    {L"Tahoma", kSans},
    {L"Arial Narrow", L"Liberation Sans Narrow"},
    {L"Times New Roman", kSerif},
    {L"Times", kSerif},
    {L"MS Serif", kSerif},
    {L"Courier New", kMono},
    {L"Courier", kMono},
    {L"Fixedsys", kMono},
}};

} // namespace

std::wstring MapFontFace(std::wstring_view face, int pitchAndFamily)
{
    const std::wstring trimmed = Trim(face);
    if (trimmed.empty()) {
        // The family sits in the high four bits and the pitch in the low two. Roman is tested
        // first, so FF_ROMAN with FIXED_PITCH still gives the serif face.
        const int family = pitchAndFamily & 0xF0;
        if (family == FF_ROMAN)
            return std::wstring(kSerif);
        if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH)
            return std::wstring(kMono);
        return std::wstring(kSans);
    }
    // Whole names are compared, so "Arial Black" is not caught by the "Arial" row.
    for (const auto& [name, replacement] : kFaces) {
        if (EqualsNoCase(trimmed, name))
            return std::wstring(replacement);
    }
    return trimmed;
}

} // namespace qlm
