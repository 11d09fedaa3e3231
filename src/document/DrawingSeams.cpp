// Stand-ins for the drawing that other parts of the program provide to the
// design document: the label drawing and the end of a DXF recording. Each
// does the least that keeps its callers right until the real one replaces
// it: labels are not painted, and no exchange file is written yet.

#include "document/DrawingSeams.h"

#include "bom/CDxfRecorder.h"
#include "platform/framework/CDC.h"

void UpdateLabelTexts(CPavinDoc& /*doc*/) {}

void DrawLabels(CPavinDoc& /*doc*/, CDC& /*dc*/) {}

void CDxfRecorder::Close() {}
