#pragma once
// One page of a property sheet: a child dialog made from its template the
// first time its tab is shown. Leaving the page (another tab, OK, Apply)
// first asks OnKillActive, which reads the controls back (a refused field
// keeps the page); showing it again shows the members (OnSetActive). OK and
// Apply call OnApply of every page that has a window, Cancel calls OnReset.

#include "platform/framework/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    // A page made from a template given in place of the resource.
    explicit CPropertyPage(const CDialogSpec& spec);

    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual bool OnApply();
    virtual void OnReset();
    // Marks the page changed: the sheet's Apply button is enabled.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_bModified; }

    CPropertySheet* GetSheet() const { return m_pSheet; }
    // The tab text: the caption id's string, else the template's caption.
    std::wstring GetCaption();
    // The page's template (null when there is none).
    const CDialogSpec* GetPageSpec();

    // Keys are the sheet's business (Enter presses its default button).
    bool PreTranslateMessage(MSG*) override { return false; }

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class CPropertySheet;
    bool CreatePage(CWnd* parent, const CRect& area);

    CPropertySheet* m_pSheet = nullptr;
    UINT m_nCaptionId = 0;
    std::optional<CDialogSpec> m_pageSpec;
    bool m_bFirstSetActive = true;
    bool m_bModified = false;
};
