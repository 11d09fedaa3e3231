#pragma once
// The dimension dialog of a flexible connection (a to f, and y on JT) or of
// a JR cover (e to k): the typed dimensions become a text beginning with
// ':' that the caller appends to its property. A refused value keeps the
// dialog open; nothing reaches the caller until OK succeeds.

#include "platform/framework/CDialog.h"

#include <string>

class CDev;
class CDimension;

class CFlexDimDlg : public CDialog {
public:
    static constexpr UINT IDD = 30754;
    static constexpr int kModeAtoF = 0;
    static constexpr int kModeEtoK = 1;
    // The fields in the order of the e-to-k letters e, f, g, h, l, j, k.
    static constexpr int kFields[7] = {1691, 1692, 1693, 1499, 1695, 1694, 1500};
    static constexpr int kY = 1623;
    static constexpr int kW = 1490;
    static constexpr int kClear = 3;

    explicit CFlexDimDlg(CWnd* parent = nullptr);

    // Set by the caller before running the dialog.
    CDev* m_pElement = nullptr;
    int m_nMode = kModeEtoK;
    std::wstring m_strDims;
    int m_nWidth = 0;

    // 1 when lower <= value <= upper, else 0 after the range message (plain
    // numbers or lengths), the field focused.
    int CheckValue(int value, int lower, int upper, int field);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnClear();
    // Whether the run's range adds the offset Y and the bar width to the
    // A-F dimensions.
    bool DimsWithY() const;
    bool IsCount(int field) const { return field == 1693 || field == 1694; }
    int ReadField(int field);
    std::wstring FormatLength(int value) const;
    const CDimension* Units() const;

    std::wstring m_strCaption;
    bool m_bWithY = false;
};
