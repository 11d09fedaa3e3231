#pragma once
// One tap-off unit as the tap-off selection offers it and as the last
// tap-off choice keeps it: a record of "REF_COFF.DBF" read for the range of
// a run, or a configured frame (kind 9) composed in the frame configurator.

#include <array>
#include <string>

struct CTapOffRow {
    // The configured frame's kind.
    static constexpr int kKindFrame = 9;
    // A variant that offers the unit under every variant of its kind.
    static constexpr int kAnyVariant = 63;

    int m_nKind = 0;     // 1 to 9
    int m_nVariant = 0;  // kAnyVariant for any; the frame code of a configured frame
    int m_nFunction = 0; // "FCT"
    int m_nKindMask = 0; // 0 in the table's rows; set when the unit is chosen
    std::wstring m_strIP;
    std::wstring m_strPoles;
    std::wstring m_strRating;
    std::wstring m_strRef;
    // The type text, a reference list ("/Refs=...") or, for a configured
    // frame, its configuration.
    std::wstring m_strType;
    // Placement in millimetres: sizes along f1, f2, f0, then offsets along
    // f1, f2, f0.
    std::array<int, 6> m_dims{};

    friend bool operator==(const CTapOffRow&, const CTapOffRow&) = default;
};
