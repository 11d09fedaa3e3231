#pragma once
// Tap-off units flagged out of limits by the respacing show in the
// "UnKnown" colour while the design view is zoomed, panned, turned or
// places tap-off units; once the view's edit mode leaves those, the flags of
// all the document's units are cleared. The drawing only reads them.

class CPavinDoc;

// Clears the flags when the document's edit mode does not show them.
void ClearTapOffFlagsForMode(CPavinDoc& doc);
