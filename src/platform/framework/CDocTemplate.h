#pragma once
// A document template: one kind of document with the frame and view that
// show it, and the resource id of its texts, menu and accelerators. Its
// document-type string (string-table entry of the resource id) holds seven
// fields separated by line feeds: window title, document name, name for File
// New, filter name ("Files (*.run)"), filter extension (".run"), file-type
// id and file-type name.
//
// The template owns its open documents; a closing document removes itself.

#include "platform/core/CCmdTarget.h"
#include "platform/core/CDocumentSite.h"
#include "platform/framework/CCreateContext.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;
class CFrameWnd;
class CMenu;

class CDocTemplate : public CCmdTarget, public CDocumentSite {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    // How well a file fits the template (MatchDocType), best last.
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen,
    };

    CDocTemplate(UINT resourceId, CDocumentFactory document, CFrameFactory frame, CViewFactory view);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // Reads the document-type string again from the string table (after the
    // texts were patched).
    virtual void LoadTemplate();
    // One field of the document-type string; false when it is empty.
    bool GetDocString(std::wstring& text, DocStringIndex index) const;
    void SetDocStrings(std::wstring strings) { m_strDocStrings = std::move(strings); }
    // The menu the template's child frames share (null: none).
    virtual CMenu* GetSharedMenu() const { return nullptr; }

    // --- the open documents -------------------------------------------------
    int GetDocumentCount() const { return static_cast<int>(m_docs.size()); }
    CDocument* GetDocument(int index) const;
    // Takes the document; it belongs to this template from now on.
    virtual void AddDocument(std::unique_ptr<CDocument> doc);
    // Gives a document back (null when it is not this template's).
    virtual std::unique_ptr<CDocument> RemoveDocument(CDocument* doc);
    // What a document asks of its template: the filter extension, and
    // RemoveDocument (the document given back is deleted).
    std::wstring GetFileExtension() const override;
    void ReleaseDocument(CDocument* doc) override;

    // --- making documents and frames ------------------------------------------
    // A new document of the template's class, added to the template.
    virtual CDocument* CreateNewDocument();
    // A frame with its views for doc (not shown yet); null on failure.
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    // The frame's first update: views get OnInitialUpdate, the frame is shown
    // when makeVisible.
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, bool makeVisible = true);
    // A new document (empty path) or the document read from path, with its
    // frame; null when it failed (the document is gone again then).
    virtual CDocument* OpenDocumentFile(const std::wstring& path, bool addToMRU = true, bool makeVisible = true) = 0;
    // The title of a new document.
    virtual void SetDefaultTitle(CDocument* doc) = 0;
    virtual Confidence MatchDocType(const std::wstring& path, CDocument*& match);

    // SaveModified for each document; false as soon as one refuses.
    virtual bool SaveAllModified();
    // Closes every document (without asking).
    virtual void CloseAllDocuments(bool endSession);

    // The frame that new frames are made inside (the main window when null).
    CFrameWnd* m_pParentFrame = nullptr;

protected:
    CDocumentFactory m_documentFactory;
    CFrameFactory m_frameFactory;
    CViewFactory m_viewFactory;
    UINT m_nIDResource;
    std::wstring m_strDocStrings;
    std::vector<std::unique_ptr<CDocument>> m_docs;
};
