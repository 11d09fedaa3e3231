#pragma once
// One tap-off unit of the selection: a row of the design part of
// "REF_COFF.DBF", or the frame that the configurator built. The dialogs fill
// rows; the placement reads the process-wide last choice (CTapOffState).
//
// The row keeps its six placement dimensions in its own order (sizes along
// f1, f2, f0, then offsets along f1, f2, f0, where f0 is the face that
// carries the outlet and f1, f2 the faces of the two other axes); a unit
// keeps them in another order, so copies go through CTapOffDims.

#include <array>
#include <string>

// The placement dimensions of a unit by face role: index 0 for f0, 1 for
// f1, 2 for f2.
struct CTapOffDims {
    std::array<int, 3> size{};
    std::array<int, 3> offset{};

    bool operator==(const CTapOffDims&) const = default;
};

struct CTapOffRow {
    // Indexes of m_nDims.
    enum Dim { sizeF1 = 0, sizeF2 = 1, sizeF0 = 2, offsetF1 = 3, offsetF2 = 4, offsetF0 = 5 };
    // The kind of a configured frame.
    static constexpr int kFrameKind = 9;
    // The variant that stands for any variant.
    static constexpr int kAnyVariant = 63;

    int m_nKind = 0;      // position kind 1 to 9; 6 is the spacing kind's
    int m_nVariant = 0;   // variant of the kind, or the frame code
    int m_nFunction = 0;  // "FCT"
    int m_nKindMask = 0;  // computed when the choice is confirmed
    std::wstring m_strIp;      // "IP1"
    std::wstring m_strPoles;   // "POL" or the language text it names
    std::wstring m_strRating;  // "CAL", its first "-" written "..."
    std::wstring m_strRef;     // "REF1"
    std::wstring m_strType;    // "TYP1", a "/Refs=" list or a frame configuration ("MTPF")
    std::array<int, 6> m_nDims{};

    CTapOffDims GetDims() const
    {
        CTapOffDims d;
        d.size = {m_nDims[sizeF0], m_nDims[sizeF1], m_nDims[sizeF2]};
        d.offset = {m_nDims[offsetF0], m_nDims[offsetF1], m_nDims[offsetF2]};
        return d;
    }
    void SetDims(const CTapOffDims& d)
    {
        m_nDims[sizeF0] = d.size[0];
        m_nDims[sizeF1] = d.size[1];
        m_nDims[sizeF2] = d.size[2];
        m_nDims[offsetF0] = d.offset[0];
        m_nDims[offsetF1] = d.offset[1];
        m_nDims[offsetF2] = d.offset[2];
    }

    friend bool operator==(const CTapOffRow&, const CTapOffRow&) = default;
};
