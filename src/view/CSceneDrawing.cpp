/*
 * Paints the whole document in one pass, with the context's state saved around it and its observer
 * swapped for the recorder while an export is recorded. The recorder is closed only after the
 * labels, so they belong to the export as well.
 */
#include "view/CSceneDrawing.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "view/LabelDrawing.h"
#include "platform/framework/CDC.h"
#include "view/CBoxPainter.h"

void CSceneDrawing::Draw(CDC& dc, const std::function<void(CDC&)>& underLabels)
{
    CDxfRecorder& recorder = CDxfRecorder::Get();
    CDCObserver* const observer = dc.GetObserver();
    if (recorder.IsRecording())
        dc.SetObserver(&recorder);
    const int saved = dc.SaveDC();
    CScene3D& scene = m_doc.GetScene();
    for (CBox* box = scene.Iterate(10); box; box = scene.Iterate(-1))
        CBoxPainter(*box, dc).Draw();
    if (underLabels) {
        // A save of its own keeps pens, modes or clipping set by the callback from reaching the
        // labels.
        const int beforeMarks = dc.SaveDC();
        underLabels(dc);
        dc.RestoreDC(beforeMarks);
    }
    UpdateLabelTexts(m_doc);
    DrawLabels(m_doc, dc);
    recorder.Close();
    dc.SetObserver(observer);
    dc.RestoreDC(saved);
}
