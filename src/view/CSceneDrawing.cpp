#include "view/CSceneDrawing.h"

#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "document/DrawingSeams.h"
#include "platform/framework/CDC.h"
#include "runs/CDev.h"

void CSceneDrawing::Draw(CDC& dc, const std::function<void(CDC&)>& underLabels)
{
    CDxfRecorder& recorder = CDxfRecorder::Get();
    CDCObserver* const observer = dc.GetObserver();
    if (recorder.IsRecording())
        dc.SetObserver(&recorder);
    const int saved = dc.SaveDC();
    CScene3D& scene = m_doc.GetScene();
    for (CBox* box = scene.Iterate(10); box; box = scene.Iterate(-1)) {
        // Every element box has its element as owner; a box of another owner
        // draws itself.
        if (auto* element = dynamic_cast<CDev*>(box->m_pOwner))
            element->DrawBox(dc, *box);
        else
            box->Draw(dc);
    }
    if (underLabels) {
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
