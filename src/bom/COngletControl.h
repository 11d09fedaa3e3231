#pragma once
// The row of sheet tabs along the bottom of the bill-of-materials view: tab
// 0 the project, one tab per run. The tabs hang below the table like a
// workbook's sheet tabs (the current one raised, bold and joined to the
// table), scroll with four arrow buttons when they do not fit, change with
// the mouse and the Left and Right keys, and can be dragged to another
// place, which reorders the runs through the parent (COngletReorder).
//
// Every change of the current tab is told to the parent twice with WM_NOTIFY
// (wParam the control id, lParam a COngletNotify): code 1 before (a non-zero
// answer cancels it; the current tab is still the old one) and code 2 after.
//
// With orientation 0 everything is drawn mirrored top to bottom: the
// logical y axis starts at the bottom pixel row and points up. Rectangles of
// the tabs and of the scroll buttons are logical.

#include "bom/COngletItem.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/MessageTypes.h"

#include <memory>
#include <string>
#include <vector>

struct COngletNotify {
    NMHDR hdr;
    int userFlag = 0; // 1 for clicks and keys
};

class COngletControl : public CWnd {
public:
    enum Code { codeChanging = 1, codeChanged = 2 };
    // Scroll buttons, and none.
    enum Button { btnFirst = -8, btnPrevious = -5, btnNext = -6, btnLast = -9, btnNone = -7 };
    static constexpr UINT kArrowBitmap = 222;
    static constexpr UINT_PTR kRepeatTimer = 15;
    static constexpr UINT kRepeatDelay = 500;
    static constexpr const wchar_t* kClassName = L"OngletControl";

    COngletControl();
    ~COngletControl() override;

    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id, int orientation);

    void AddTab(const std::wstring& text);
    void RemoveTab(int index);
    void SetTabText(int index, const std::wstring& text);
    int GetCurSel() const { return m_nCurrent; }
    COngletItem* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    // 0 when the parent cancelled the change, else 1.
    int SetCurSel(int index, int userFlag);
    int SelectNext(bool forward);
    // The fonts of the current tab (bold) and the others, from the font or,
    // without one, the parent's.
    void SetFont(const CFont* font, bool redraw);
    // The strip deletes the brushes when it goes.
    void SetBrushes(std::unique_ptr<CBrush> background, std::unique_ptr<CBrush> current);
    void SetTextColors(COLORREF other, COLORREF current);

    // A tab drawn bold even when not current (-1 none).
    int GetMarkedTab() const { return m_nMarked; }
    void SetMarkedTab(int tab) { m_nMarked = tab; }
    int GetFirstTab() const { return m_nFirst; }
    int GetStripHeight() const { return m_nHeight; }
    int GetPressedButton() const { return m_nPressed; }
    int GetDropTarget() const { return m_nDrop; }
    const CRect& GetArrowRect() const { return m_rcArrows; }

    // Lays the tabs out on one line from the first shown tab.
    void Layout(int first);
    bool IsTabVisible(int index) const;
    bool IsTabWhollyVisible(int index) const;
    bool NeedsArrows() const;
    // Scrolls until the tab shows whole (or is the first shown).
    void EnsureVisible(int index);
    // A tab index, a scroll button (btnFirst .. btnLast), or -1; the point in
    // logical coordinates.
    int HitTest(CPoint point) const;
    // One step of a scroll button.
    void ScrollByArrow(int button);
    // The client point of the mouse as a logical point.
    CPoint ToLogical(CPoint client) const;

protected:
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The notification to the parent; its answer.
    LRESULT Notify(int code, int userFlag);
    void InvalidateTab(int index);
    void PrepareMirror(CDC& dc) const;
    void PaintStrip(CDC& dc);
    void DrawArrows(CDC& dc);
    void DrawFocus();
    void DrawDropMarker(int tab);
    void EraseDropMarker(int tab);
    void PressArrow();
    void EndPress();
    void MakeFonts(const LOGFONT& base, int lightWeight);
    bool IsUselessStep(int button) const;
    int LastTab() const { return GetItemCount() - 1; }

    std::vector<std::unique_ptr<COngletItem>> m_tabs;
    int m_nCurrent = 0;
    int m_nFirst = 0;
    int m_nMarked = -1;
    int m_nPressed = btnNone;
    bool m_bOutside = false;
    int m_nDrop = 0;
    int m_nOrientation = 1;
    int m_nHeight = 0;
    CRect m_rcArrows;
    std::unique_ptr<CFont> m_pBold;
    std::unique_ptr<CFont> m_pLight;
    std::unique_ptr<CBrush> m_pBackground;
    std::unique_ptr<CBrush> m_pCurrentBrush;
    COLORREF m_clrOther = 0;
    COLORREF m_clrCurrent = 0;
    bool m_bLayoutGuard = false;
    // The scroll-button picture: six images side by side.
    CBitmap m_arrows;
    int m_nArrowWidth = 61;
    int m_nArrowHeight = 17;
};
