/*
 * Moves a document between memory and its file and ties its lifetime to its views. Opening and
 * saving both run Serialize through an archive over a file from GetFile, and turn archive and
 * standard exceptions into a false result. The save commands settle the path in DoFileSave or
 * DoSave before OnSaveDocument writes. OnCloseDocument destroys the frames, and m_bClosing keeps
 * the emptied view list from starting a second close. m_views and m_links are parallel lists and
 * must change together.
 */
#include "platform/core/CDocument.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/base/PathUtil.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/core/CApplicationCore.h"
#include "platform/core/CDocumentSite.h"
#include "platform/core/CSafeSave.h"
#include "platform/core/CommonDialogFlags.h"
#include "platform/core/FrameworkIds.h"
#include "platform/core/FrameworkText.h"

#include <algorithm>

namespace {

// Path and disk-full causes share one prompt for both directions; the other causes pick theirs by
// saving.
UINT PromptForFileException(const CFileException& e, bool saving)
{
    switch (e.m_cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return AFX_IDP_FAILED_INVALID_PATH;
    case CFileException::diskFull:
        return AFX_IDP_FAILED_DISK_FULL;
    case CFileException::accessDenied:
        return saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC;
    default:
        return saving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
    }
}

} // namespace

CDocument::CDocument()
{
    MapCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument()
{
    // Clears the back pointers directly instead of calling RemoveView, which would run
    // OnChangedViewList in the middle of destruction.
    for (CDocumentView* view : m_links)
        view->SetViewDocument(nullptr);
}

std::vector<CDocumentView*> CDocument::ViewPerFrame() const
{
    std::vector<CDocumentView*> views;
    std::vector<CFrameWnd*> frames;
    // Views without a frame are skipped. With views A and B in one frame and C in another, the
    // result is A, C.
    for (CDocumentView* view : m_links)
        if (CFrameWnd* frame = view->GetViewFrame(); frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
            views.push_back(view);
        }
    return views;
}

void CDocument::UpdateFrameTitles()
{
    for (CDocumentView* view : ViewPerFrame())
        view->UpdateViewFrameTitle();
}

void CDocument::SetTitle(const std::wstring& title)
{
    m_strTitle = title;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const std::wstring& path, bool addToMRU)
{
    // Stored before SetTitle, so the new path is already in place when the frames renew their
    // titles.
    m_strPathName = path;
    SetTitle(qlm::FileNamePart(path));
    if (addToMRU)
        if (CApplicationCore* app = CApplicationCore::Current())
            app->AddToRecentFileList(path);
}

bool CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
}

void CDocument::AddView(CDocumentView* view)
{
    if (!view || std::find(m_links.begin(), m_links.end(), view) != m_links.end())
        return;
    // Leaving the former document can close it, when this was its last view and it deletes itself.
    if (CDocument* other = view->GetViewDocument(); other && other != this)
        other->RemoveView(view);
    m_views.push_back(view->GetViewWindow());
    m_links.push_back(view);
    view->SetViewDocument(this);
    OnChangedViewList();
}

void CDocument::RemoveView(CDocumentView* view)
{
    auto it = std::find(m_links.begin(), m_links.end(), view);
    if (it == m_links.end())
        return;
    // The position comes from the iterator into m_links, so this erase must come before the one
    // that invalidates it.
    m_views.erase(m_views.begin() + (it - m_links.begin()));
    m_links.erase(it);
    view->SetViewDocument(nullptr);
    OnChangedViewList(); // may delete this document
}

CView* CDocument::GetView(int index) const
{
    if (index < 0 || index >= GetViewCount())
        return nullptr;
    return m_views[static_cast<std::size_t>(index)];
}

