// Stand-in for the end of a DXF recording that the exports provide to the
// design document: no exchange file is written yet.

#include "document/DrawingSeams.h"

#include "bom/CDxfRecorder.h"
#include "platform/framework/CDC.h"

void CDxfRecorder::Close() {}
