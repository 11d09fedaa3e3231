#pragma once
// The design document's picture drawn on a device context: the scene's
// boxes from the back to the front, each by a box painter, then
// what the caller draws between the boxes and the labels (the view's marks
// of its edit mode, which no text should hide under), then the labels.
//
// A DXF export being recorded (CDxfRecorder) records this drawing: the
// recorder watches the context until the drawing ends, then writes its file.

#include <functional>

class CDC;
class CPavinDoc;

class CSceneDrawing {
public:
    explicit CSceneDrawing(CPavinDoc& doc) : m_doc(doc) {}

    // Draws the document; the context's state is restored afterwards.
    void Draw(CDC& dc, const std::function<void(CDC&)>& underLabels = {});

private:
    CPavinDoc& m_doc;
};
