#pragma once
// What the calculation asks of a busway range: the clearances and zones
// around joints and kits, how straights are split, how supports are
// counted, what a reset and a move between sister variants restore, and
// which outlet pattern its straights carry. One row per family, with the few
// values that belong to a single catalogue code; an unknown code of known
// letters takes its family's row, any other code the defaults. The lookup
// is cheap but not free: callers read it once per pass, not per element.

#include "ranges/CSmallNumberSet.h"
#include "ranges/RangeFamily.h"

#include <optional>
#include <span>
#include <string_view>

struct CRangeCalcTraits {
    using Subtypes = CSmallNumberSet;

    // Which first elbows of a strict chain that does not fit make the
    // calculation try the chain again with that elbow made to measure.
    enum class ElbowRedo {
        kNone,        // none: the rest is booked as linear length at once
        kLetterL,     // references with 'L' at index 5 and no 'A' at index 8
        kLetterLOrF,  // references with 'L' or 'F' at index 5 and no 'A' at index 8
        kMarkedDLC40, // references with "DLC40" at index 5, the elbow marked made to measure
    };

    // The rules that place the tap-off outlets along a plug-in straight.
    enum class OutletPattern {
        kNone,           // the straights have no outlets
        kRatedPitch,     // narrow or wide openings by rating, at a 500 or 1000 mm pitch
        kFullLength,     // one opening along a whole variant-4 straight
        kEdgeStepped,    // openings of the own side, shifted by the edge step option
        kFixedPositions, // fixed openings on variant 1, both ends reported on variant 0
        kOneSide,        // small openings on the second side only
    };

    // --- Clearances by rating ---
    int largerAboveRating = 0;   // ratings above this take the larger kit clearance and joint zone (0: none)
    int kitClearance = 32;       // mm a cut keeps from a kit, marking the kit when nearer
    int kitClearanceLarger = 32; // the same at ratings above largerAboveRating
    int jointZone = 0;           // mm of run around a joint where tap-off units may not stand
    int jointZoneLarger = 0;     // the same at ratings above largerAboveRating

    // --- Straights ---
    bool shortStraightsLeaveVariant3 = false; // a variant-3 straight below its rating's limit is made in variant 1
    bool chainMarkPicksLegList4 = false;      // a variant-0 chain whose last element is marked takes leg list 4
    ElbowRedo elbowRedo = ElbowRedo::kNone;   // the elbows a strict chain that does not fit retries made to measure

    // --- Supports ---
    bool turnedFlatCarriesNoSupport = false; // turned horizontal elements add no length to the support count
    bool verticalCarriesNoSupport = false;   // vertical elements add no length to the support count
    std::wstring_view doubledSupportsRating; // the rating (as written) at which every support counts twice; empty: none

    // --- Reset ---
    bool resetRestoresHousing = false;      // a reset gives the start element the run's housing size again
    std::optional<int> resetKeptStraights;  // when set, a reset gives the path the default straight but for this mask
    bool variant4IsCalculated = false;      // straight variant 4 is a calculated variant 1, which a reset restores

    // --- A move between sister variants (e.g. from A to C) ---
    Subtypes variantResetStarts;   // start subtypes the move sends back to their generic form
    Subtypes variantResetSpecials; // special subtypes the move sends back to their generic form
    bool keepsIndexGroups = false; // the move keeps the run's index groups ("INDEXGRP")
    bool clearsStartSpacings = false; // the move clears the start element's spacings and bars
    bool clearsElbowSizes = false;    // the move clears the elbows' lengths and angles
    std::span<const wchar_t* const> refusedAccessories; // tap-off accessories the variant cannot carry, dropped
    std::wstring_view mergedNeutral;  // the neutral a taken-over "6" or "8" becomes; empty: kept as is
    bool clearsFirstExclusions = false; // the move clears the excluded standard lengths "L1" and "L2"
    int unofferedRating = 0;            // a rating of the tables the move never picks as the nearest (0: none)
    std::optional<int> takeOverKeptStraights; // when set, the move gives the path the default straight but this mask

    // --- Outlets ---
    OutletPattern outlets = OutletPattern::kNone; // how the outlets of the plug-in straights are laid out
    int narrowOutletsUpToRating = 0;     // ratings up to this take the narrow outlets (rated pitch)
    bool fullOpeningStraights = false;   // variant-4 straights with a full opening, variant 3 from 800 mm (rated pitch)
    bool neutral3SwapsOutletPitch = false; // neutral "3" swaps the pitch of 3 and 5 m variant 1 and 2 (rated pitch)

    // The tap-off accessories that only the A variant of the JS range carries.
    static constexpr const wchar_t* kJsaOnlyAccessories[] = {L"JSKA1", L"JSKA2"};

    // The clearance a cut keeps from a kit on a run of this rating.
    constexpr int KitClearance(int rating) const
    {
        return largerAboveRating != 0 && rating > largerAboveRating ? kitClearanceLarger : kitClearance;
    }
    // The length of a joint's zone along a run of this rating.
    constexpr int JointZone(int rating) const
    {
        return largerAboveRating != 0 && rating > largerAboveRating ? jointZoneLarger : jointZone;
    }
};

