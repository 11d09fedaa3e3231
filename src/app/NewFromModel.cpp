/*
 * Makes a new design document and gives it the settings of a model file. The new document is
 * created first, then the model is opened like any other file, copied from and, if it was opened
 * just for this, closed again. The number of open documents before and after the opening tells
 * whether the model was already open. That decides between closing the model and bringing the new
 * document back to the front.
 */
#include "app/NewFromModel.h"

#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/base/PathUtil.h"
#include "platform/framework/CDocManager.h"
#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/Messages.h"

namespace {

CFrameWnd* FrameOf(const CDocument& doc)
{
    CView* view = doc.GetView(0);
    return view ? view->GetParentFrame() : nullptr;
}

// Closes a model that opened as a document of its own, as its window's
// close box would (it is not modified, so nothing is asked).
void CloseModel(CPavinDoc& model)
{
    // Cleared first, because a modified document would ask about saving when its window closes.
    model.SetModifiedFlag(false);
    if (CFrameWnd* frame = FrameOf(model))
        frame->SendMessage(WM_CLOSE);
    else
        model.OnCloseDocument();
}

// Opening the model put it first in the recent-file list; it leaves again.
void ForgetModel(CWinApp& app, const std::wstring& path)
{
    // Only the first entry is compared, since that is where the opening has put the model; an
    // entry further down is left alone.
    CRecentFileList* recent = app.GetRecentFileList();
    if (recent && recent->GetCount() > 0 && (*recent)[0] == path)
        recent->Remove(0);
}

} // namespace

std::wstring DefaultModelPath(const std::wstring& programFolder)
{
    const std::wstring path = qlm::JoinPath(programFolder, L"model.run");
    return qlm::FileExists(path) ? path : std::wstring();
}

CPavinDoc* NewDocumentFromModel(CWinApp& app, const std::wstring& programFolder, const ModelChooser& chooseModel)
{
    CPropWindowLink::CloseIfNotPinned();
    std::wstring modelPath;
    // A cancelled choice becomes an empty path, which skips the model step but still makes the new
    // document.
    if (chooseModel)
        modelPath = chooseModel().value_or(std::wstring());
    else
        modelPath = DefaultModelPath(programFolder);

    CDocManager* manager = app.GetDocManager();
    CDocTemplate* design = manager->GetTemplate(0);
    CPavinDoc* doc = design ? dynamic_cast<CPavinDoc*>(design->OpenDocumentFile(std::wstring())) : nullptr;
    if (!doc)
        return nullptr;
    if (!modelPath.empty()) {
        // Opening a file that is already open adds no document: with two open before and two
        // after, the model was there already and must not be closed.
        const int before = manager->GetOpenDocumentCount();
        CPavinDoc* model = dynamic_cast<CPavinDoc*>(app.OpenDocumentFile(modelPath));
        const bool ownDocument = manager->GetOpenDocumentCount() > before;
        if (model && model != doc) {
            doc->CopySettingsFrom(*model);
            if (ownDocument) {
                // The path is copied before the close, as the model may no longer exist when the
                // recent-file list is corrected.
                const std::wstring path = model->GetPathName();
                CloseModel(*model);
                ForgetModel(app, path);
            }
        }
        if (!ownDocument)
            if (auto* child = dynamic_cast<CMDIChildWnd*>(FrameOf(*doc)))
                child->MDIActivate();
    }
    // Comes last, so that copying the settings does not leave the new document marked as changed.
    doc->SetModifiedFlag(false);
    return doc;
}
