#pragma once
// The labels' part of the scene drawing: the automatic labels refreshed
// before a paint and the labels painted kind by kind.

class CDC;
class CPavinDoc;

// Refreshes the label texts before drawing (the title block from the project
// properties, then each run's labels).
void UpdateLabelTexts(CPavinDoc& doc);
// Draws the document's labels kind by kind, each kind while it is shown.
void DrawLabels(CPavinDoc& doc, CDC& dc);
