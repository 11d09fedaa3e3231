/*
 * Turns one mode of the tap-off groups dialog into radio buttons, and turns the radio picked there
 * back into form or line state. RefGroupChoices marks a radio as on by comparing the stored
 * selection with a fixed number, and ApplyRefGroupChoice computes that same number from the
 * radio's position, so the two switches have to change together. Both work on the line at
 * m_nCurLine, clamped to 0 to kMaxLines. RefSpacingText only formats a length and touches no
 * model.
 */
#include "pricing/reference/RefGroupChoices.h"

#include "platform/base/TextFormat.h"
#include "pricing/reference/CRefFormModel.h"

#include <string>

namespace {

// kRefKindJsc does not count here, although sFeed in mode 6 does include it.
bool IsSSeriesGroup(int kind)
{
    return kind == kRefKindJSA || kind == kRefKindJsa || kind == kRefKindJSC;
}

} // namespace

CRefGroupChoice RefGroupChoices(int mode, CRefFormModel& model)
{
    CRefGroupChoice choice;
    CRefLine& line = model.Line(std::clamp(model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    const int k = line.m_nKind;
    // Any other kind gets the empty choice, with title 0 and no radios, before an option is read.
    if (!IsRefKind(k))
        return choice;
    CRefConfig::OptionRow r{};
    std::copy_n(model.GetParamBlock(1), CRefConfig::kOptions, r.begin());
    // A radio is added when entry offeredBy of parameter block 1 is not 0; a negative offeredBy
    // skips that test. With r[4] at 0, mode 1 lacks radio 1333 but 1334 keeps its id, so a radio's
    // position follows from its id and not from its index in radios.
    auto add = [&](int id, int option, int offeredBy, bool on, int flags = 0) {
        if (offeredBy < 0 || r[static_cast<std::size_t>(offeredBy)] != 0)
            choice.radios.push_back({id, option, flags, on});
    };
    auto spacing = [&] {
        choice.spacing = true;
        // The limit depends on the fixing selected when the choice is built: JNA gets 2 m with
        // selection 10 and otherwise 3 m, JBB 5 m.
        choice.spacingMax = k == kRefKindJNA && model.m_nFixingSel == 10 ? 2.0 : k == kRefKindJBB ? 5.0 : 3.0;
    };
    const int n42 = line.m_aCounters[42];
    switch (mode) {
    case 0:
        choice.title = 32041;
        add(1332, 1, 45, line.m_nVariant == 1);
        add(1333, 2, 46, line.m_nVariant == 2);
        break;
    case 1:
        choice.title = k == kRefKindJSA || k == kRefKindJsa || k == kRefKindJSC ? 32046 : k == kRefKindJDP ? 32087 : 32044;
        choice.titleNumber = 3;
        add(1332, 1, 3, model.m_nStraightSel == 3);
        add(1333, 2, 4, model.m_nStraightSel == 4);
        add(1334, 3, 5, model.m_nStraightSel == 5);
        if (k == kRefKindJDP) {
            add(1336, 4, 6, model.m_nStraightSel == 6);
            add(1337, 5, 7, model.m_nStraightSel == 7);
            add(1338, 6, 8, model.m_nStraightSel == 8);
        }
        if (IsSSeriesGroup(k) && r[8] != 0 && r[8] != 7) {
            choice.countList = true;
            choice.countSelection = line.m_aCounters[8] & 1;
        }
        break;
    case 2:
        choice.title = IsSSeriesGroup(k) ? 32046 : 32044;
        choice.titleNumber = k == kRefKindJBA ? 2 : 3;
        add(1332, 1, 6, model.m_nFillerSel == 6);
        add(1333, 2, 7, model.m_nFillerSel == 7);
        break;
    case 3:
        choice.title = 32065;
        spacing();
        break;
    case 4:
        choice.title = k == kRefKindJBA || k == kRefKindJBB ? 32048 : 32050;
        add(1332, 1, 9, model.m_nFixingSel == 9);
        // Selection 10 is shared by two radios, told apart by bit 0 of counter 42: an even counter
        // turns on 1333, an odd one 1338, which is offered only to JBA and JBB when bit 0 of r[42]
        // is set.
        add(1333, 2, 10, model.m_nFixingSel == 10 && (n42 & 1) == 0);
        if ((k == kRefKindJBA || k == kRefKindJBB) && (r[42] & 1) != 0)
            add(1338, 2, -1, model.m_nFixingSel == 10 && (n42 & 1) != 0, 1);
        add(1334, 3, 11, model.m_nFixingSel == 11);
        add(1336, 4, 12, model.m_nFixingSel == 12);
        add(1337, 36, 44, model.m_nFixingSel == 44);
        if (k == kRefKindJNA) {
            spacing();
            choice.spacingReadOnly = true;
        }
        break;
    case 5:
        choice.title = 32051;
        add(1332, 1, 13, model.m_nLumFixSel == 13);
        add(1333, 2, 14, model.m_nLumFixSel == 14);
        add(1334, 3, 15, model.m_nLumFixSel == 15);
        break;
    case 6: {
        choice.title = 32058;
        // This radio is pushed before 1332, so the vector is not sorted by id.
        if (IsSSeriesGroup(k))
            add(1336, 30, 29, model.m_nFeedSel == 29);
        const bool sFeed = k == kRefKindJSA || k == kRefKindJsc || k == kRefKindJsa || k == kRefKindJSC;
        // Only the option that names the radio varies between 0 and 1; the selection it stands for
        // stays 0.
        add(1332, sFeed && r[28] != 0 ? 0 : 1, 0, model.m_nFeedSel == 0);
        add(1333, 2, 1, model.m_nFeedSel == 1);
        if (k != kRefKindJDP)
            add(1334, 3, 28, model.m_nFeedSel == 28);
        if ((k == kRefKindJSA || k == kRefKindJSC) && line.m_nRating <= 400) {
            add(1337, 31, 30, model.m_nFeedSel == 30);
            add(1338, 32, 31, model.m_nFeedSel == 31);
        }
        break;
    }
    case 8:
        choice.title = 32238;
        add(1332, 1, -1, line.m_bSplit == 0);
        add(1333, 2, -1, line.m_bSplit == 1);
        break;
    case 9:
        choice.title = 32018;
        add(1332, 32297, -1, line.m_aCounters[8] >= 0);
        add(1333, 32298, -1, line.m_aCounters[8] < 0);
        break;
    default:
        break;
    }
    return choice;
}

bool ApplyRefGroupChoice(int mode, int h, CRefFormModel& model, std::optional<int> spacing, int countSelection,
                         bool countList)
{
    CRefLine& line = model.Line(std::clamp(model.m_nCurLine, 0, CRefFormModel::kMaxLines));
    // Writes only a differing value and tells whether it did, which gives the callers below their
    // result.
    auto set = [](int& target, int value) {
        if (target == value)
            return false;
        target = value;
        return true;
    };
    switch (mode) {
    case 0: return set(line.m_nVariant, h + 1);
    case 1: {
        bool changed = set(model.m_nStraightSel, h + 3);
        if (countList) {
            // A shown count list reports a change even if its entry is the same, because the line
            // is prepared again after the counter is written.
            line.m_aCounters[8] = countSelection == 1 ? 1 : 0;
            model.PrepareLine(model.m_nCurLine);
            changed = true;
        }
        return changed;
    }
    case 2: return set(model.m_nFillerSel, h + 6);
    // Without a spacing the line keeps its value and the result is false.
    case 3: return spacing && set(line.m_nSpacing, *spacing);
    case 4: {
        int flag = 0;
        // Positions 4 and 5 break the run of h + 9: 4 becomes 35 and gives selection 44, while 5
        // becomes 1 and gives selection 10 with the flag set.
        if (h == 4)
            h = 35;
        else if (h == 5)
            h = 1, flag = 1;
        bool changed = set(model.m_nFixingSel, h + 9);
        // Only bit 0 is replaced, the other bits of the counter survive: 6 becomes 7 for position
        // 5, and 7 goes back to 6 for position 1.
        const int counter = (line.m_aCounters[42] & ~1) | flag;
        // The |= evaluates its right side even when changed is already true; a || here would skip
        // the write.
        changed |= set(line.m_aCounters[42], counter);
        if (spacing)
            changed |= set(line.m_nSpacing, *spacing);
        return changed;
    }
    case 5: return set(model.m_nLumFixSel, h + 13);
    case 6: {
        // Indexed by radio position, so the order must match ids 1332, 1333, 1334, 1336, 1337,
        // 1338: position 3 is radio 1336 and selects 29.
        static constexpr int kFeeds[6] = {0, 1, 28, 29, 30, 31};
        return set(model.m_nFeedSel, kFeeds[std::clamp(h, 0, 5)]);
    }
    case 8: return set(line.m_bSplit, h == 1 ? 1 : 0);
    case 9: return set(line.m_aCounters[8], h != 0 ? -1 : 0);
    default: return false;
    }
}

std::wstring RefSpacingText(int centimetres, wchar_t separator)
{
    // Whole metres drop the decimals: 300 gives "3", while 205 gives "2,05" with a comma as
    // separator.
    if (centimetres % 100 == 0)
        return qlm::FormatText(L"%d", centimetres / 100);
    return qlm::FormatText(L"%d%c%02d", centimetres / 100, separator, std::abs(centimetres % 100));
}
