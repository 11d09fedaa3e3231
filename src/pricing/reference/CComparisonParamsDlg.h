#pragma once
// The cost items dialog of the comparison (dialog 266, modal): the unit
// price and labour time per unit of every item priced from the settings,
// twelve rows a page, paged with a scroll bar. "Filtre" lists only the items
// that a solution uses. The dialog edits a copy of the prices and times;
// OK copies it back to the comparison dialog, Cancel drops it.

#include "platform/framework/CDialog.h"

#include <array>

class CComparisonDlg;

class CComparisonParamsDlg : public CDialog {
public:
    static constexpr UINT IDD = 266;
    static constexpr int kRows = 12;
    static constexpr int IDC_SCROLL = 1292;
    static constexpr int IDC_PAGE_TEXT = 1433;
    static constexpr int IDC_FILTER = 1325;
    static constexpr int IDC_HELP_BUTTON = 1434;
    struct RowIds {
        int label;
        int price;
        int unit;
        int time;
    };
    static constexpr std::array<RowIds, kRows> kRowIds = {{{1378, 1379, 1380, 1381},
                                                           {1382, 1383, 1385, 1384},
                                                           {1386, 1387, 1389, 1388},
                                                           {1390, 1391, 1393, 1392},
                                                           {1394, 1395, 1397, 1396},
                                                           {1402, 1403, 1405, 1404},
                                                           {1406, 1407, 1409, 1408},
                                                           {1410, 1411, 1413, 1412},
                                                           {1414, 1415, 1417, 1416},
                                                           {1418, 1419, 1421, 1420},
                                                           {1422, 1423, 1425, 1424},
                                                           {1426, 1427, 1429, 1428}}};

    explicit CComparisonParamsDlg(CWnd* parent = nullptr);

    // The comparison dialog that opened this one; set before DoModal.
    CComparisonDlg* m_pComparison = nullptr;

    // Shows page (1-based); false for a page below 1 or above the count.
    bool ShowPage(int page);
    // Fills a row from its item (show) or stores its two edits (not show);
    // false when the row shows no item.
    bool ShowRow(int row, bool show);
    // An edit of a row lost the focus: kind 1 the price, 2 the time.
    void OnEditKillFocus(int kind, int row);
    int Page() const { return m_nPage; }
    int PageCount() const { return m_nPages; }
    // The item a row shows (1 to 40), 0 for none.
    int RowItem(int row) const { return m_rowItems[static_cast<std::size_t>(row)]; }
    int Price(int item) const { return m_prices[static_cast<std::size_t>(item - 1)]; }
    int Time(int item) const { return m_times[static_cast<std::size_t>(item - 1)]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    void OnFilter();
    void OnHelp();
    void FocusOK();

    std::array<int, 40> m_prices{};
    std::array<int, 40> m_times{};
    std::array<int, kRows> m_rowItems{};
    int m_nPage = 1;
    int m_nPages = 1;
    bool m_bRecount = true;
};
