#pragma once
// The format dialog of a bill-of-materials grid (dialog 143): column width
// and row height as texts (the automatic-size text, or pixels), the column
// title, the alignment, the column kind and a font with its colour. The mode
// says what is formatted (a cell, cells, a row, rows, a column, columns,
// everything) and so which controls are offered; the grid fills the fields
// before DoModal and applies them after OK.

#include "platform/framework/CDialog.h"
#include "platform/core/LogFont.h"

#include <string>

class CBOMFormatDlg : public CDialog {
public:
    static constexpr UINT IDD = 143;
    static constexpr int IDC_ROW_HEIGHT = 1020;
    static constexpr int IDC_COL_WIDTH = 1021;
    static constexpr int IDC_TITLE = 1018;
    static constexpr int IDC_ALIGNMENT = 1016;
    static constexpr int IDC_KIND = 1017;
    static constexpr int IDC_FONT = 3;
    // The text that stands for the automatic size.
    static constexpr UINT IDS_AUTO_SIZE = 31455;

    enum Mode { modeCell = 1, modeCells, modeRow, modeRows, modeColumn, modeColumns, modeAll };

    explicit CBOMFormatDlg(CWnd* parent = nullptr);

    // The alignment that suits a column kind: 0 left, 1 centred, 2 right.
    static int AlignmentOfKind(int kind);
    // The title the kind list gives a kind (31520 for kind 18; empty for a
    // kind without one).
    static std::wstring TitleOfKind(int kind);

    std::wstring m_strColWidth;
    std::wstring m_strRowHeight;
    std::wstring m_strTitle;
    int m_nAlign = -1;
    int m_nKind = -1;
    // The caller's font, changed in place by the font dialog; not owned.
    LOGFONT* m_pLogFont = nullptr;
    bool m_bFontChosen = false;
    COLORREF m_clrText = 0;
    int m_nMode = -1;
    std::wstring m_strCaption;

    void OnFont();
    void OnKindChanged();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void FillKinds();
    void EnableOnly(std::initializer_list<int> ids);
};
