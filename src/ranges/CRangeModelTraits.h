#pragma once
// What the elements, the runs' geometry, loading and the document ask about
// a busway range, as named traits: the one place that tells the ranges apart
// for them. A range added to the catalogue gets a row in ModelTraitsOf; code
// elsewhere asks the traits what differs, never which range a run is.
//
// The lookup is constexpr and cheap, but callers that work per element ask
// it once per function and keep the answer.

#include "ranges/RangeFamily.h"

#include <array>
#include <string_view>

struct CRangeModelTraits {
    // --- Editing the run's path ---
    // Start elements keep their joint marks when the run's orientation changes.
    bool startsKeepJointMarks = false;
    // Options that pass to the element before when the run is reversed (empty slots: none).
    std::array<std::wstring_view, 3> reversedOptions{};
    // The element property whose value passes to the element before when the run is reversed; empty: none.
    std::wstring_view reversedProperty{};
    // A reversed run turns its start elements of subtype 3 (and of 6 past the first variant) to the other side.
    bool reversalTurnsStarts = false;
    // The run's joints offer the "INV" option (CRun::OptionINV).
    bool invOption = false;

    // --- Sizes ---
    // A joint drawn at its real size (application setting) is this long; 0: the symbol's length.
    int realJointLength = 0;
    // The real joint length of the small ratings (up to smallRatingMax); 0: one length for all.
    int smallRatingJointLength = 0;
    // The largest rating built in the small housings; 0: the range has no small housings.
    int smallRatingMax = 0;
    // The room drawn around a real-size joint's housing; 0: the application's joint margin.
    int realJointMargin = 0;

    // --- Tap-off outlets ---
    // Pieces joined through a tee with a joining box carry their outlets across the join.
    bool joinedPieces = false;
    // Per ten of rating above the first ten, the outlets of a variant-4 layout stand this far off the centre.
    int outletAcrossStep = 0;
    // The computed outlet centres of the wide layouts lie a fixed step earlier than the drawn ones.
    bool outletCentresShifted = true;
    // Joints of every variant carry outlets, not only those past the first variant.
    bool outletsAtEveryJoint = false;
    // Joints of this variant draw the outlets of face 2 on face 3, from the other side; 0: none.
    int mirroredOutletVariant = 0;
    // The outlet side flag (0 or 1) at which an anchor point lies toward the joint's entry port.
    int outletEntrySide = 0;
    // Joints of this variant hold a single outlet that slides along the link to the pointer; 0: none.
    int slidingOutletVariant = 0;
    // The anchor flags that mark such a sliding outlet.
    int slidingOutletFlags = 0;
    // The length a sliding outlet keeps from the joint's ends.
    int slidingOutletRoom = 0;
    // The length it keeps in the small ratings (up to smallRatingMax).
    int slidingOutletRoomSmall = 0;

    // --- Supports, weight, bill ---
    // The run's supports are placed: they can be shown and have anchor points.
    bool hasSupports = false;
    // The run's weight is summed from the articles' masses.
    bool weightFromArticles = false;
    // The run keeps its joint marks up to date as elements are placed and removed.
    bool tracksJointMarks = false;
    // Numbered articles go to the end of the bill, in their order.
    bool numberedArticlesLast = false;

    // --- Elements ---
    // The start subtype of a feed unit with its own switchboard unit and breaker; 0: none.
    int feedUnitSubtype = 0;
    // Start subtypes fed in line only: turning their entry port makes them a plain feed (0: unused slot).
    std::array<int, 2> inLineFeedSubtypes{};
    // Placed joints show the special colour of an odd elbow or special kit beside them.
    bool specialColoursAtJoints = true;
    // A joint cut into a straight keeps the straight's joint marks.
    bool splitJointKeepsMarks = false;
    // An equipment with the cover option draws its cover (the "CAP8" sizes).
    bool equipmentCover = false;
    // The feed point of a feed box (start subtype 9) lies this far from its centre; 0: it has none.
    int feedBoxPointReach = 0;

