#pragma once
// The sections editor of a JDP line of variant 10 or 11 (dialog 273): one
// tab per section record of the line, on which the user sets the section's
// two counts and its quantity (by their spins) and its slot type, sub-type,
// class and indexes (by lists). The dialog edits a copy of the line: OK
// copies it back over the form's line in one Assign, Cancel drops it. The
// quantities always add up to the total given at opening
// (CRefLine::SetSectionTotal).

#include "platform/framework/CDialog.h"
#include "platform/framework/CTabCtrl.h"
#include "pricing/reference/CRefLine.h"

class CLineSectionsDlg : public CDialog {
public:
    static constexpr UINT IDD = 273;
    static constexpr int IDC_TABS = 1445;
    static constexpr int IDC_FRAME = 1045;
    static constexpr int IDC_COUNT1 = 1341;
    static constexpr int IDC_COUNT1_SPIN = 1342;
    static constexpr int IDC_COUNT2 = 1346;
    static constexpr int IDC_COUNT2_SPIN = 1347;
    static constexpr int IDC_QUANTITY = 1343;
    static constexpr int IDC_QUANTITY_SPIN = 1344;
    static constexpr int IDC_SLOT_TYPE = 1448;
    static constexpr int IDC_SUB_TYPE = 1446;
    static constexpr int IDC_CLASS = 1444;
    static constexpr int IDC_INDEX1 = 1443;
    static constexpr int IDC_EXTRA1 = 1167;
    static constexpr int IDC_INDEX2 = 1447;
    static constexpr int IDC_EXTRA2 = 1168;
    static constexpr int IDC_INDEX2_LABEL = 1099;
    static constexpr int IDC_EXTRA2_LABEL = 1100;
    static constexpr int IDC_NOTE = 1101;
    static constexpr int IDC_PICTURE10 = 1442;
    static constexpr int IDC_PICTURE10_TWO = 1451;
    static constexpr int IDC_PICTURE11 = 1441;
    static constexpr int IDC_PICTURE11_TWO = 1452;
    static constexpr UINT IDS_TAB = 32192;

    explicit CLineSectionsDlg(CWnd* parent = nullptr);

    // Inputs, set before DoModal.
    CRefLine* m_pLine = nullptr;
    int m_nTotal = 1;
    const int* m_pRow = nullptr;   // the availability row R (at least 49 options)
    const int* m_pTable = nullptr; // the section slot table T (14 entries)
    int m_nVariant = 10;
    wchar_t m_chDecimal = L'.';
    int m_nNote = 0;

    // The working copy.
    const CRefLine& WorkingLine() const { return m_line; }
    // The largest count: 10 with variant 10, else 5.
    int MaxCount() const { return m_nVariant == 10 ? 10 : 5; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CRefSection& Current();
    int CurrentTab() const;
    void ShowTab();
    void OnSpin(int spin, NMHDR* header, LRESULT* result);
    void OnCountChange(int field);
    void OnQuantity(int delta);
    void OnSlotType();
    void OnSubType();
    void OnListStore(int list, int field);
    void SyncTabs();
    void FillList(int id, const std::vector<std::pair<std::wstring, int>>& entries);
    bool SelectData(int id, int value);
    int SelectedData(int id, int fallback) const;
    int ShownNumber(int id) const;
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);

    CRefLine m_line;
    CTabCtrl m_tabs;
    bool m_bUpdating = false;
    CRect m_rcCount1;
    CRect m_rcCount1Spin;
    CRect m_rcCount1Shifted;
    CRect m_rcCount1SpinShifted;
};
