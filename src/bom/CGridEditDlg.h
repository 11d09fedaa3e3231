#pragma once
// The in-place editor of a text cell: a borderless modal dialog holding one
// multi-line edit laid exactly over the cell. It is built from a 50-byte
// dialog template made in memory (the dialog, one edit with id 1000 and the
// cell's alignment) and lives only while the cell painter edits a text cell.
//
// The edit shows the editor's font and text colour on white; it starts with
// the whole text selected. m_strText holds the text in and out.

#include "bom/CGridEdit.h"

#include "platform/framework/CDialog.h"
#include "platform/framework/CFont.h"

#include <array>
#include <cstdint>
#include <string>

class CGridControl;

class CGridEditDlg : public CDialog {
public:
    static constexpr UINT kEditId = 1000;
    static constexpr std::size_t kTemplateSize = 50;
    using Template = std::array<std::uint8_t, kTemplateSize>;

    // rect: the edit's place in the grid's client area; alignment 0 left,
    // 1 centred, 2 right.
    CGridEditDlg(const CRect& rect, const LOGFONT& font, COLORREF colour, int alignment, CGridControl* grid);

    // The dialog template of an editor over rect (screen pixels).
    static Template BuildTemplate(const CRect& rect, int alignment);

    const CRect& GetScreenRect() const { return m_rect; }
    const Template& GetTemplate() const { return m_template; }
    CGridEdit& GetEdit() { return m_edit; }

    std::wstring m_strText;

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam);

    CRect m_rect;
    CFont m_font;
    COLORREF m_colour = 0;
    int m_nAlign = 0;
    CGridControl* m_pGrid = nullptr;
    CGridEdit m_edit;
    Template m_template{};
};
