#pragma once
// What the element property pages and their dialogs (feed, riser, flexible
// connection, cover and end piece, phase, length, elbow, adapter, tap-off,
// equipment) ask about a run's range, looked up by its catalogue code. A new
// range gets its row here; the pages only read the answers.

#include "ranges/RangeFamily.h"
#include "runs/TapOffUnit.h"

#include <string_view>

// How the riser page shows the plug height.
enum class RiserPlugField {
    kTyped,           // typed under the common caption
    kTypedOwnCaption, // typed under the range's own caption
    kShownOwnLabel,   // shown under a label of its own, not typed
    kShownFromMiddle, // shown less half the riser, not typed; the riser keeps no plug height of its own
    kHidden,          // not shown: the range's risers have no plug height
};

// When the riser page, after repeating a riser, asks whether to show the
// run's fixing page.
enum class RiserFixingQuestion {
    kNever,
    kAlways,
    kUnlessUkRisers, // unless the "RiserUK" setting is on
};

// How the tap-off selection reads and shows the range's rows of the tap-off
// table (each kind also picks the column of its kind and variant texts).
enum class TapOffTable {
    kRenumberedKinds, // kinds 5-8 move up one and kind 4 splits by variant; kind 2 shows no type
    kStoredKinds,     // kinds as stored; kind 2 shows no type
    kReorderedKinds,  // the fifth kind's button comes second
    kWideButtons,     // kind and unit buttons twice as wide
    kAnyLastLetter,   // a variant-2 reference matches whatever its last letter
    kSingleGroup,     // every unit in one group of its own
};

// A span of element subtypes; empty when first > last.
struct CSubtypeSpan {
    int first = 0;
    int last = -1;
    constexpr bool Holds(int subtype) const { return subtype >= first && subtype <= last; }
};

struct CRangeElementPageTraits {
    // Riser page.
    // The lowest plug height of a riser, mm.
    int riserPlugMinimum = 3000;
    // The lowest plug with the ED step on and the ED31 option or a "SOL2" riser (0: the step changes nothing).
    int riserPlugSteppedMinimum = 0;
    // Above this calibre the lowest plug is riserPlugLargeMinimum (0: never).
    int riserPlugLargeRating = 0;
    // The lowest plug above riserPlugLargeRating, mm.
    int riserPlugLargeMinimum = 0;
    // A typed plug height is first brought down to this, mm (0: no such limit).
    int riserPlugCeiling = 2000;
    // How the riser page shows the plug height.
    RiserPlugField riserPlugField = RiserPlugField::kTyped;
    // Whether repeating a riser asks about the run's fixing page.
    RiserFixingQuestion riserFixingQuestion = RiserFixingQuestion::kNever;

    // Flexible connection page and its dimensions.
    // The one flexible connection offered where there is an upstream kind (-1: the common ones).
    int flexOnlyConnection = -1;
    // The calibre that is offered no flexible connection (0: none).
    int flexlessCalibre = 0;
    // The first large calibre: large covers from it on; at it a centre end offers only the 1000 mm link (0: none).
    int largeCalibre = 0;
    // The copper options of the 1000 mm connection, a bit per place in the options text.
    int flexFixedOptions = 0b101;
    // The A-F dimensions add the offset Y and show the bar width.
    bool flexDimsWithY = false;

    // End-piece and cover pages, adapter page.
    // Connection ends are set by bar spacings P, Q, R, S and closed by A, B, M, N covers.
    bool endsBySpacings = false;
    // Subtracted from the calibre to find the rating that sizes the cover bounds.
    int coverRatingOffset = 0;
    // Above this calibre a centre end piece's spacings start at 470 mm, not 390 (0: never).
    int centreEndWideCalibre = 0;
    // The adapter page chooses the bar arrangement, not an adapter reference.
    bool adapterArrangement = false;

    // Phase page.
    // The phase orders name the earth "PE " with neutral 5, and a fourth bar that is no neutral "4".
    bool phaseNamesEarth = false;
    // Without a given phase order the run takes the second one.
    bool phaseDefaultSecondOrder = false;
    // A centre feed's end piece changes with the phase order.
    bool centreEndFollowsPhase = false;

    // Length and elbow pages.
    // The smallest second length of a port, mm (0: half the body sizes across the entry).
    int secondLengthMinimum = 0;
    // Special elbow angles round to a multiple of this, 180 to one step below (1: as typed).
    int elbowAngleStep = 1;
    // The special-angle option shows the page's note beside it.
    bool elbowAngleNote = false;

