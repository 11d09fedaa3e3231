#pragma once
// A property sheet: a dialog with a tab per page, OK, Cancel and (unless
// PSH_NOAPPLYNOW) Apply. Pages are made the first time their tab is shown;
// a page that refuses to be left (OnKillActive) keeps its tab. OK: the
// active page is read back, then every page that was shown gets OnApply and
// the sheet ends with IDOK. Cancel: those pages get OnReset, the sheet ends
// with IDCANCEL. The sheet grows to hold its largest page.

#include "platform/framework/CDialog.h"

#include <vector>

class CPropertyPage;
class CTabCtrl;

constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(std::wstring caption = {}, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);

    void AddPage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Shows that page as if its tab had been chosen; false when the active
    // page refuses to be left.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    CTabCtrl* GetTabControl() const;
    void SetTitle(const std::wstring& title);

    int DoModal() override;
    // A modeless sheet.
    bool Create(CWnd* parent = nullptr);

    DWORD m_dwFlags = 0; // PSH_

    // For pages: one of them was changed (SetModified).
    void PageModified();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    virtual void OnApplyNow();

private:
    CDialogSpec BuildSpec();
    bool ShowPage(int index);
    void LayOut(CSize pagePixels);
    bool ApplyAll();

    std::wstring m_strCaption;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    UINT m_nStartPage = 0;
    CRect m_pageArea;
};
