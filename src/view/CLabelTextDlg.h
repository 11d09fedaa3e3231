#pragma once
// The text label dialog (30739): the text in three editors (left, centred,
// right aligned; only the chosen alignment's shows), the alignment, the
// opaque background, font and background colour, bound to the sheet shown,
// attached to the selected element, delete and save as default.

#include "view/CLabelDlgBase.h"

class CLabelTextDlg : public CLabelDlgBase {
public:
    static constexpr UINT IDD = 30739;
    static constexpr int IDC_TEXT_LEFT = 1486;
    static constexpr int IDC_TEXT_CENTRE = 1487;
    static constexpr int IDC_TEXT_RIGHT = 1488;
    static constexpr int IDC_ALIGNMENT = 1016;
    static constexpr int IDC_BOUND = 1647;
    static constexpr int IDC_ATTACHED = 1648;
    static constexpr UINT kAlignmentTexts[3] = {31497, 31498, 31499};

    explicit CLabelTextDlg(CLabelEx& label, CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnFontChosen() override;
    void OnBackgroundChosen() override { ShowColours(); }

private:
    void OnTextChanged(int id);
    void OnAlignment();
    void OnSaveDefault();
    // The editors in the kept text colour, on the kept background colour
    // while the opaque box is checked.
    void ShowColours();
    // The alignment flags of the chosen combo item (0x10, none, 0x20).
    std::uint32_t ChosenAlignment() const;
    int AlignmentItem() const;

    bool m_bCopying = false;
    // The kept font at the screen's size, shown in the three editors.
    CFont m_preview;
};
