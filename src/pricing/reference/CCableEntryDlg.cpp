/*
 * Lets the user pick a cable entry type by radio button and, for types 3 and 4, a range from a
 * list. The caller sets the type, range and availability row before the dialog opens; OnInitDialog
 * turns them into control states, the handlers mapped in the constructor keep radios and lists in
 * step, and OnOK reads the controls back into the same members.
 */
#include "pricing/reference/CCableEntryDlg.h"

#include "app/LanguageWindows.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/core/FrameworkText.h"

CCableEntryDlg::CCableEntryDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // The radio's position gives the type: 0 to 3 stand for types 1 to 4, and the last one for 36,
    // for which ShowType hides all labels and lists.
    for (std::size_t i = 0; i < kRadios.size(); ++i) {
        const int id = kRadios[i];
        MapCommand(static_cast<UINT>(id), [this, id, i] {
            for (int radio : kRadios)
                CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
            ShowType(i < 4 ? static_cast<int>(i) + 1 : 36);
        });
    }
    MapControl(CBN_SELCHANGE, 1452, [this] { OnRangeList(1334); });
    MapControl(CBN_SELCHANGE, 1453, [this] { OnRangeList(1335); });
}

void CCableEntryDlg::ShowItem(int id, bool show)
{
    // Type 4 has no label, which kLabels marks with id 0.
    if (CWnd* item = id != 0 ? GetDlgItem(id) : nullptr)
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CCableEntryDlg::ShowType(int type)
{
    // Type 1 has no range to choose; its label and list stay hidden too.
    for (int t = 1; t <= 4; ++t) {
        const bool shown = t == type && t != 1;
        ShowItem(kLabels[static_cast<std::size_t>(t - 1)], shown);
        ShowItem(kLists[static_cast<std::size_t>(t - 1)], shown);
    }
}

void CCableEntryDlg::OnRangeList(int radio)
{
    for (int id : kRadios)
        CheckDlgButton(id, id == radio ? BST_CHECKED : BST_UNCHECKED);
}

bool CCableEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto fill = [this](int id, std::initializer_list<std::wstring> entries, int selection) {
        if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
            list->ResetContent();
            for (const std::wstring& entry : entries)
                list->AddString(entry);
            // An index outside the list falls back to the first entry, so a stored range of 0
            // (selection -1) is harmless here.
            list->SetCurSel(selection >= 0 && selection < list->GetCount() ? selection : 0);
        }
    };
    fill(1450, {L"-"}, 0);
    fill(1451, {L"4...6 mm"}, 0);
    fill(1452, {L"1...8 mm", L"8...13 mm", L"13...17 mm", L"17...22 mm"}, m_nType == 3 ? m_nRange - 1 : 0);
    fill(1453, {AfxLoadString(32209), AfxLoadString(32210)}, m_nType == 4 ? m_nRange - 1 : 0);
    for (int id : kRadios)
        CheckDlgButton(id, BST_UNCHECKED);
    if (m_nType >= 1 && m_nType <= 4)
        CheckDlgButton(kRadios[static_cast<std::size_t>(m_nType - 1)], BST_CHECKED);
    else if (m_nType == 36)
        CheckDlgButton(1337, BST_CHECKED);
    // Type 1 shows its label and list at the start (there is only "-").
    for (int t = 1; t <= 4; ++t) {
        ShowItem(kLabels[static_cast<std::size_t>(t - 1)], t == m_nType);
        ShowItem(kLists[static_cast<std::size_t>(t - 1)], t == m_nType);
    }
    // This must follow the loop above, which would show the controls of an unavailable type again.
    // The row is read up to index 44.
    if (m_pRow) {
        for (int t = 1; t <= 4; ++t)
            if (m_pRow[8 + t] == 0)
                for (int id : {kRadios[static_cast<std::size_t>(t - 1)], kLabels[static_cast<std::size_t>(t - 1)],
                               kLists[static_cast<std::size_t>(t - 1)]})
                    ShowItem(id, false);
        if (m_pRow[44] == 0)
            ShowItem(1337, false);
    }
    ApplyLanguageFont(this);
    return true;
}

void CCableEntryDlg::OnOK()
{
    for (std::size_t i = 0; i < kRadios.size(); ++i) {
        CWnd* radio = GetDlgItem(kRadios[i]);
        // A hidden radio can still be checked when the incoming type is not offered. It is
        // skipped, and if no visible radio is checked the type and range keep their incoming
        // values.
        if (!radio || !radio->GetPeer() || !radio->GetPeer()->IsVisible() ||
            IsDlgButtonChecked(kRadios[i]) != BST_CHECKED)
            continue;
        const int type = static_cast<int>(i) + 1;
        m_nType = type == 5 ? 36 : type;
        // Only types 3 and 4 carry a range; the others return 1. Radio 1334 with the third list
        // entry gives type 3, range 3.
        m_nRange = 1;
        if (type == 3 || type == 4)
            if (const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(kLists[i])))
                m_nRange = list->GetCurSel() + 1;
        break;
    }
    EndDialog(IDOK);
}
