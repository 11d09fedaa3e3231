#pragma once
// The picture label dialog (30740): the picture's path with a browse
// button, its scale (25 % to 200 %), bound to the sheet shown, delete. A new
// label asks for its file at once and ends with OK when one was chosen.

#include "view/CLabelDlgBase.h"

class CLabelImageDlg : public CLabelDlgBase {
public:
    static constexpr UINT IDD = 30740;
    static constexpr int IDC_PATH = 1031;
    static constexpr int IDC_BROWSE = 1484;
    static constexpr int IDC_SCALE = 1489;
    static constexpr int IDC_BOUND = 1647;
    static constexpr int kScales[10] = {25, 33, 50, 66, 75, 100, 125, 150, 175, 200};

    CLabelImageDlg(CLabelEx& label, bool isNew, CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The open-file dialog; true when a file was chosen.
    bool Browse();
    void OnPathChanged();

    bool m_bNew;
};
