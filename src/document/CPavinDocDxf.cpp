// The design view exported as a DXF drawing: the recorder is opened on the
// chosen file and the view repainted as exports draw it; the document's
// drawing records that repaint and closes the recorder, which writes the
// file. The view then shows itself normally again.

#include "document/CPavinDoc.h"

#include "bom/CDxfRecorder.h"
#include "document/CDesignApp.h"
#include "document/CDesignViewLink.h"
#include "platform/framework/CBitmap.h"

void CPavinDoc::ExportDrawing(CDesignViewLink& view, const std::wstring& path)
{
    CDxfRecorder& recorder = CDxfRecorder::Get();
    if (!recorder.Open(path))
        return;
    CDesignApp* app = CDesignApp::Get();
    if (app)
        app->SetWaitCursor(true);
    CBitmap painted;
    CRect titleBlock;
    view.PaintPicture(painted, titleBlock, true);
    // A repaint that never reached the document's drawing (a view that
    // cannot paint) still ends the recording and writes what it holds.
    recorder.Close();
    if (app)
        app->SetWaitCursor(false);
    UpdateAllViews(nullptr);
}