constexpr CRangeCalcTraits CalcTraitsOf(std::wstring_view code)
{
    using Redo = CRangeCalcTraits::ElbowRedo;
    using Outlets = CRangeCalcTraits::OutletPattern;
    CRangeCalcTraits traits;
    const RangeFamily family = FamilyOf(code);
    switch (family) {
    case RangeFamily::kJT:
        traits.kitClearance = traits.kitClearanceLarger = 360;
        traits.jointZone = traits.jointZoneLarger = 400;
        traits.elbowRedo = Redo::kLetterL;
        traits.turnedFlatCarriesNoSupport = true;
        traits.keepsIndexGroups = true;
        traits.outlets = Outlets::kEdgeStepped;
        if (code == range_code::kJTA)
            traits.doubledSupportsRating = L"50";
        if (code == range_code::kJTC) {
            traits.doubledSupportsRating = L"63";
            traits.variantResetStarts = {8, 9, 10};
            traits.variantResetSpecials = {11, 12};
            traits.mergedNeutral = L"7";
        }
        break;
    case RangeFamily::kJR:
        traits.kitClearance = traits.kitClearanceLarger = 300;
        traits.jointZone = traits.jointZoneLarger = 300;
        traits.chainMarkPicksLegList4 = true;
        traits.elbowRedo = Redo::kLetterLOrF;
        traits.resetRestoresHousing = true;
        traits.keepsIndexGroups = true;
        traits.clearsStartSpacings = true;
        break;
    case RangeFamily::kJS:
    case RangeFamily::kJsOld: {
        const bool current = family == RangeFamily::kJS;
        traits.largerAboveRating = current ? 40 : 25;
        traits.kitClearance = 180;
        traits.kitClearanceLarger = 275;
        traits.jointZone = 174;
        traits.jointZoneLarger = 276;
        traits.shortStraightsLeaveVariant3 = current;
        traits.elbowRedo = current ? Redo::kMarkedDLC40 : Redo::kNone;
        traits.verticalCarriesNoSupport = current;
        traits.variant4IsCalculated = current;
        // The outlets tell the A and C variants, in capitals, from the
        // older straights by the third letter.
        const wchar_t third = code.size() > 2 ? code[2] : L'\0';
        const bool capitalVariant = third == L'A' || third == L'C';
        traits.outlets = Outlets::kRatedPitch;
        traits.narrowOutletsUpToRating = capitalVariant ? 40 : 25;
        traits.fullOpeningStraights = capitalVariant;
        traits.neutral3SwapsOutletPitch = third != L'C';
        if (code == range_code::kJSC) {
            traits.variantResetStarts = {5, 7, 8};
            traits.clearsElbowSizes = true;
            traits.refusedAccessories = CRangeCalcTraits::kJsaOnlyAccessories;
        }
        traits.clearsFirstExclusions = code == range_code::kJSC || code == range_code::kJsc;
        break;
    }
    case RangeFamily::kJN:
        traits.jointZone = traits.jointZoneLarger = 200;
        traits.resetKeptStraights = (1 << 1) | (1 << 2) | (1 << 4);
        traits.outlets = Outlets::kOneSide;
        if (code == range_code::kJNT) {
            traits.unofferedRating = 16;
            traits.takeOverKeptStraights = (1 << 1) | (1 << 2);
        }
        break;
    case RangeFamily::kJH:
        traits.kitClearance = traits.kitClearanceLarger = 600;
        traits.jointZone = traits.jointZoneLarger = 640;
        if (code == range_code::kJHF)
            traits.outlets = Outlets::kFixedPositions;
        break;
    case RangeFamily::kJV:
        traits.kitClearance = traits.kitClearanceLarger = 280;
        break;
    case RangeFamily::kOZ:
        traits.jointZone = traits.jointZoneLarger = 398;
        traits.outlets = Outlets::kFullLength;
        // The copper range makes its straights in one variant only: one
        // drawn in another takes the run's default.
        if (code == range_code::kOZC)
            traits.resetKeptStraights = 1 << 4;
        break;
    case RangeFamily::kOther:
        // An unknown code keeps its index groups by its second letter, as
        // the JT and JR codes do.
        traits.keepsIndexGroups = code.size() > 1 && (code[1] == L'T' || code[1] == L'R');
        break;
    }
    return traits;
}

// Whether the two catalogue codes are the two variants of one range: A and
// C (A and T for JN), or the older a and c.
constexpr bool AreSisterVariants(std::wstring_view fresh, std::wstring_view old)
{
    if (fresh.size() != 3 || old.size() != 3)
        return false;
    wchar_t other = L'\0';
    switch (fresh[2]) {
    case L'A': other = fresh[1] == L'N' ? L'T' : L'C'; break;
    case L'C':
    case L'T': other = L'A'; break;
    case L'a': other = L'c'; break;
    case L'c': other = L'a'; break;
    default: return false;
    }
    return fresh.substr(0, 2) == old.substr(0, 2) && other == old[2];
}
