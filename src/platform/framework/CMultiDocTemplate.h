#pragma once
// The template of documents that can be open side by side, each in its own
// child frame. New documents are titled with the document name (or the
// untitled text) followed by a running number.

#include "platform/framework/CDocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
public:
    CMultiDocTemplate(UINT resourceId, CDocumentFactory document, CFrameFactory frame, CViewFactory view);

    CDocument* OpenDocumentFile(const std::wstring& path, bool addToMRU = true, bool makeVisible = true) override;
    void SetDefaultTitle(CDocument* doc) override;

private:
    UINT m_nUntitledCount = 0;
};
