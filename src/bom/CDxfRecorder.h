#pragma once
// The process-wide DXF recorder: while a DXF export records the drawing of
// the design view, the drawing goes into the exchange file.

class CDxfRecorder {
public:
    // Completes and closes the file of a recording under way; nothing
    // happens when no export is recording.
    static void Close();
};
