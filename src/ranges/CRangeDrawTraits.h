#pragma once
// What the design view's painting and labels ask about a range: how its
// section label draws the housing, how its bar boxes are detailed, which
// boxes of its special variant carry stripes, the markings and frames its
// elements show, where label anchors move, and which fixes the calculation
// remarks dialog may offer. One row per family, with the few values that
// belong to a single catalogue code written inside the row; a new range adds
// its row here.
//
// The lookup is a constexpr switch with no allocation: painters look it up
// once per box or element, never per face point.

#include "ranges/RangeFamily.h"

#include <string_view>

// How the section label draws the inside of a housing.
enum class SectionDrawing {
    kSlottedColumns,   // lips, a slot per conductor over the slot span, and a second housing below a tall one
    kConductorColumns, // an upright bar per conductor across the width, in two rows in a tall housing
    kFourLayers,       // four flat bars over the whole width, one above the other
    kFiveLayers,       // lips and five flat bars one above the other, the second left out for neutral 3
    kPitchedColumns,   // lips and an upright bar per conductor, 20 apart, centred
    kFlangedColumns,   // flanges beyond both sides and four upright bars in the middle
};

// How the bar boxes (slots 10 and up) of an element are detailed.
enum class BarDetail {
    kPlain,      // drawn as plain boxes, without bars
    kSingleBars, // a bar per conductor placed by the element's arrangement; a casing only for subtype 6,
                 // outside which the earth boxes (14, 15) stay plain
    kSplitBars,  // every element's bars stand in a casing placed by its subtype; wide bars split in two
};

// Which elements with a connection box (slot 7) move a label anchored on it
// back by the box's smallest side.
enum class OutletOffset {
    kNone,
    kElbows,            // elbows only
    kElbowsAndBranches, // elbows, two-way branches and five-way branches of connection kind 3
};

// Which boxes of the special variant (see specialRating) carry grey stripes.
enum class SpecialStripes {
    kNone,
    kWholeElement,   // port boxes, straight bodies, joints, specials, feed boxes and kit bars
    kSubtype7Starts, // the body and later boxes of start elements of subtype 7
};

struct CRangeDrawTraits {
    // The section label's drawing of the housing's inside.
    SectionDrawing sectionDrawing = SectionDrawing::kSlottedColumns;
    // The width of the lips at the housing's open side in the section label (drawings with lips).
    double sectionLip = 15;
    // The span the conductor slots spread over in the section label (slotted drawing).
    double sectionSlotSpan = 60;
    // The section label's drawing scale against the range's largest housing.
    double sectionScale = 1.0;
    // Housings this wide and wider hold two bar rows: the busbar label gives both halves and the gap; 0: never.
    int splitHousingWidth = 0;
    // The gap between the two bar rows of a split housing.
    int splitHousingGap = 0;
    // A "Neutral" value the range's table may not label, shown as unlistedNeutralLabel; 0: none.
    int unlistedNeutral = 0;
    std::wstring_view unlistedNeutralLabel;
    // How bar boxes are detailed.
    BarDetail barDetail = BarDetail::kPlain;
    // "Neutral" counts the bars: 4 written otherwise than "4" is labelled "4" instead of N, and 5 adds the
    // earth bar ("P", written PE) to the phase-order text.
    bool neutralCountsBars = false;
    // The rating whose runs are the special variant, drawn with grey stripes; 0: the range has none.
    int specialRating = 0;
    // Which boxes of the special variant carry the stripes.
    SpecialStripes specialStripes = SpecialStripes::kNone;
    // The special variant's casings put their bars on connection side 1.
    bool specialCasingTurned = false;
    // A cover (box 9) is outlined whole: its edges are not cut back at the body's outline on the open side
    // and its fixing edge is not hidden behind a drawn fixing side.
    bool coverOutlineWhole = false;
    // A start element's cover shows the line of its inset (cover kinds 25 and 26).
    bool startCoverLine = false;
    // The neutral-side arrow ends in a yellow plate instead of the phase-order text.
    bool neutralPlate = false;
    // The neutral-side arrow is also drawn at joints and two-way branch outlets of a calculated run.
    bool neutralArrowOnJoints = false;
    // A start element carries the flag at its connection boxes (slots 0 to 5).
    bool flagAtStartEnds = false;
    // The flag stands on a pole, without the neutral pictogram beside it.
    bool flagOnPole = false;
    // Start elements of subtype 9 are feed units: the outlet box (slot 7) carries the flag and a label's
    // point 9 on it is the feed point.
    bool feedUnitOutlet = false;
    // Start elements of subtype 10 show the cable-entry frame on their outlet box (slot 7).
    bool cableEntryFrame = false;
    // Which elements move a label on their connection box by the box's smallest side.
    OutletOffset outletOffset = OutletOffset::kNone;
    // Start elements of subtype 4 carry a note with their equipment box's dimensions.
    bool equipmentNote = false;
    // The calculation remarks dialog may lengthen or shorten a straight to clear a remark.
    bool fixesStraightLengths = false;

