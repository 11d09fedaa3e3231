/*
 * Routes file commands to the document templates, which it owns in the order they were added.
 * OnFileOpen asks for a path through DoPromptFileName, whose filter comes from BuildFilter, and
 * the path ends in OpenDocumentFile, which polls the templates and lets the best match open it.
 * Order counts: the first template serves File New, and it wins when two templates match equally
 * well. Saving and closing are passed on to each template in turn.
 */
#include "platform/framework/CDocManager.h"

#include "platform/base/PathUtil.h"
#include "platform/core/CDocument.h"
#include "platform/framework/CFileDialog.h"
#include "platform/framework/CFrameWnd.h"
#include "platform/framework/CView.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/FrameworkText.h"

CDocManager::CDocManager() = default;

// The explicit loop is needed because a vector's own destructor promises no order for its
// elements.
CDocManager::~CDocManager()
{
    // Templates (and their documents) go in the reverse order of their adding.
    while (!m_templates.empty())
        m_templates.pop_back();
}

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    // Null is dropped here, so the loops over m_templates can use every entry unchecked.
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

CDocTemplate* CDocManager::GetTemplate(int index) const
{
    if (index < 0 || index >= GetTemplateCount())
        return nullptr;
    return m_templates[static_cast<std::size_t>(index)].get();
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templates)
        count += docTemplate->GetDocumentCount();
    return count;
}

// Each template adds its name and a pattern list. With the name "Files" and the extensions
// ".run;.txt" the result starts "Files|*.run;*.txt|". A null docTemplate means all templates, and
// defaultExt may be null when the caller does not need it.
std::wstring CDocManager::BuildFilter(CDocTemplate* docTemplate, std::wstring* defaultExt) const
{
    std::wstring filter;
    bool first = true;
    auto add = [&](const CDocTemplate& t) {
        std::wstring name;
        std::wstring ext;
        // A template lacking either text is skipped before first is cleared, so the next complete
        // one supplies the default extension.
        if (!t.GetDocString(name, CDocTemplate::filterName) || !t.GetDocString(ext, CDocTemplate::filterExt))
            return;
        // Leading dots are cut off: ".run" gives "run". For a text without any other character the
        // search yields npos, which substr would answer with an exception; ext.size() gives an
        // empty string instead.
        if (first && defaultExt)
            *defaultExt = ext.substr(ext.find_first_not_of(L'.') == std::wstring::npos ? ext.size()
                                                                                       : ext.find_first_not_of(L'.'));
        first = false;
        std::wstring patterns;
        std::size_t start = 0;
        // The last piece sets end to ext.size(), so start becomes one more than that and the loop
        // ends. Empty pieces, as in ".run;;.txt", add no pattern.
        while (start <= ext.size()) {
            std::size_t end = ext.find(L';', start);
            if (end == std::wstring::npos)
                end = ext.size();
            const std::wstring one = ext.substr(start, end - start);
            if (!one.empty())
                patterns += (patterns.empty() ? L"*" : L";*") + one;
            start = end + 1;
        }
        filter += name + L"|" + patterns + L"|";
    };
    if (docTemplate) {
        add(*docTemplate);
    } else {
        for (const auto& t : m_templates)
            add(*t);
    }
    // The closing double bar marks the end of the whole filter list.
    filter += AfxLoadString(AFX_IDS_ALLFILTER) + L"|*.*||";
    return filter;
}

bool CDocManager::DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                                   CDocTemplate* docTemplate)
{
    std::wstring defaultExt;
    const std::wstring filter = BuildFilter(docTemplate, &defaultExt);
    CWinApp* app = AfxGetApp();
    CFileDialog dialog(openFileDialog, defaultExt, qlm::FileNamePart(fileName),
                       flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, app ? app->m_pMainWnd : nullptr);
    dialog.m_ofn.title = AfxLoadString(titleId);
    dialog.m_ofn.initialDir = m_strInitialFolder;
    // When the dialog is cancelled fileName keeps the caller's value.
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    return true;
}

CDocument* CDocManager::OpenDocumentFile(const std::wstring& path, bool addToMRU)
{
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (const auto& docTemplate : m_templates) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path, match);
        // Strictly greater, so the earlier template keeps a tie. If the first answers
        // yesAttemptForeign and the second and third yesAttemptNative, the second is chosen.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate.get();
            openDoc = confidence == CDocTemplate::yesAlreadyOpen ? match : nullptr;
        }
        // No confidence ranks above yesAlreadyOpen, so asking further templates could not change
        // the choice.
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (openDoc) {
        // Already open: its first frame comes to the front.
        if (CView* view = openDoc->GetView(0))
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        return openDoc;
    }
    // Reached with null when there are no templates or each one answered noAttempt.
    if (!best)
        return nullptr;
    return best->OpenDocumentFile(path, addToMRU);
}

void CDocManager::OnFileNew()
{
    // The empty path asks the template for a new document; without templates nothing happens.
    if (CDocTemplate* first = GetTemplate(0))
        first->OpenDocumentFile(std::wstring());
}

void CDocManager::OnFileOpen()
{
    std::wstring path;
    if (!DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, nullptr))
        return;
    // The application gets the path first when there is one; the manager opens it directly only
    // without an application.
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(path);
    else
        OpenDocumentFile(path);
}

bool CDocManager::SaveAllModified()
{
    // Stops at the first refusal. Templates asked before it have already finished their saving,
    // and that is not undone.
    for (const auto& docTemplate : m_templates)
        if (!docTemplate->SaveAllModified())
            return false;
    return true;
}

void CDocManager::CloseAllDocuments(bool endSession)
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments(endSession);
}
