#pragma once
// The properties of a bill-of-materials column (dialog 198): its width in
// the exports, and whether it goes into the CSV export and into the
// spreadsheet. A check box is offered only when its flag is not negative,
// and neither for a picture column.

#include "platform/framework/CDialog.h"

#include <string>

class CBOMColumnDlg : public CDialog {
public:
    static constexpr UINT IDD = 198;
    static constexpr int IDC_WIDTH = 1021;
    static constexpr int IDC_CSV = 1060;
    static constexpr int IDC_SHEET = 1061;

    explicit CBOMColumnDlg(CWnd* parent = nullptr);

    std::wstring m_strWidth;
    int m_nCsv = 0;   // check box: 1 checked
    int m_nSheet = 0;
    int m_nKind = 20;
    // Whether the check boxes are offered (set from the column's flags).
    bool m_bCsvEnabled = true;
    bool m_bSheetEnabled = true;
    std::wstring m_strCaption;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
