#include "bom/CDxfRecorder.h"

CDxfRecorder& CDxfRecorder::Get()
{
    static CDxfRecorder recorder;
    return recorder;
}