CCmdTarget* CDocument::GetViewTarget(int index) const
{
    if (index < 0 || index >= GetViewCount())
        return nullptr;
    return m_links[static_cast<std::size_t>(index)]->GetViewTarget();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may close while it updates: walk a copy and skip the departed.
    const std::vector<CDocumentView*> views = m_links;
    for (CDocumentView* view : views) {
        // The membership test compares pointers only and comes first, so a view that has left is
        // not dereferenced.
        if (std::find(m_links.begin(), m_links.end(), view) == m_links.end() ||
            (sender && view->GetViewWindow() == sender))
            continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnChangedViewList()
{
    // During a close the last view's departure takes the else branch, and the OnCloseDocument
    // already running finishes the work.
    if (m_links.empty() && m_bAutoDelete && !m_bClosing)
        OnCloseDocument();
    else
        UpdateFrameTitles();
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // Cleared directly rather than through SetPathName, which would also change the title and add
    // to the recent-file list.
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::wstring& path)
{
    CFileException openError;
    // Opened before DeleteContents, so a file that cannot be opened leaves the present contents
    // untouched.
    std::unique_ptr<CFile> file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &openError);
    if (!file) {
        ReportSaveLoadException(path, &openError, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true); // until the whole file is read
    try {
        // The archive is local to the try block, so it is destroyed before a handler below aborts
        // the file it works on.
        CArchive ar(file.get(), CArchive::load);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
        file->Close();
    } catch (const CException& e) {
        file->Abort();
        DeleteContents();
        ReportSaveLoadException(path, &e, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    } catch (const std::exception&) {
        file->Abort();
        DeleteContents();
        ReportSaveLoadException(path, nullptr, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::wstring& path)
{
    try {
        CSafeSave target(path);
        CFileException openError;
        std::unique_ptr<CFile> file =
            GetFile(target.GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &openError);
        if (!file) {
            // Reports the path the caller gave, not the temporary one that failed to open.
            ReportSaveLoadException(path, &openError, true, AFX_IDP_FAILED_TO_SAVE_DOC);
            return false;
        }
        try {
            CArchive ar(file.get(), CArchive::store);
            ar.m_pDocument = this;
            Serialize(ar);
            // The archive and then the file are closed before Commit; an exception from any of
            // these steps skips Commit.
            ar.Close();
            file->Sync();
            file->Close();
        } catch (...) {
            // Rethrown so that the outer handlers can choose the prompt by exception type;
            // swallowing it here would let Commit run.
            file->Abort();
            throw;
        }
        target.Commit();
    } catch (const CException& e) {
        ReportSaveLoadException(path, &e, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    } catch (const std::exception&) {
        ReportSaveLoadException(path, nullptr, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame may lead back here; the nested call must not destroy frames or release
    // the document again.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Views leave as their frames go; the document stays until the end.
    for (CDocumentView* view : ViewPerFrame()) {
        // The hook runs while the frame still exists, and the frame is fetched before
        // DestroyViewFrame ends it.
        PreCloseFrame(view->GetViewFrame());
        view->DestroyViewFrame();
    }
    DeleteContents();
    // Reset before the release, because no member may be touched after it. A document that is not
    // released can then be closed again later.
    m_bClosing = false;
    if (m_bAutoDelete && m_pSite)
        m_pSite->ReleaseDocument(this); // deletes this document
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

std::wstring CDocument::DisplayName(const std::wstring& path) const
{
    if (!path.empty())
        return qlm::FileNamePart(path);
    if (!m_strTitle.empty())
        return m_strTitle;
    return AfxLoadString(AFX_IDS_UNTITLED);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const std::wstring prompt = AfxFormatStrings(AfxLoadString(AFX_IDP_ASK_TO_SAVE), {DisplayName(m_strPathName)});
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONWARNING, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return DoFileSave();
    // No, like any other answer, lets the caller go on with the changes unsaved.
    default:
        return true;
    }
}

bool CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Any other frame settles the answer without a question. A document with no framed view at all
    // falls through to SaveModified.
    for (CDocumentView* view : ViewPerFrame())
        if (view->GetViewFrame() != frame)
            return true; // another frame still shows the document
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

bool CDocument::DoSave(const std::wstring& path, bool replace)
{
    std::wstring newName = path;
    if (newName.empty()) {
        newName = m_strPathName;
        // Only a replacing save builds a name from the title; a copy proposes the present path
        // even when it is empty. Title "a:b/c" with extension ".txt" gives "abc.txt".
        if (replace && newName.empty()) {
            newName = m_strTitle;
            // The title may hold characters a file name cannot.
            newName.erase(std::remove_if(newName.begin(), newName.end(),
                                         [](wchar_t c) { return c == L'/' || c == L'\\' || c == L':'; }),
                          newName.end());
            const std::wstring ext = m_pSite ? m_pSite->GetFileExtension() : std::wstring();
            // The extension is appended as it comes, with no dot added, and only to a name that
            // has none.
            if (!ext.empty() && qlm::ExtensionPart(newName).empty())
                newName += ext;
        }
        CApplicationCore* app = CApplicationCore::Current();
        // Without an application nobody can be asked, so the result is the same as for a cancelled
        // dialog.
        if (!app ||
            !app->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, false, m_pDocTemplate))
            return false;
    }
    if (!OnSaveDocument(newName))
        return false;
    // Path and title change only after the write succeeded, so a failed Save As leaves the
    // document tied to its former file.
    if (replace)
        SetPathName(newName);
    return true;
}

bool CDocument::DoFileSave()
{
    // A path whose file no longer exists is still saved to directly; only an existing file that is
    // not writable brings up the dialog.
    if (m_strPathName.empty() || (qlm::FileExists(m_strPathName) && !qlm::IsFileWritable(m_strPathName)))
        return DoSave(std::wstring());
    return DoSave(m_strPathName);
}

void CDocument::ReportSaveLoadException(const std::wstring& path, const CException* e, bool saving,
                                        UINT defaultPrompt)
{
    // A cast of null gives null, so a missing exception passes on and keeps defaultPrompt. A
    // CUserException ends here without a message.
    if (dynamic_cast<const CUserException*>(e))
        return;
    UINT prompt = defaultPrompt;
    if (const auto* fileError = dynamic_cast<const CFileException*>(e))
        prompt = PromptForFileException(*fileError, saving);
    else if (const auto* archiveError = dynamic_cast<const CArchiveException*>(e))
        prompt = archiveError->m_cause == CArchiveException::endOfFile ||
                         archiveError->m_cause == CArchiveException::badFormat ||
                         archiveError->m_cause == CArchiveException::badIndex ||
                         archiveError->m_cause == CArchiveException::badClass
                     ? AFX_IDP_FAILED_INVALID_FORMAT
                     : defaultPrompt;
    // The prompt id also serves as the help context.
    AfxMessageBox(AfxFormatStrings(AfxLoadString(prompt), {DisplayName(path)}), MB_OK | MB_ICONEXCLAMATION, prompt);
}

std::unique_ptr<CFile> CDocument::GetFile(const std::wstring& path, unsigned openFlags, CFileException* error)
{
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, openFlags, error))
        return nullptr;
    return file;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument(); // may delete this document
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // The empty path forces the dialog even when the document has a file, whose path then becomes
    // the proposal.
    DoSave(std::wstring());
}
