#pragma once
// Small element operations the split engine's files share.

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "runs/CDev.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace split {

// The neighbour at a port; null for a port outside 0..5.
inline CDev* Neighbour(const CDev* element, int port)
{
    if (!element || port < 0 || port >= CDev::kPorts)
        return nullptr;
    return element->m_pNeighbour[static_cast<std::size_t>(port)];
}

// The application's "UnKnown" element colour: what a calculation failed to
// make.
inline std::uint32_t UnknownColour()
{
    const CDesignApp* app = CDesignApp::Get();
    return app ? app->GetElementColor(10) : 0;
}

inline void SetBoxStyle(CDev& element, int slot, std::uint32_t style)
{
    if (slot < 0 || slot >= CDev::kBoxSlots)
        return;
    if (CBox* box = element.m_pBox[static_cast<std::size_t>(slot)].get())
        box->m_nStyle = style;
}

inline bool BoxHasStyle(const CDev& element, int slot, std::uint32_t style)
{
    if (slot < 0 || slot >= CDev::kBoxSlots)
        return false;
    const CBox* box = element.m_pBox[static_cast<std::size_t>(slot)].get();
    return box && box->m_nStyle == style;
}

// The variant (code bits 8-11); the base code stays unchanged.
inline void SetVariant(CDev& element, int variant)
{
    element.m_nCode = (element.m_nCode & ~CDev::kVariantBits) |
                      ((static_cast<std::uint32_t>(variant) << 8) & CDev::kVariantBits);
}

// The element and then each element toward its parent while that is a kit
// of subtype 0 take the variant.
inline void SetVariantWithKits(CDev& element, int variant)
{
    SetVariant(element, variant);
    std::size_t left = element.GetWalkBound();
    for (CDev* parent = element.GetParent(); parent && parent != &element && left-- > 0; parent = parent->GetParent()) {
        if (parent->m_nType != CDev::typeKit || parent->GetSubtype() != 0)
            break;
        SetVariant(*parent, variant);
    }
}

inline int Clamp32(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Lays a part-reference pattern over a reference: each pattern character
// other than "?" replaces the one at its position, within the 22 characters
// of a reference.
inline void OverlayPattern(std::wstring& reference, const std::wstring& pattern)
{
    constexpr std::size_t kRefLength = 22;
    const std::size_t end = std::min(pattern.size(), std::max(reference.size(), kRefLength));
    if (reference.size() < end)
        reference.resize(end, L' ');
    for (std::size_t i = 0; i < end; ++i)
        if (pattern[i] != L'?')
            reference[i] = pattern[i];
}

inline bool CharAt(const std::wstring& text, std::size_t index, wchar_t c)
{
    return index < text.size() && text[index] == c;
}

} // namespace split
