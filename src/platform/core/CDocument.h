#pragma once
// A document: the data one file holds, with its path, title, modified flag
// and the views that show it, in the order they were made (a document may
// rely on that order to find a view by position).
//
// Files. OnOpenDocument reads a file through a CArchive and Serialize;
// OnSaveDocument writes one the safe way: into a temporary file beside the
// target, which replaces the target only once the whole archive is written.
// A failure of either is reported to the user (ReportSaveLoadException) and
// answered with false; a failed save leaves the old file as it was.
//
// Life. Documents made by a template belong to it. OnCloseDocument destroys
// the document's frames and then the document itself (when m_bAutoDelete):
// code that overrides it reads what it needs before calling the base and
// touches no member after it. A document also closes when its last view
// goes.
//
// Commands: File Close (57602), Save (57603) and Save As (57604) are handled
// here; a derived document may map its own handlers for them.
//
// Windows. The document knows no window class: it asks its views
// (CDocumentView) for their frames, the template that owns it
// (CDocumentSite) for its files' extension and to let it go, and the current
// application (CApplicationCore) for the recent-file list, the message boxes
// and the save dialog.

#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocumentView.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CDocTemplate;
class CDocumentSite;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CObject;
class CView;

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    // --- path and title -------------------------------------------------
    const std::wstring& GetTitle() const { return m_strTitle; }
    // Also renews the titles of the document's frames.
    virtual void SetTitle(const std::wstring& title);
    const std::wstring& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name (with its extension); with addToMRU
    // the path goes to the top of the application's recent-file list.
    virtual void SetPathName(const std::wstring& path, bool addToMRU = true);
    void ClearPathName() { m_strPathName.clear(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // --- modified flag ----------------------------------------------------
    virtual bool IsModified();
    virtual void SetModifiedFlag(bool modified = true);

    // --- views --------------------------------------------------------------
    // Views join in the order they are made; the first is view 0. A view
    // that shows another document leaves that one first.
    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    // The view at a position; null when there is none.
    CView* GetView(int index) const;
    // The view at a position as a command target; null when there is none.
    CCmdTarget* GetViewTarget(int index) const;
    const std::vector<CView*>& GetViews() const { return m_views; }
    // OnUpdate of every view but sender, in view order.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // After a view joined or left: a document whose last view left closes
    // (when m_bAutoDelete).
    virtual void OnChangedViewList();

    // --- life ---------------------------------------------------------------
    // A new, empty document: DeleteContents, not modified, no path.
    virtual bool OnNewDocument();
    // Reads the file: DeleteContents, then Serialize on a loading archive.
    // A file that cannot be opened or read is reported and gives false (the
    // contents are deleted again).
    virtual bool OnOpenDocument(const std::wstring& path);
    // Writes the file safely (see above); clears the modified flag on
    // success. A failure is reported and gives false.
    virtual bool OnSaveDocument(const std::wstring& path);
    // Destroys the frames that show the document, DeleteContents, then the
    // document itself when m_bAutoDelete and a template owns it.
    virtual void OnCloseDocument();
    // Empties the document's data (before a new or opened document, and when
    // it closes).
    virtual void DeleteContents();
    // Writes (ar.IsStoring()) or reads the document's data.
    virtual void Serialize(CArchive& ar);

    // --- saving with the user -----------------------------------------------
    // When modified: asks whether to save (string 61699 with the document's
    // name, Yes/No/Cancel, warning icon). Yes saves (DoFileSave). Returns
    // false for Cancel and for a save that failed or was cancelled.
    virtual bool SaveModified();
    // Whether the frame may close: when it is the document's last frame, the
    // document must agree (SaveModified).
    virtual bool CanCloseFrame(CFrameWnd* frame);
    // Called before a frame of the document is destroyed.
    virtual void PreCloseFrame(CFrameWnd* frame);
    // Saves to path; an empty path asks for one with the save dialog. With
    // replace the document takes the new path and title (Save As), else it
    // writes a copy. False when cancelled or failed.
    virtual bool DoSave(const std::wstring& path, bool replace = true);
    // Save: to the document's file, or Save As when it has none or the file
    // cannot be written.
    virtual bool DoFileSave();

    // --- failures -----------------------------------------------------------
    // Tells the user that reading or writing path failed: the prompt fits the
    // exception (a damaged file, a missing path, a full disk, ...); without
    // one, defaultPrompt. The prompts are string-table entries with "%1" the
    // file's name.
    virtual void ReportSaveLoadException(const std::wstring& path, const CException* e, bool saving,
                                         UINT defaultPrompt);
    // The file the document reads or writes (tests give files that fail);
    // null with error filled when it cannot be opened.
    virtual std::unique_ptr<CFile> GetFile(const std::wstring& path, unsigned openFlags, CFileException* error);

    // --- commands -------------------------------------------------------------
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    // Whether the document deletes itself when it closes.
    bool m_bAutoDelete = true;

protected:
    std::wstring m_strTitle;
    std::wstring m_strPathName;
    bool m_bModified = false;

private:
    friend class CDocTemplate;

    // The name the save question and error messages show.
    std::wstring DisplayName(const std::wstring& path) const;
    // The first view of each frame that shows the document, in view order.
    std::vector<CDocumentView*> ViewPerFrame() const;
    // Renews the titles of the document's frames.
    void UpdateFrameTitles();

    // The template that made the document, as its callers see it and as the
    // document asks it; both set by the template.
    CDocTemplate* m_pDocTemplate = nullptr;
    CDocumentSite* m_pSite = nullptr;
    // The views' windows and the views, at the same positions.
    std::vector<CView*> m_views;
    std::vector<CDocumentView*> m_links;
    bool m_bClosing = false;
};
