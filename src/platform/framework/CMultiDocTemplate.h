#pragma once
// The template of documents that can be open side by side, each in its own
// child frame. New documents are titled with the document name followed by
// a running number, or, when the document-type string gives no name, with the
// untitled text alone. The child frames share the menu of the template's
// resource id.

#include "platform/framework/CDocTemplate.h"
#include "platform/framework/CMenu.h"

#include <memory>

class CMultiDocTemplate : public CDocTemplate {
public:
    CMultiDocTemplate(UINT resourceId, CDocumentFactory document, CFrameFactory frame, CViewFactory view);

    CDocument* OpenDocumentFile(const std::wstring& path, bool addToMRU = true, bool makeVisible = true) override;
    void SetDefaultTitle(CDocument* doc) override;
    // Also loads the menu of the resource id, which the child frames share.
    void LoadTemplate() override;
    CMenu* GetSharedMenu() const override { return m_pSharedMenu.get(); }
    // Passes over the next running number, as a new document made and
    // closed again would: the next new document takes the one after it.
    void SkipUntitledNumber() { ++m_nUntitledCount; }

private:
    std::unique_ptr<CMenu> m_pSharedMenu;
    UINT m_nUntitledCount = 0;
};
