#pragma once
// The one floating property window of the process. It shows one object at
// a time (a run, an element) through the object's own pages: one tab per
// page, the current page below the tabs and four navigation buttons at the
// bottom. The pin in the top left corner keeps the window open when the
// user leaves it; unpinned, leaving it or taking its object away closes it
// after the current page was committed.
//
// The rest of the program reaches it only through Show, Notify (messages
// 1025 show, 1026 going away, 1027 a posted show) and CloseIfNotPinned.
// The window makes the pages of the object it shows from the object's page
// list (one page per entry, through the page kind table) and owns them
// until the object goes; a page that goes while one of its own handlers
// runs is deleted only after the current message.

#include "app/COwnerTabCtrl.h"
#include "document/CPropWindowLink.h"
#include "document/CPageEntry.h"
#include "platform/framework/CMiniFrameWnd.h"
#include "platform/framework/CToolBar.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CObjWithProp;
class CPropPage;
class CRun;

class CPropDialog : public CMiniFrameWnd, public CPropWindowLink {
public:
    static constexpr UINT kMsgShow = 1025;
    static constexpr UINT kMsgGone = 1026;
    static constexpr UINT kMsgPostShow = 1027;
    static constexpr UINT kTabId = 12320;
    static constexpr UINT kToolBarId = 145;
    static constexpr UINT kPinBitmapId = 203;
    static constexpr UINT kCaptionText = 31481;
    static constexpr UINT kHeaderText = 30165;
    static constexpr int kExpandButton = 1333;
    // The navigation commands, in tool-bar order.
    static constexpr UINT kPrevSame = 32834;
    static constexpr UINT kPrev = 32835;
    static constexpr UINT kNext = 32836;
    static constexpr UINT kNextSame = 32837;
    // The pin's square in client pixels (both corners inclusive).
    static constexpr CRect kPinRect{5, 3, 26, 23};

    CPropDialog();
    ~CPropDialog() override;

    // Gives the window the focus, or makes it when there is none; shows no
    // object. The window made is `window` when one is given (a window
    // class of a test), else a plain property window.
    static void Show(std::unique_ptr<CPropDialog> window = nullptr);
    // 0 when there is no window; else sends the message with the object
    // (1027 posts a 1025) and answers 1.
    static int Notify(CObjWithProp* object, UINT message);
    static void CloseIfNotPinned();
    // The window while it exists.
    static CPropDialog* Get() { return s_pWindow; }

    // Makes the window (see Show); 1 on success.
    virtual int Create();
    // Makes page index current as if its tab had been clicked: 1 when it
    // is current now, 0 outside the tabs.
    int SelectPage(int index);
    // Commits the current page and keeps the settings before the window goes.
    bool DestroyWindow() override;

    // What the pages read and change.
    CPropPage* GetCurrentPage() const;
    int GetCurrentIndex() const { return m_nCurrentPage; }
    std::span<CPropPage* const> GetPages() const { return m_pages; }
    CObjWithProp* GetShownObject() const { return m_pObject; }
    bool IsDeactivating() const { return m_bDeactivating; }
    bool IsPinned() const { return m_bPinned; }
    void SetPinned(bool pinned) { m_bPinned = pinned; }
    CToolBar& GetToolBar() { return m_wndToolBar; }
    COwnerTabCtrl& GetTabCtrl() { return m_wndTab; }
    CRect& PageArea() { return m_rcPageArea; }
    const CRect& InitialPageArea() const { return m_rcInitialPageArea; }
    // Runs the work after the message being handled now (and before the
    // window goes, should it close first).
    void PostTask(std::function<void()> task);

protected:
    int OnCreate() override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnActivate(UINT state, CWnd* other, bool minimized) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnSize(UINT type, int cx, int cy) override;
    void PostNcDestroy() override;

    // CPropWindowLink.
    using CFrameWnd::OnNotify;
    int OnNotify(CObjWithProp* object, int message) override;
    void OnCloseIfNotPinned() override;

    // The page of an entry of the object's page list: the page kind table's
    // page for the object's run (the object itself, or the element's run;
    // none for another object).
    virtual std::unique_ptr<CPropPage> MakePage(const CPageEntry& entry, CObjWithProp& object);

private:
    LRESULT OnShowObject(WPARAM wParam, LPARAM lParam);
    LRESULT OnObjectGone(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunTasks(WPARAM wParam, LPARAM lParam);
    // The pages of the object that went are deleted after the current
    // message (one of their handlers may be running).
    void RetirePages();
    LRESULT OnReleasePages(WPARAM wParam, LPARAM lParam);
    void Navigate(UINT command);
    void UpdateNavigation(CCmdUI* ui);
    CObjWithProp* TargetOf(UINT command) const;
    bool OnSelChanging();
    LRESULT OnSelChange();
    void PlaceToolBar();
    void PaintHeader(CDC& dc);
    void CommitCurrent();
    void SaveSettings();

    static CPropDialog* s_pWindow;

    CWndRef m_savedFocus;
    CToolBar m_wndToolBar;
    COwnerTabCtrl m_wndTab;
    std::wstring m_strCaption;
    CObjWithProp* m_pObject = nullptr;
    CObjWithProp* m_pNext = nullptr;
    CObjWithProp* m_pPrev = nullptr;
    CObjWithProp* m_pNextSame = nullptr;
    CObjWithProp* m_pPrevSame = nullptr;
    bool m_bPinned = false;
    bool m_bDeactivating = false;
    // The shown object's pages in tab order, and those of an object that
    // went, until the current message is over.
    std::vector<CPropPage*> m_pages;
    std::vector<std::unique_ptr<CPropPage>> m_ownedPages;
    std::vector<std::unique_ptr<CPropPage>> m_retiredPages;
    bool m_bHasPages = false;
    int m_nCurrentPage = 0;
    std::wstring m_strCurrentTitle;
    CRect m_rcPageArea;
    CRect m_rcWindow;
    CRect m_rcInitialPageArea;
    std::vector<std::function<void()>> m_tasks;
};
