#pragma once
// The cable entry dialog of a JDP line (dialog 30736): the type of its
// cable entries (1 to 4, or 36 for none) and, for types 3 and 4, the cable
// range from a list. The availability row says which types are offered.

#include "platform/framework/CDialog.h"

#include <array>

class CBrush;

class CCableEntryDlg : public CDialog {
public:
    static constexpr UINT IDD = 30736;
    static constexpr std::array<int, 5> kRadios = {1332, 1333, 1334, 1335, 1337};
    static constexpr std::array<int, 4> kLabels = {1447, 1448, 1449, 0};
    static constexpr std::array<int, 4> kLists = {1450, 1451, 1452, 1453};

    explicit CCableEntryDlg(CWnd* parent = nullptr);

    // In: the line's entry type and 1-based range index; out after OK: the
    // chosen ones.
    int m_nType = 1;
    int m_nRange = 1;
    // Entries 9 to 12 and 44 of the line kind's availability row.
    const int* m_pRow = nullptr;
    CBrush* m_pBrush = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowType(int type);
    void OnRangeList(int radio);
    void ShowItem(int id, bool show);
};
