#pragma once
// Small reads the JT split engine's files share: element properties as texts
// and numbers, the fields of an element's code, the feed units that can be
// ordered with an elbow, and "/"-separated number lists. None reads past the
// end of a text.

#include "document/Ports.h"
#include "ranges/ReferenceText.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CSplitRow.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace jt {

// The split row of a reference, read in place; an empty row when none
// matches.
inline const CSplitRow& SplitRow(const CRun& run, std::wstring_view reference)
{
    static const CSplitRow none;
    const CSplitRow* row = run.LookUpSplitRow(reference);
    return row ? *row : none;
}

// The property of an element or run; empty when missing.
template <class Owner>
std::wstring PropText(const Owner& owner, std::wstring_view name)
{
    const std::wstring* value = owner.GetProp(name);
    return value ? *value : std::wstring();
}

// The property as a whole number: 0 when missing or not a number.
inline int PropInt(const CDev& element, std::wstring_view name)
{
    const std::wstring* value = element.GetProp(name);
    return value ? qlm::TextToInt(*value) : 0;
}

using qlm::ref::IsCode;

// The feed side (code bits 20-23), the upstream kind (24-25) and the
// breaker side (26-27).
inline int FeedSide(const CDev& element) { return static_cast<int>((element.m_nCode >> 20) & 0xFu); }
inline int UpstreamKind(const CDev& element) { return static_cast<int>((element.m_nCode >> 24) & 0x3u); }
inline int BreakerSide(const CDev& element) { return static_cast<int>((element.m_nCode >> 26) & 0x3u); }

// Start elements of subtypes 2, 3, 5, 7 and 20: the feed units an elbow
// may be ordered with.
inline bool IsElbowFeed(const CDev* element)
{
    if (!element || element->m_nType != CDev::typeStart)
        return false;
    const int s = element->GetSubtype();
    return s == 2 || s == 3 || s == 5 || s == 7 || s == 20;
}

inline CDev* At(const CDev* element, int port)
{
    if (!element || port < 0 || port >= CDev::kPorts)
        return nullptr;
    return element->m_pNeighbour[static_cast<std::size_t>(port)];
}

// The neighbour at the port opposite the element's direction port.
inline CDev* Behind(const CDev& element) { return At(&element, OppositePort(element.m_nEntryPort)); }
// The neighbour at the element's direction port.
inline CDev* Ahead(const CDev& element) { return At(&element, element.m_nEntryPort); }

// Up to `count` whole numbers separated by "/" (missing ones 0).
inline std::vector<int> Numbers(std::wstring_view text, std::size_t count)
{
    std::vector<int> numbers(count, 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at <= text.size(); ++i) {
        const std::size_t slash = text.find(L'/', at);
        const std::wstring_view part =
            text.substr(at, slash == std::wstring_view::npos ? std::wstring_view::npos : slash - at);
        numbers[i] = qlm::TextToInt(part);
        if (slash == std::wstring_view::npos)
            break;
        at = slash + 1;
    }
    return numbers;
}

// The reference's first 22 characters (blank-padded): its split-table key.
inline std::wstring Key(const std::wstring& reference)
{
    std::wstring key = reference.substr(0, std::min(reference.size(), qlm::ref::kLength));
    key.resize(qlm::ref::kLength, L' ');
    return key;
}

} // namespace jt