    // Whether runs of this rating are the range's special variant.
    constexpr bool IsSpecialRating(int rating) const { return specialRating != 0 && rating == specialRating; }
};

// The drawing traits of a catalogue code (unknown codes: those of their
// family's letters, or the plain defaults).
constexpr CRangeDrawTraits DrawTraitsOf(std::wstring_view code)
{
    CRangeDrawTraits traits;
    switch (FamilyOf(code)) {
    case RangeFamily::kJT:
        traits.barDetail = BarDetail::kSingleBars;
        traits.specialRating = code == range_code::kJTA ? 50 : code == range_code::kJTC ? 63 : 0;
        traits.specialStripes = SpecialStripes::kWholeElement;
        traits.specialCasingTurned = true;
        traits.feedUnitOutlet = code == range_code::kJTA;
        traits.cableEntryFrame = code == range_code::kJTA;
        traits.outletOffset = OutletOffset::kElbowsAndBranches;
        traits.equipmentNote = true;
        break;
    case RangeFamily::kJR:
        traits.sectionDrawing = SectionDrawing::kConductorColumns;
        traits.splitHousingWidth = 251;
        traits.splitHousingGap = 86;
        traits.barDetail = BarDetail::kSplitBars;
        traits.neutralCountsBars = true;
        traits.specialRating = code == range_code::kJRA ? 50 : code == range_code::kJRC ? 63 : 0;
        traits.specialStripes = SpecialStripes::kSubtype7Starts;
        traits.coverOutlineWhole = true;
        traits.startCoverLine = true;
        traits.outletOffset = OutletOffset::kElbows;
        break;
    case RangeFamily::kJS:
        traits.sectionDrawing = SectionDrawing::kFiveLayers;
        traits.sectionLip = 20;
        break;
    case RangeFamily::kJN:
        traits.sectionDrawing = SectionDrawing::kFourLayers;
        traits.fixesStraightLengths = code == range_code::kJNA || code == range_code::kJNT;
        break;
    case RangeFamily::kJH: {
        traits.sectionDrawing = SectionDrawing::kFlangedColumns;
        const bool feedPlate = code == range_code::kJHF;
        traits.neutralPlate = feedPlate;
        traits.neutralArrowOnJoints = feedPlate;
        traits.flagAtStartEnds = feedPlate;
        traits.flagOnPole = feedPlate;
        break;
    }
    case RangeFamily::kJV:
        traits.sectionLip = 8;
        traits.sectionSlotSpan = 20;
        traits.unlistedNeutral = 6;
        traits.unlistedNeutralLabel = L"3L+2N+PE / 3L+N+PE+PEI";
        break;
    case RangeFamily::kOZ:
        traits.sectionDrawing = SectionDrawing::kPitchedColumns;
        traits.sectionLip = 7;
        traits.sectionScale = 0.8;
        traits.fixesStraightLengths = code == range_code::kOZC;
        break;
    case RangeFamily::kJsOld:
    case RangeFamily::kOther:
        break;
    }
    return traits;
}
