#pragma once
// The busway against cable comparison of the reference line being edited
// (dialog 265, modal): the cost of the line built in up to ten ways
// (solutions), from the rule table REF_COMP and the article table, shown as
// a summary of all solutions (a table and a stacked bar chart of material
// and labour) or as the detail of one solution, on the owner-drawn canvas
// 1372. The cable item's unit price and the labour rate are edited in place
// and applied with button 1 (or Enter); the cost items dialog edits the
// prices and times of every item priced from the settings. Print sends the
// canvas to a landscape print job.
//
// The caller sets the input members between construction and DoModal; all
// else is rebuilt in OnInitDialog. What outlives the dialog is what it
// writes to [Comp]: the "IT" keys of the items and the labour rate "MO".

#include "app/COwnerDrawStatic.h"
#include "platform/framework/CDialog.h"
#include "platform/framework/CPrintSettings.h"
#include "pricing/reference/CComparisonData.h"

#include <array>
#include <string>

class CBrush;
class CDC;

class CComparisonDlg : public CDialog {
public:
    static constexpr UINT IDD = 265;
    static constexpr int IDC_COST_ITEMS = 1377;
    static constexpr int IDC_LABOUR_RATE = 1351;
    static constexpr int IDC_CABLE_LABEL = 1376;
    static constexpr int IDC_CABLE_PRICE = 1175;
    static constexpr int IDC_VIEW = 1059;
    static constexpr int IDC_CANVAS = 1372;
    static constexpr int IDC_PRINT = 1453;
    static constexpr COLORREF kMaterialColour = RGB(64, 0, 255);
    static constexpr COLORREF kLabourColour = RGB(128, 0, 128);

    explicit CComparisonDlg(CWnd* parent = nullptr);

    // --- inputs ------------------------------------------------------------------------------
    std::wstring m_strProduct;
    std::wstring m_strConductors;
    int m_nLength = 0;
    int m_nTapOffs = 0;
    int m_nLamps = 0;
    int m_nTees = 0;
    int m_nLampFix = 1;
    int m_nMultiplier = 1;
    int m_nStep = 0; // hundredths
    std::wstring m_strPriceListLabel;
    std::wstring m_strCurrency;
    int m_nPriceList = 0;
    double m_dCoefficient = 1.0;
    int m_nLabourRate = 0; // hundredths of the currency unit per time unit
    CBrush* m_pBackBrush = nullptr;
    CBrush* m_pHeaderBrush = nullptr;
    // The decimal character; 0 takes the user locale's separator.
    wchar_t m_chDecimal = 0;

    // --- the comparison ----------------------------------------------------------------------
    // Reads the two tables for this line; true when a solution has an entry.
    bool Evaluate();
    // Reads (load) or writes the [Comp] "IT" key of every item whose
    // presence flag is not 0.
    void ExchangeItemSettings(bool load);
    void ComputeTotals();
    std::wstring FormatAmount(int value, bool fourDecimals, bool thousands) const;
    // Applies the cable price and labour rate edits.
    void OnApply();
    void OnCostItems();
    void OnPrint();
    // Prints the canvas with these settings (no dialog); false when the
    // job failed.
    bool Print(const CPrintSettings& settings);
    // What the print dialog starts from: the application's printer, in
    // landscape, the whole (single) page, to the printer.
    static CPrintSettings OfferedPrintSettings();

    // Draws the view on the canvas rectangle (the canvas control's client
    // area on screen, the scaled page when printing).
    void PaintCanvas(CDC* dc, const CRect& canvas);
    void DrawSummary(CDC* dc, const CRect& canvas);
    void DrawSolution(CDC* dc, const CRect& canvas);

    CComparisonData& Data() { return m_data; }
    const CComparisonData& Data() const { return m_data; }
    // -1 for the summary, else the 0-based solution shown.
    int View() const { return m_nView; }
    // The item edited in 1175 (1-based): the cable item, else item 1.
    int CableItem() const { return m_nCableItem; }
    wchar_t Decimal() const { return m_chDecimal; }
    CBrush* BackBrush() const { return m_pBackBrush; }
    // The long (list) or short (summary header) name of solution index.
    static std::wstring SolutionName(int index, bool shortName);
    static std::wstring ItemLabel(int item);

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnApply(); }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

private:
    void FillTexts();
    void FillSolutionList();
    void OnViewChange();
    void ShowEdits();
    void RepaintCanvas();
    void DrawChart(CDC* dc, const CRect& area, int left, int unit);
    // A detail row: the label, the quantity with its unit, the unit price,
    // the material, the time per unit, the labour time and the labour.
    std::array<std::wstring, 7> EntryTexts(const CComparisonData::Entry& entry, const CComparisonAmounts& amounts) const;

    COwnerDrawStatic m_canvas;
    CComparisonData m_data;
    int m_nView = -1;
    int m_nCableItem = 1;
    float m_fCablePrice = 0.0f;
    float m_fLabourRate = 0.0f;
};