    // Feed page and equipment dialog.
    // A feed of subtype 4, or 20, may be a pack switchboard.
    bool feedPacks = false;
    // The start feed subtypes whose equipment side is limited.
    CSubtypeSpan feedSideLimited{};
    // A start feed's cover and flexible connection pages follow its equipment.
    bool connectionEndPages = false;

    // Tap-off selection and placement.
    // How the tap-off selection reads and shows the range's units.
    TapOffTable tapOffTable = TapOffTable::kRenumberedKinds;
    // A kind of the tap-off table the range does not offer (0: none).
    int tapOffKindLeftOut = 0;
    // The selection offers the configurator's frames.
    bool tapOffConfiguredFrames = false;
    // Kind-mask bits of the units that move freely along a joint of variant 4 (0: none).
    int tapOffFreeKinds = 0;
    // The free positioning those units take.
    int tapOffFreeForm = 0;
    // A run in RAL 7035 gives its tap-off units the grey reference (a trailing "G").
    bool greyUnitReferences = false;
};

constexpr CRangeElementPageTraits ElementPageTraitsOf(std::wstring_view code)
{
    switch (FamilyOf(code)) {
    case RangeFamily::kJT: {
        const bool a = code == range_code::kJTA;
        const bool c = code == range_code::kJTC;
        return {.riserPlugMinimum = 2000,
                .riserPlugSteppedMinimum = 1950,
                .riserPlugCeiling = 0,
                .riserPlugField = RiserPlugField::kTypedOwnCaption,
                .flexlessCalibre = a ? 8 : c ? 10 : 0,
                .largeCalibre = a ? 50 : c ? 63 : 0,
                .flexFixedOptions = c ? 0b100 : 0b101,
                .flexDimsWithY = true,
                .coverRatingOffset = c ? 4 : 0,
                .centreEndWideCalibre = a ? 12 : c ? 16 : 0,
                .centreEndFollowsPhase = true,
                .secondLengthMinimum = 90,
                .feedPacks = true,
                .connectionEndPages = true,
                .tapOffTable = TapOffTable::kReorderedKinds,
                .greyUnitReferences = true};
    }
    case RangeFamily::kJR:
        return {.riserPlugMinimum = 0,
                .riserPlugField = RiserPlugField::kHidden,
                .flexOnlyConnection = 8,
                .endsBySpacings = true,
                .adapterArrangement = true,
                .phaseNamesEarth = true,
                .phaseDefaultSecondOrder = true,
                .secondLengthMinimum = 1,
                .connectionEndPages = true};
    case RangeFamily::kJS: {
        const bool a = code == range_code::kJSA;
        const bool c = code == range_code::kJSC;
        return {.riserPlugMinimum = 1315,
                .riserPlugLargeRating = 40,
                .riserPlugLargeMinimum = 1213,
                .riserPlugField = RiserPlugField::kShownFromMiddle,
                .riserFixingQuestion = c   ? RiserFixingQuestion::kAlways
                                       : a ? RiserFixingQuestion::kUnlessUkRisers
                                           : RiserFixingQuestion::kNever,
                .elbowAngleStep = 5,
                .feedSideLimited = {3, 3},
                .tapOffKindLeftOut = c ? 6 : 0,
                .tapOffConfiguredFrames = a || c,
                .tapOffFreeKinds = tapoff::kKindJSNarrow | tapoff::kKindJSWide,
                .tapOffFreeForm = tapoff::kFreeJS};
    }
    case RangeFamily::kJsOld:
        return {.riserPlugMinimum = 450,
                .riserPlugField = RiserPlugField::kShownOwnLabel,
                .elbowAngleStep = 5,
                .feedSideLimited = {3, 3},
                .tapOffTable = TapOffTable::kStoredKinds};
    case RangeFamily::kJV:
        return {.riserPlugMinimum = 1700, .elbowAngleNote = true, .feedSideLimited = {2, 2}};
    case RangeFamily::kJH:
        if (code == range_code::kJHF)
            return {.feedSideLimited = {3, 5}, .tapOffTable = TapOffTable::kAnyLastLetter};
        return {};
    case RangeFamily::kOZ:
        return {.tapOffTable = TapOffTable::kWideButtons,
                .tapOffFreeKinds = tapoff::kKindOZ,
                .tapOffFreeForm = tapoff::kFreeOZ};
    case RangeFamily::kJN:
        return {.tapOffTable = TapOffTable::kSingleGroup};
    case RangeFamily::kOther:
        break;
    }
    return {};
}