    // --- Costs ---
    // The elbows a run without an "ELBOWS" choice is priced with; empty: none.
    std::wstring_view defaultElbows{};
    // The cost comparison prices the run again with the other kind of elbows.
    bool comparesElbowCosts = false;
    // The run can be ordered from stock: a failed reference of a stock run says so.
    bool stockOption = false;

    // --- Reading older records ---
    // Special parts recorded as subtype 1 read as 5, and 6 as 0.
    bool renumberedSpecials = false;
    // The start subtype older records wrote for today's subtype 7; 0: none.
    int oldStartSubtype = 0;
    // Start records of subtype 2 (or 102, 202) have their feed bits rewritten on reading.
    bool oldFeedCodes = false;
    // A bend's recorded length is dropped on reading: the range works it out.
    bool recomputesBendLength = false;

    // Whether a start element of `subtype` turns into a plain feed when its
    // entry port turns.
    constexpr bool TurnsToPlainFeed(int subtype) const
    {
        return subtype != 0 && (subtype == inLineFeedSubtypes[0] || subtype == inLineFeedSubtypes[1]);
    }
};

// The traits of a catalogue code's range: by its family, with the values
// that only one code of a family has. Unknown codes get those of their
// letters' family, or none.
constexpr CRangeModelTraits ModelTraitsOf(std::wstring_view code)
{
    switch (FamilyOf(code)) {
    case RangeFamily::kJT:
        return {.reversedOptions = {L"ED31", L"EH44", L"ETFT"},
                .realJointLength = 360,
                .realJointMargin = 10,
                .outletEntrySide = 1,
                .hasSupports = true,
                .weightFromArticles = true,
                .tracksJointMarks = true,
                .numberedArticlesLast = true,
                .feedUnitSubtype = 4,
                .inLineFeedSubtypes = {4, 10},
                .feedBoxPointReach = code == range_code::kJTA ? 519 : 0,
                .comparesElbowCosts = true,
                .renumberedSpecials = true,
                .recomputesBendLength = true};
    case RangeFamily::kJR:
        return {.startsKeepJointMarks = true,
                .reversalTurnsStarts = true,
                .realJointLength = 300,
                .realJointMargin = 20,
                .hasSupports = true,
                .weightFromArticles = true,
                .equipmentCover = true,
                .defaultElbows = L"JCT",
                .comparesElbowCosts = true};
    case RangeFamily::kJS:
        return {.reversedProperty = L"SPK",
                .invOption = code == range_code::kJSA || code == range_code::kJSC,
                .realJointLength = 276,
                .smallRatingJointLength = 178,
                .smallRatingMax = 40,
                .outletEntrySide = 1,
                .slidingOutletVariant = 4,
                .slidingOutletFlags = 0x300,
                .slidingOutletRoom = 140,
                .slidingOutletRoomSmall = 95,
                .comparesElbowCosts = true,
                .oldStartSubtype = code == range_code::kJSA ? 4 : 0};
    case RangeFamily::kJsOld:
        return {.reversedProperty = L"SPK",
                .realJointLength = 276,
                .smallRatingJointLength = 178,
                .smallRatingMax = 40,
                .outletCentresShifted = false,
                .outletEntrySide = 1};
    case RangeFamily::kJN:
        return {.outletEntrySide = 1};
    case RangeFamily::kJH:
        if (code != range_code::kJHF)
            break;
        return {.joinedPieces = true,
                .outletAcrossStep = 36,
                .outletsAtEveryJoint = true,
                .splitJointKeepsMarks = true};
    case RangeFamily::kJV:
        return {.specialColoursAtJoints = false, .oldStartSubtype = 5};
    case RangeFamily::kOZ: {
        const bool ozc = code == range_code::kOZC;
        return {.realJointLength = ozc ? 254 : 0,
                .realJointMargin = ozc ? 14 : 0,
                .mirroredOutletVariant = 4,
                .slidingOutletVariant = 4,
                .slidingOutletFlags = 0x4000,
                .slidingOutletRoom = 140,
                .slidingOutletRoomSmall = 140,
                .stockOption = ozc,
                .oldFeedCodes = ozc};
    }
    case RangeFamily::kOther:
        break;
    }
    return {};
}
