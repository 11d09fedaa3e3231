#pragma once
// The breaker families of the switchboards that feed a JT run through a feed
// unit with a breaker: the one table the breaker references, the feed-unit
// page and the switchboard packages read. A breaker text is the family's
// two-letter code, the breaker size on two digits and the fixed suffix
// ("QA16N3"); a text typed on the feed unit may end in "_D" or "_F" instead
// ("QB16_D"). The codes are this catalogue's own.

#include "runs/TextNumber.h"
#include "platform/base/TextFormat.h"

#include <array>
#include <string>
#include <string_view>

struct CJTBreakerFamily {
    std::wstring_view m_code;
    std::wstring_view m_label;
};

// First, second and third family; a derived breaker reference uses the
// first.
inline constexpr std::array<CJTBreakerFamily, 3> kJTBreakerFamilies{{
    {L"QA", L"Moulded-case breakers QA"},
    {L"QB", L"Air breakers QB"},
    {L"QC", L"Compact breakers QC"},
}};

// The sizes a feed unit's "DISJ" property chooses by number: "1" the first.
inline constexpr std::array<int, 7> kJTBreakerSizes{10, 12, 16, 20, 25, 32, 40};

inline constexpr std::wstring_view kJTBreakerSuffix = L"N3";

// The family (1 to 3) whose code begins the breaker text; 0 for none.
inline int JTBreakerFamilyOf(std::wstring_view text)
{
    for (std::size_t i = 0; i < kJTBreakerFamilies.size(); ++i)
        if (text.substr(0, 2) == kJTBreakerFamilies[i].m_code)
            return static_cast<int>(i) + 1;
    return 0;
}

// The breaker size: the number after the two family letters (0 when none).
inline int JTBreakerSize(std::wstring_view text)
{
    return text.size() > 2 ? qlm::TextToInt(text.substr(2)) : 0;
}

// The breaker text of a family (1 to 3) and size.
inline std::wstring JTBreakerText(int family, int size)
{
    const std::size_t i = family >= 1 && family <= 3 ? static_cast<std::size_t>(family - 1) : 0;
    return std::wstring(kJTBreakerFamilies[i].m_code) + qlm::FormatText(L"%02d", size) +
           std::wstring(kJTBreakerSuffix);
}
