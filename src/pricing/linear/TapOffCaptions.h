#pragma once
// The captions of the tap-off groups of a range and of the unit kinds in a
// group, as message numbers.
//
// rangeKind is a range index (0 to 11) or 12 for the lighting product JBL;
// group is the tap-off group (1 to 5). With item 0 the result holds the
// group's caption in its low 16 bits and the title of its heading in the
// high 16 bits, and item receives the group's sub-list number. With item
// 1 to 9 the result is the caption of that unit kind in the group's
// sub-list, or the group's caption when the sub-list has no such kind.
// Groups a range does not offer have caption 0 and sub-list 0.
int GetElementCaptionId(int rangeKind, int group, int& item);
