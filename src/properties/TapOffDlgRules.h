#pragma once
// The tap-off selection dialog's rules apart from its controls: the texts
// of the kind buttons and of the variant items by range kind, the unit
// buttons a set of matching rows takes, a unit button's text and tip, and
// the kind mask of a chosen unit. Range kinds are those of
// CTapOffRowReader (0 JS, 1 Js, 2 JT, 3 OZ, 4 JHF, 5 JN).

#include "runs/CTapOffRow.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tapoff {

inline constexpr int kUnitButtons = 10;
// A variant item's text: none (an empty text) or "?".
inline constexpr int kEmptyLabel = 0;
inline constexpr int kUnknownLabel = -1;

// Language texts by message number.
using TextSource = std::function<std::wstring(int)>;

// The message of kind k's button (1 to 8) in range kind r; 0 for none.
int KindTextId(int rangeKind, int kind);
// The message of variant v's item for kind k in range kind r, or
// kEmptyLabel, or kUnknownLabel.
int VariantLabelId(int variant, int kind, int rangeKind);

// The rows the unit buttons t1 to t10 show (-1 none), from the indexes of
// the matching rows in row order.
std::array<int, kUnitButtons> ButtonRows(const std::vector<CTapOffRow>& rows, const std::vector<int>& matching,
                                         int kind, int rangeKind);
// Unit button `button` (0 for t1) showing row.
std::wstring ButtonText(const CTapOffRow& row, int rangeKind, int kind, int button, const TextSource& texts);
// Whether t1 to t5 reach across to the right column.
bool WideButton(int rangeKind, int kind, int button);
// The tip of a unit button's row; empty for none.
std::wstring ButtonTip(const CTapOffRow& row, int rangeKind, int kind);
// The kind mask a chosen row takes.
int KindMask(const CTapOffRow& row, int rangeKind);

} // namespace tapoff
