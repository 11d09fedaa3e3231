/*
 * Opens documents side by side, each with a frame of its own. OpenDocumentFile creates the
 * document, then the frame, then fills the document from a file or as new, and only then runs the
 * frame's initial update. A failure at any of these steps undoes the earlier ones and returns
 * null.
 */
#include "platform/framework/CMultiDocTemplate.h"

#include "platform/core/CDocument.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CDocumentFactory document, CFrameFactory frame,
                                     CViewFactory view)
    : CDocTemplate(resourceId, std::move(document), std::move(frame), std::move(view))
{
    // A virtual call inside a constructor reaches this class's version, not that of a derived
    // class.
    LoadTemplate();
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(m_nIDResource))
        m_pSharedMenu = std::move(menu);
    else
        m_pSharedMenu.reset();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const std::wstring& path, bool addToMRU, bool makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // Nothing that goes wrong while the frame is made may close the document.
    const bool autoDelete = doc->m_bAutoDelete;
    // The old value is put back right after the frame is made, whether or not that succeeded.
    doc->m_bAutoDelete = false;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        RemoveDocument(doc);
        return nullptr;
    }
    bool ready = false;
    if (path.empty()) {
        SetDefaultTitle(doc);
        ready = doc->OnNewDocument();
        // Counted only on success, so a new document that fails leaves its number to the next one.
        if (ready)
            ++m_nUntitledCount;
    } else {
        CWinApp* app = AfxGetApp();
        if (app)
            app->BeginWaitCursor();
        ready = doc->OnOpenDocument(path);
        if (app)
            app->EndWaitCursor();
        if (ready)
            doc->SetPathName(path, addToMRU);
    }
    if (!ready) {
        // The document closes with its frame's views.
        frame->DestroyWindow();
        // Destroying the frame may already have deleted the document, so its address is only
        // compared with the list and doc is not dereferenced before it is found there.
        if (std::any_of(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; }))
            RemoveDocument(doc);
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    // Without a document name the untitled text stands alone: the running
    // number belongs to the name.
    std::wstring name;
    // With two untitled documents counted so far, the title is the name followed by 3.
    if (GetDocString(name, docName))
        doc->SetTitle(name + std::to_wstring(m_nUntitledCount + 1));
    else
        doc->SetTitle(AfxLoadString(AFX_IDS_UNTITLED));
}
