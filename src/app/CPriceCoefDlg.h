#pragma once
// The price coefficient popup (template 208) of a design document: the
// global coefficient on the sale prices, typed directly, as a percentage, or
// derived from a target total that is then spread over the runs so that the
// run totals add up to it exactly. It shows the price list's date and money
// and closes as soon as it loses the activation, except while it exchanges
// data or shows the cost summary.

#include "document/CPriceCoefWindow.h"
#include "platform/framework/CDialog.h"

#include <memory>
#include <string>

class CPavinDoc;

class CPriceCoefDlg : public CDialog, public CPriceCoefWindow {
public:
    static constexpr UINT IDD = 208;
    static constexpr int IDC_TOTAL = 1007;
    static constexpr int IDC_TIME = 1008;
    static constexpr int IDC_WEIGHT = 1009;
    static constexpr int IDC_APPLY = 1078;
    static constexpr int IDC_COEF = 1079;
    static constexpr int IDC_PERCENT = 1080;
    static constexpr int IDC_COST_SUMMARY = 1081;
    static constexpr int IDC_BASE_DATE = 1293;
    static constexpr int IDC_BASE_MONEY = 1294;
    static constexpr UINT kInfoBitmap = 31068;

    explicit CPriceCoefDlg(CWnd* parent = nullptr);

    // The popup of the document, not yet shown.
    static std::unique_ptr<CPriceCoefDlg> MakeFor(CPavinDoc& doc);
    // Made again where the last window was (at its template's place the
    // first time) over the main window, and shown.
    void Show() override;
    void Close() override;

    // Button 1078 and the Enter key: applies the coefficient or the target
    // total typed in edit 1007; the dialog stays open.
    void OnApply();
    // Edit 1079 from edit 1080 (c = (100 - p) x 0.01) and the other way
    // round (p = (1 - c) x 100).
    void OnCoefFromPercent();
    void OnPercentFromCoef();

    // Gives the project's line-0 sale price after the coefficient the target
    // total and spreads it over the runs in proportion to theirs: runs from
    // the last down to the second take their share (whole numbers when the
    // target is whole), the first run the rest, so that they add up to the
    // target exactly. Nothing is spread when the project's total is 0.
    static void SpreadTotal(CPavinDoc& doc, double target);

    float m_fCoef = 1.0f;
    std::wstring m_strWeight;
    std::wstring m_strTotal;
    std::wstring m_strTime;
    float m_fPercent = 0.0f;
    CPavinDoc* m_pDoc = nullptr;
    std::wstring m_strCaption;
    std::wstring m_strLastTotal;
    int m_bUpdating = 0;
    int m_bBusy = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // Escape and the close message take the window away.
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnActivate(UINT state, CWnd* other, bool minimized) override;

private:
    // Button 1081: the alternatives that cost less than their run.
    void OnCostSummary();
    // Writes a text into one of the two tied edits without the other
    // following it back.
    void WriteTied(int id, const std::wstring& text);
};
