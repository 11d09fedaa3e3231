#pragma once
// A part of a range's split table as the split engine keeps it: the part
// reference pattern (22 characters; "?" keeps the character of the
// reference underneath) and the two leg ranges in millimetres. A row is a
// fixed-length part when its minimum and maximum sums agree, else a
// made-to-measure part covering the lengths between them. Sums are taken in
// 64 bits: legs read from a catalogue file may be anything.

#include <cstdint>
#include <string>

struct CSplitLegRow {
    std::wstring m_strRef;
    std::int32_t m_nLeg1Min = -1;
    std::int32_t m_nLeg1Max = -1;
    std::int32_t m_nLeg2Min = -1;
    std::int32_t m_nLeg2Max = -1;

    std::int64_t MinLength() const { return std::int64_t{m_nLeg1Min} + m_nLeg2Min; }
    std::int64_t MaxLength() const { return std::int64_t{m_nLeg1Max} + m_nLeg2Max; }
    bool IsFixed() const { return MinLength() == MaxLength(); }
};
