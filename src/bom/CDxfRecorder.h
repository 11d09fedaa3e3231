#pragma once
// The process-wide recorder of DXF drawings. While a DXF export redraws the
// design it records what the drawing context is asked to draw, on the layer
// named last; otherwise the drawing goes to the context as usual. The
// drawing code names the layer of each part it draws and leaves out the
// decorations that have no place in an exchange file while it records.
//
// One recorder per process, used on the user-interface thread only.

#include <string>

class CDxfRecorder {
public:
    static CDxfRecorder& Get();

    // The layer that what is drawn next goes on.
    void SetLayer(const std::wstring& name) { m_strLayer = name; }
    const std::wstring& GetLayerName() const { return m_strLayer; }

    // Whether an export is recording the drawing now.
    bool IsRecording() const { return m_bRecording; }
    void SetRecording(bool recording) { m_bRecording = recording; }
    // Completes and closes the exchange file of a recording under way at the
    // end of a drawing; nothing happens when no export is recording.
    void Close();

private:
    CDxfRecorder() = default;

    std::wstring m_strLayer = L"0";
    bool m_bRecording = false;
};
