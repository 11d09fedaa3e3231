#pragma once
// The reference editor of a bill-of-materials grid: a borderless modal
// dialog holding one combo box laid exactly over the cell, whose list holds
// every label of the run's element-type table. It is built from a 50-byte
// dialog template made in memory (the dialog and one combo box with id
// 1000) and lives only while the grid's BeginEdit runs.
//
// The combo box shows the cell's font and text colour on white and starts
// with its whole text selected and no item chosen; Enter ends with OK,
// Escape with Cancel. m_strText holds the text in and out.

#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"

#include <array>
#include <cstdint>
#include <string>

class CComboBox;
class CRun;

class CBOMListEditDlg : public CDialog {
public:
    static constexpr UINT kComboId = 1000;
    static constexpr std::size_t kTemplateSize = 50;
    // Items the open list shows at a time.
    static constexpr int kVisibleItems = 6;
    using Template = std::array<std::uint8_t, kTemplateSize>;

    // rect: the cell in the grid's client area (made screen coordinates
    // through the grid window).
    CBOMListEditDlg(const CRect& rect, const LOGFONT& font, COLORREF colour, CRun* run, CWnd* grid);

    // The dialog template of an editor over rect (screen pixels).
    static Template BuildTemplate(const CRect& rect);
    // The height of the open list: six items, or one more than the count
    // when that is less.
    static int DropDownHeight(int itemHeight, int count);

    const CRect& GetScreenRect() const { return m_rect; }
    const Template& GetTemplate() const { return m_template; }
    // The height of one list item in the editor's font.
    int GetItemHeight() const { return m_nItemHeight; }

    std::wstring m_strText;

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    int MeasureItemHeight(CWnd& combo) const;

    CRect m_rect;
    LOGFONT m_lf;
    CFont m_font;
    COLORREF m_colour = 0;
    CRun* m_pRun = nullptr;
    CWnd* m_pGrid = nullptr;
    int m_nItemHeight = 0;
    Template m_template{};
};
