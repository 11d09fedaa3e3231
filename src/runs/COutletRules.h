#pragma once
// The tap-off outlets of one plug-in busway piece by its range's rules: how
// many, where along the piece (counted from the piece's start), how long and
// how deep each opening is, and the outlet kind that tap-off units match.
// Pure rules: the caller gathers the piece's facts, the drawing places the
// positions on a face.

#include <string>
#include <vector>

// Outlet kinds (bits of a tap-off unit's kind mask).
enum OutletKind {
    kOutletJSNarrow = 1,
    kOutletJSWide = 2,
    kOutletJT = 4,
    kOutletJTVariant2 = 8,
    kOutletJTVariant4 = 16, // also JHF variant 1
    kOutletJHFEnds = 32,
    kOutletOZ = 64,
    kOutletJN = 128
};

struct COutletQuery {
    std::wstring catalog;     // the run's "Catalog"
    int rating = 0;           // "Calibre" as a number
    std::wstring neutral;     // "Neutral" as written
    std::wstring step;        // "JT_ED_STEP" as written
    int variant = 0;          // the joint's straight-length variant
    int total = 0;            // the piece's length
    int side = 0;             // 0 or 1: from which end the outlets count
    int sideBit = 0;          // bit 0 of the joint mark
    int face = 0;             // the face that carries the outlets
    bool eh44 = false;        // the joint's options
    bool ed31 = false;
    bool drawing = true;      // false when only the centres are asked for
};

struct COutletLayout {
    int kind = 0;
    int width = 0;   // along the piece
    int depth = 0;   // across the face
    bool full = false; // one opening along the whole piece
    std::vector<int> positions;
};

// The outlets of the piece; no positions when the range has none there.
COutletLayout OutletRules(const COutletQuery& query);
