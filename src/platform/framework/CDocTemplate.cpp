/*
 * Keeps the open documents of one kind and builds the frames that show them. CreateNewDocument and
 * CreateNewFrame run the factories given to the constructor; documents are owned by m_docs, while
 * a loaded frame is made its own owner. AddDocument and RemoveDocument keep a document's back
 * pointers in step with its place in m_docs. The texts come from a single string split by line
 * feeds, which also supplies the extensions that MatchDocType compares.
 */
#include "platform/framework/CDocTemplate.h"

#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT resourceId, CDocumentFactory document, CFrameFactory frame, CViewFactory view)
    : m_documentFactory(std::move(document)),
      m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)),
      m_nIDResource(resourceId)
{
    // During construction a virtual call reaches this class's LoadTemplate, not an override in a
    // derived template.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open go after the frames that show them: a view may
    // hold objects that point into its document. Nothing here closes a
    // document the usual way (the application may be half gone).
    for (const auto& doc : m_docs) {
        // The document is detached before its frames go, so it has no site through which to call
        // ReleaseDocument and change m_docs under this loop.
        doc->m_pDocTemplate = nullptr;
        doc->m_pSite = nullptr;
        doc->m_bAutoDelete = false;
        // The front view is fetched anew each time because destroying a frame can take several
        // views with it. A view without a frame, or whose frame is not destroyed, is removed by
        // hand so that the list still shrinks.
        while (!doc->GetViews().empty()) {
            CView* view = doc->GetViews().front();
            CFrameWnd* frame = view->GetParentFrame();
            if (!frame || !frame->DestroyWindow())
                doc->RemoveView(view);
        }
    }
}

void CDocTemplate::LoadTemplate()
{
    m_strDocStrings = AfxLoadString(m_nIDResource);
}

// Skips index line feeds, then takes the text up to the next one or the end. In "A\nB\n\nC" index
// 1 gives "B", index 2 is an empty field and index 4 does not exist; the last two return false and
// leave text empty.
bool CDocTemplate::GetDocString(std::wstring& text, DocStringIndex index) const
{
    text.clear();
    std::size_t start = 0;
    for (int field = 0; field < static_cast<int>(index); ++field) {
        start = m_strDocStrings.find(L'\n', start);
        if (start == std::wstring::npos)
            return false;
        ++start;
    }
    const std::size_t end = m_strDocStrings.find(L'\n', start);
    text = m_strDocStrings.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    return !text.empty();
}

CDocument* CDocTemplate::GetDocument(int index) const
{
    if (index < 0 || index >= GetDocumentCount())
        return nullptr;
    return m_docs[static_cast<std::size_t>(index)].get();
}

void CDocTemplate::AddDocument(std::unique_ptr<CDocument> doc)
{
    if (!doc)
        return;
    // Both pointers refer to this template; RemoveDocument clears them again.
    doc->m_pDocTemplate = this;
    doc->m_pSite = this;
    m_docs.push_back(std::move(doc));
}

std::unique_ptr<CDocument> CDocTemplate::RemoveDocument(CDocument* doc)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == m_docs.end())
        return nullptr;
    // Ownership is moved out before the erase, which would otherwise delete the document.
    std::unique_ptr<CDocument> removed = std::move(*it);
    m_docs.erase(it);
    removed->m_pDocTemplate = nullptr;
    removed->m_pSite = nullptr;
    return removed;
}

std::wstring CDocTemplate::GetFileExtension() const
{
    std::wstring ext;
    GetDocString(ext, filterExt);
    return ext;
}

void CDocTemplate::ReleaseDocument(CDocument* doc)
{
    // The returned unique_ptr is discarded at once, which deletes the document. The caller must
    // not use doc afterwards, and a document of another template is left alone.
    RemoveDocument(doc);
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_documentFactory)
        return nullptr;
    std::unique_ptr<CDocument> doc = m_documentFactory();
    if (!doc)
        return nullptr;
    CDocument* created = doc.get();
    AddDocument(std::move(doc));
    return created;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_frameFactory)
        return nullptr;
    // Carries what the frame needs to make its view while loading: the document, the view factory
    // and this template.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_newViewClass = m_viewFactory;
    context.m_pNewDocTemplate = this;
    std::unique_ptr<CFrameWnd> frame = m_frameFactory();
    if (!frame)
        return nullptr;
    CWnd* parent = m_pParentFrame;
    if (!parent)
        if (CWinApp* app = AfxGetApp())
            parent = app->m_pMainWnd;
    CFrameWnd* created = frame.get();
    // If loading fails, the unique_ptr still owns the frame and destroys it on return. Only a
    // loaded frame is handed to OwnSelf, so the caller gets a pointer it does not own.
    if (!created->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context))
        return nullptr;
    created->OwnSelf(std::move(frame));
    return created;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

// Checks the open documents first, then the extension list. A file that fits neither still gets
// yesAttemptForeign, so this version never turns a path down.
CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::wstring& path, CDocument*& match)
{
    match = nullptr;
    for (const auto& doc : m_docs) {
        // Unsaved new documents have an empty path and must not match an empty request. The
        // comparison is exact, including case, unlike that of the extensions below.
        if (!doc->GetPathName().empty() && doc->GetPathName() == path) {
            match = doc.get();
            return yesAlreadyOpen;
        }
    }
    std::wstring extensions;
    if (GetDocString(extensions, filterExt)) {
        const std::wstring ext = qlm::ExtensionPart(path);
        for (const std::wstring& one : qlm::Split(extensions, L';'))
            if (!ext.empty() && qlm::EqualsNoCase(qlm::Trim(one), ext))
                return yesAttemptNative;
    }
    return yesAttemptForeign;
}

bool CDocTemplate::SaveAllModified()
{
    // Works on a copy of the list, because a change to m_docs during SaveModified would invalidate
    // a loop running over it directly.
    std::vector<CDocument*> docs;
    for (const auto& doc : m_docs)
        docs.push_back(doc.get());
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments(bool)
{
    // Each pass must shorten m_docs or the loop would not end; the check after OnCloseDocument
    // sees to that.
    while (!m_docs.empty()) {
        CDocument* doc = m_docs.back().get();
        // The document may be deleted by this call, so afterwards doc is only compared as an
        // address and looked up, not dereferenced.
        doc->OnCloseDocument();
        // A document that does not delete itself is dropped here.
        if (!m_docs.empty() && m_docs.back().get() == doc)
            RemoveDocument(doc);
    }
}
