#pragma once
// The application's document manager: its document templates, File New and
// File Open, the file dialogs of opening and saving, and the questions and
// closing that concern all documents at once. An application may put a
// manager of its own in place of this one (CWinApp::SetDocManager).

#include "platform/framework/CDocTemplate.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CDocument;

class CDocManager {
public:
    CDocManager();
    virtual ~CDocManager();
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    int GetTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetTemplate(int index) const;
    // The documents of every template.
    int GetOpenDocumentCount() const;

    // The file dialog: fileName in is the proposed name (its folder is
    // dropped), out the chosen path. The title is string-table entry titleId;
    // the filter is the template's (or every template's, the first giving the
    // default extension) followed by "All files". True when the user chose a
    // file.
    virtual bool DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                                  CDocTemplate* docTemplate);
    // The filter of the file dialogs ("Files (*.run)|*.run|...|All Files
    // (*.*)|*.*||") and the default extension (without dot).
    std::wstring BuildFilter(CDocTemplate* docTemplate, std::wstring* defaultExt) const;
    // The folder the file dialogs start in (empty: the host's choice).
    std::wstring m_strInitialFolder;

    // Opens a file with the template that fits it best (an already open
    // document is activated instead); null when it failed.
    virtual CDocument* OpenDocumentFile(const std::wstring& path, bool addToMRU = true);
    // A new document of the first template.
    virtual void OnFileNew();
    // The open dialog, then OpenDocumentFile through the application.
    virtual void OnFileOpen();

    // SaveModified for every document; false as soon as one refuses.
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments(bool endSession);

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
