#pragma once
// The distance label dialog (30746): the text (where "<Length>" stands for
// the measured value), the measured quantity (in space, along x, y or z,
// each with a preview of its value), opaque background, font, background
// colour, delete and save as default.

#include "view/CLabelDlgBase.h"

class CLabelDistDlg : public CLabelDlgBase {
public:
    static constexpr UINT IDD = 30746;
    static constexpr int IDC_TEXT = 1486;
    // The quantities in the order of the flag value: space, x, y, z.
    static constexpr int kRadios[4] = {1617, 1619, 1620, 1618};
    static constexpr int kPreviews[4] = {1621, 1623, 1624, 1622};

    explicit CLabelDistDlg(CLabelEx& label, CWnd* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnTextChanged();
    void OnSaveDefault();
    int ChosenQuantity() const;
};
