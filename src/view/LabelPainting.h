#pragma once
// The hit test of the labels drawn by the last paint (DrawLabels itself,
// which the scene drawing calls, is declared in view/LabelDrawing.h).

#include "platform/core/Types.h"

class CLabel;
class CPavinDoc;

// The last label of the list drawn by the last paint whose drawn rectangle
// holds the device point; null when none.
CLabel* FindLabelAt(CPavinDoc& doc, CPoint device);
