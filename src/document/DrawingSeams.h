#pragma once
// Drawing operations the design document calls that the label drawing
// (src/view) provides: the automatic labels refreshed before a paint and the
// labels painted kind by kind.

class CDC;
class CPavinDoc;

// Refreshes the label texts before drawing (the title block from the project
// properties, then each run's labels).
void UpdateLabelTexts(CPavinDoc& doc);
// Draws the document's labels kind by kind, each kind while it is shown.
void DrawLabels(CPavinDoc& doc, CDC& dc);
