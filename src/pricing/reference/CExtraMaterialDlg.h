#pragma once
// The extra material dialog of the reference line page (dialog 263): per
// category (RefExtraMaterial) a picture and up to nine material lines, each
// with a label and a quantity that goes to one of the line's category
// counters 16 to 44. Quantities typed in several categories are kept in a
// copy of the counters until OK writes them; Cancel writes nothing.

#include "platform/framework/CDialog.h"
#include "pricing/reference/RefExtraMaterial.h"

#include <array>

class CRefFormModel;

class CExtraMaterialDlg : public CDialog {
public:
    static constexpr UINT IDD = 263;
    static constexpr int kLines = 9;
    static constexpr int IDC_CATEGORY = 1059;
    static constexpr std::array<int, kLines> kEdits = {1233, 1230, 1239, 1245, 1236, 1242, 1302, 1305, 1251};
    static constexpr std::array<int, kLines> kSpins = {1234, 1231, 1240, 1246, 1237, 1243, 1303, 1306, 1252};
    static constexpr std::array<int, 3> kChecks = {1019, 1020, 1021};
    static int LabelId(int line) { return 1266 + line; }

    // Mode 0 from the extra material button, 1 the JDP mode.
    CExtraMaterialDlg(CRefFormModel& model, int mode, CWnd* parent = nullptr);

    // What the computed labels and the follow-up quantities read from the
    // form: its Fix1 quantity and the two length fields (JBX check boxes).
    int m_nFixQuantity = 0;
    int m_nFillerField = 0;
    int m_nStraightField = 0;
    bool m_bSpecialAccessory = false;

    int Counter(int index) const { return m_copy[static_cast<std::size_t>(index - 16)]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool ShowCategory(bool save);
    bool TakeQuantities();
    std::wstring LabelText(const CRefMaterialEntry& entry) const;
    void OnFirstQuantity();
    void OnCheck(int index);
    void ShowItem(int id, bool show);
    int JbxValue() const { return m_nFillerField + 2 * m_nStraightField; }

    CRefFormModel& m_model;
    int m_nMode;
    CRefExtraLine m_line;
    CRefExtraCategories m_categories;
    int m_nIndex = 0;
    std::array<int, 29> m_copy;
    std::array<int, kLines> m_lineCounter{}; // counter shown, 1 a heading, 0 none
    bool m_bFollowing = false;
};
