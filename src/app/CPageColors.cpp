/*
 * Edits a working copy of the element colours, which the owner of the page fills beforehand and
 * reads afterwards. The selected list entry leads through EntryColour to one slot of m_clrColors,
 * and both samples mirror that slot. The samples are static fields that ask this page to paint
 * them, so a change of colour becomes visible through RepaintSamples and then OnDrawItem. Choosing
 * a colour writes the slot at once, unless the colour is refused.
 */
#include "app/CPageColors.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CColorDialog.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CListBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/SystemSettings.h"

#include <cstdlib>

namespace {

// The element kind shown by each entry (entries 1 to 4 share kind 1; entry
// 9 is a text of its own).
constexpr int kEntryKinds[CPageColors::kEntryCount] = {8, 1, 1, 1, 1, 32, 64, 7, 0, -1, 99};

std::wstring DeviceLabel(int kind)
{
    const CQuillmarApp* app = CQuillmarApp::Get();
    if (!app)
        return {};
    // Device ids are stored as text, so the number is converted once for the comparison. The first
    // match wins; an unknown kind gives an empty label.
    const std::wstring id = std::to_wstring(kind);
    for (const CDeviceEntry& device : app->m_arrDevices)
        if (device.m_strId == id)
            return device.m_strLabel;
    return {};
}

} // namespace

CPageColors::CPageColors() : CTranslatedPage(IDD)
{
    MapControl(LBN_SELCHANGE, IDC_LIST, [this] { OnSelChange(); });
    MapCommand(IDC_CHOOSE, [this] { OnChooseColor(); });
    MapCommand(IDC_DEFAULT, [this] { OnReset(); });
}

CAppSettings::ElementColour CPageColors::EntryColour(int entry)
{
    // The position is the list entry, so this order must stay in step with kEntryKinds and with
    // the special cases in EntryText.
    constexpr CAppSettings::ElementColour colours[kEntryCount] = {
        CAppSettings::Special,   CAppSettings::Straight1,   CAppSettings::Straight2, CAppSettings::Straight3,
        CAppSettings::Straight4, CAppSettings::UserJoint,   CAppSettings::SystemJoint,
        CAppSettings::PassThrough, CAppSettings::Ending,    CAppSettings::Tapoff,    CAppSettings::UnKnown,
    };
    return entry >= 0 && entry < kEntryCount ? colours[entry] : CAppSettings::Special;
}

std::wstring CPageColors::EntryText(int entry)
{
    if (entry < 0 || entry >= kEntryCount)
        return {};
    // This entry has no kind to look up, so its text comes from the resources.
    if (entry == 9)
        return AfxLoadString(IDS_TAPOFF);
    const std::wstring label = DeviceLabel(kEntryKinds[entry]);
    // These four entries share one label, and the number sets them apart: entry 2 reads as the
    // label followed by "#2".
    if (entry >= 1 && entry <= 4)
        return qlm::FormatText(L"%s #%d", label, entry);
    return label;
}

bool CPageColors::IsTooCloseToHighlight(COLORREF colour, COLORREF highlight)
{
    // All three channels must be close. Against a highlight of (0, 120, 215), the colour (10, 110,
    // 205) is refused, while (11, 120, 215) passes.
    return std::abs(GetRValue(colour) - GetRValue(highlight)) <= 10 &&
           std::abs(GetGValue(colour) - GetGValue(highlight)) <= 10 &&
           std::abs(GetBValue(colour) - GetBValue(highlight)) <= 10;
}

bool CPageColors::OnInitDialog()
{
    CTranslatedPage::OnInitDialog();
    // Subclassing connects the dialog's fields to these members, whose paint handling sends
    // WM_DRAWITEM back to this page.
    SubclassDlgItem(IDC_SAMPLE1, &m_wndSample1);
    SubclassDlgItem(IDC_SAMPLE2, &m_wndSample2);
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST))) {
        list->ResetContent();
        for (int entry = 0; entry < kEntryCount; ++entry)
            list->AddString(EntryText(entry));
        list->SetCurSel(0);
    }
    // SetCurSel does not raise LBN_SELCHANGE, so the state for entry 0, which edits Special, is
    // set by hand here.
    m_nCurrent = 0;
    m_clrSample1 = m_clrSample2 = m_clrColors[CAppSettings::Special];
    ApplyLanguageFont(this);
    return true;
}

void CPageColors::OnSelChange()
{
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    // Without a selection the current entry stays, so m_nCurrent does not become negative here.
    if (!list || list->GetCurSel() < 0)
        return;
    m_nCurrent = list->GetCurSel();
    ShowCurrentColour();
}

void CPageColors::ShowCurrentColour()
{
    if (m_nCurrent >= 0 && m_nCurrent < kEntryCount)
        m_clrSample1 = m_clrSample2 = m_clrColors[EntryColour(m_nCurrent)];
    RepaintSamples();
}

void CPageColors::OnChooseColor()
{
    CColorDialog dialog(m_clrSample1, 0, this);
    if (dialog.DoModal() == IDOK) {
        const COLORREF chosen = dialog.GetColor();
        // A refused colour changes neither the slot nor the samples, so the previous choice
        // remains in force.
        if (IsTooCloseToHighlight(chosen, GetSysColor(COLOR_HIGHLIGHT))) {
            theLanguageUi.WndMessageBox(this, AfxLoadString(IDS_TOO_CLOSE), AfxLoadString(IDS_TOO_CLOSE_CAPTION),
                                        MB_OK | MB_ICONWARNING);
        } else if (m_nCurrent >= 0 && m_nCurrent < kEntryCount) {
            m_clrColors[EntryColour(m_nCurrent)] = chosen;
            m_clrSample1 = m_clrSample2 = chosen;
        }
    }
    if (HasWindow())
        Invalidate();
    RepaintSamples();
}

void CPageColors::OnReset()
{
    for (int colour = 0; colour < CAppSettings::kElementColourCount; ++colour)
        if (colour != CAppSettings::Tapoff)
            m_clrColors[static_cast<std::size_t>(colour)] = CAppSettings::DefaultElementColor(colour);
    // The colours are reset even when the page has no window; only the display update is skipped.
    if (!HasWindow())
        return;
    ShowCurrentColour();
    Invalidate();
}

void CPageColors::RepaintSamples()
{
    // A sample has no window until OnInitDialog has attached it.
    for (COwnerDrawStatic* sample : {&m_wndSample1, &m_wndSample2})
        if (sample->HasWindow())
            sample->Invalidate();
}

void CPageColors::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    // The two samples are filled here; any other control goes to the base class.
    if (item && item->pDC && (id == IDC_SAMPLE1 || id == IDC_SAMPLE2)) {
        item->pDC->FillSolidRect(item->rcItem, id == IDC_SAMPLE1 ? m_clrSample1 : m_clrSample2);
        return;
    }
    CTranslatedPage::OnDrawItem(id, item);
}
