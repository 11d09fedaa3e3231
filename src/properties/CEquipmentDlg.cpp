/*
 * Edits six dimensions through one set of edit boxes, backed either by the element's equipment box
 * or by its "CAP8" text. Opening loads the source into m_nDim, converts it for a pack unit, and
 * only then writes the edits. OK reads the edits back, clamps them and stores them by the reverse
 * path. The caller sets the element, mode and title before running the dialog, because the filling
 * depends on them.
 */
#include "properties/CEquipmentDlg.h"

#include "app/LanguageWindows.h"
#include "document/CDimension.h"
#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "properties/PageTexts.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/CRun.h"

#include <cmath>

namespace {

constexpr UINT kPresetLabels = 30185;
constexpr int kCoverCaption = 1469;
constexpr int kSizeGroup = 1470;

// Empty parts are kept and there is at least one part, even for an empty text, so positions in the
// result match the positions between slashes.
std::vector<std::wstring> SplitSlash(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(L'/', start);
        parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

CEquipmentDlg::CEquipmentDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(CBN_SELCHANGE, kPresets, [this] { OnSelChangePreset(); });
}

// The document keeps ownership; the pointer is good only while the box stays in its list. The
// result is null without a document or a box of this element.
CEquipmentBox* CEquipmentDlg::FindBox(const CDev& element)
{
    CPavinDoc* doc = element.GetDocument();
    if (!doc)
        return nullptr;
    auto& boxes = doc->GetEquipmentBoxes();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (*it && (*it)->m_pOwner == &element)
            return it->get();
    return nullptr;
}

const CDimension* CEquipmentDlg::Units() const
{
    const CPavinDoc* doc = m_pElement ? m_pElement->GetDocument() : nullptr;
    return doc ? &doc->GetUnitSystem() : nullptr;
}

std::wstring CEquipmentDlg::Format(int value) const
{
    const CDimension* units = Units();
    return units ? units->Format(value) : qlm::FormatText(L"%d", value);
}

// Text that the unit system rejects, or that is not finite, reads as 0, which the later clamping
// moves into range. The value is limited to a billion either way before the cast, so that it fits
// an int, and decimals are cut off, not rounded.
int CEquipmentDlg::Read(int id) const
{
    const std::wstring text = GetDlgItemText(id);
    const CDimension* units = Units();
    bool valid = false;
    const double value = units ? units->Parse(text, nullptr, &valid) : std::wcstod(text.c_str(), nullptr);
    if ((units && !valid) || !std::isfinite(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

// True when bits 26 and 27 of the code hold 1. Loading and storing must both use this test, or the
// sixth dimension would not convert back.
bool CEquipmentDlg::SideOne() const { return m_pElement && ((m_pElement->m_nCode >> 26) & 3) == 1; }

bool CEquipmentDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_nMode == kModeCover)
        FillCover();
    else
        FillDimensions();
    // Runs after either filling, which has set m_nDim by then.
    for (std::size_t i = 0; i < kEdits.size(); ++i)
        SetDlgItemText(kEdits[i], Format(m_nDim[i]));
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

void CEquipmentDlg::FillCover()
{
    m_strCaption = GetDlgItemText(kCoverCaption);
    SetWindowText(m_strCaption);
    const std::wstring* cap8 = m_pElement ? m_pElement->GetProp(L"CAP8") : nullptr;
    m_nDim = CEquipmentRules::ParseCap8(cap8 ? *cap8 : std::wstring());
    // "CAP8" holds five values, so the sixth edit has no use in this mode.
    if (CWnd* d5 = GetDlgItem(kEdits[5]))
        d5->ShowWindow(SW_HIDE);
}

void CEquipmentDlg::FillDimensions()
{
    const std::wstring* catalog = m_pElement ? m_pElement->GetRunProp(L"Catalog") : nullptr;
    m_bPack = catalog && ElementPageTraitsOf(*catalog).feedPacks && m_pElement->GetSubtype() == 4;
    if (m_bPack)
        SetDlgItemText(kSizeGroup, GetDlgItemText(kSizeGroup) + L" A/B/C");
    m_pBox = m_pElement ? FindBox(*m_pElement) : nullptr;
    if (m_pBox) {
        for (std::size_t i = 0; i < 6; ++i)
            m_nDim[i] = m_pBox->m_nDims[i];
        // Must come before the presets are filled, since they are compared with the shown values
        // and not with the stored ones.
        if (m_bPack)
            m_nDim = CEquipmentRules::ToShown(m_nDim, SideOne());
    }
    FillPresets();
    // Cleared only after the presets are filled. A title that is still set keeps OnSelChangePreset
    // from writing the edits, so the opening call only locks them, while a later choice by the
    // user fills them in.
    m_strTitle.clear();
}

// Walks the labels from the last one back and inserts each at the top, which restores their order
// in the text. The last label gets item data -1 and means free entry; the others carry the index
// of their preset, 0 to 2, and are left out when the housing table gives no usable row.
void CEquipmentDlg::FillPresets()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPresets));
    const std::vector<std::wstring> labels = SplitSlash(qlm::props::PageText(kPresetLabels));
    const CRun* run = m_pElement ? m_pElement->m_pRun : nullptr;
    int current = -1;
    if (list)
        list->ResetContent();
    for (int j = 0; j < 4 && j < static_cast<int>(labels.size()); ++j) {
        const std::wstring& label = labels[labels.size() - 1 - static_cast<std::size_t>(j)];
        if (j > 0) {
            const std::wstring key = CEquipmentRules::PresetKey(m_strTitle, j);
            if (!run || key.empty())
                continue;
            const CHousingRow row = run->GetHousing(key);
            // For the two derived keys the fourth character of the row's calibre must also equal
            // that of the key.
            if (row.m_strCalibre.empty() ||
                ((j == 1 || j == 2) && (row.m_strCalibre.size() < 4 || key.size() < 4 || row.m_strCalibre[3] != key[3])))
                continue;
            m_presets[static_cast<std::size_t>(j - 1)] = CEquipmentRules::FromHousing(row);
            m_hasPreset[static_cast<std::size_t>(j - 1)] = true;
            // If several presets equal the current dimensions, the last one tested is selected.
            if (m_presets[static_cast<std::size_t>(j - 1)] == m_nDim)
                current = j - 1;
        }
        if (list) {
            list->InsertString(0, label);
            list->SetItemData(0, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(j - 1)));
        }
    }
    const bool shown = m_strTitle.starts_with(L"DRM") || m_strTitle.starts_with(L"PZV");
    if (!list)
        return;
    // With no match, current is -1 and this selects the free entry item.
    for (int i = 0; i < list->GetCount(); ++i)
        if (static_cast<int>(static_cast<std::intptr_t>(list->GetItemData(i))) == current)
            list->SetCurSel(i);
    if (!shown) {
        list->ShowWindow(SW_HIDE);
        return;
    }
    list->ShowWindow(SW_SHOW);
    if (current >= 0)
        OnSelChangePreset();
}

void CEquipmentDlg::OnSelChangePreset()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPresets));
    const int index = list ? list->GetCurSel() : -1;
    const int preset = index >= 0 ? static_cast<int>(static_cast<std::intptr_t>(list->GetItemData(index))) : -1;
    if (preset >= 0 && preset < 3 && m_strTitle.empty())
        for (std::size_t i = 0; i < kEdits.size(); ++i)
            SetDlgItemText(kEdits[i], Format(m_presets[static_cast<std::size_t>(preset)][i]));
    // A preset locks the edits; free entry, or no selection, opens them for typing.
    for (int id : kEdits)
        if (CWnd* edit = GetDlgItem(id))
            edit->EnableWindow(preset < 0);
}

void CEquipmentDlg::OnOK()
{
    CEquipmentRules::Dims typed{};
    for (std::size_t i = 0; i < kEdits.size(); ++i)
        typed[i] = Read(kEdits[i]);
    // Clamping works on the values as shown, so it comes before the conversion back to the box's
    // own form.
    m_nDim = CEquipmentRules::Clamp(typed, m_bPack);
    if (m_nMode == kModeCover) {
        if (m_pElement)
            m_pElement->SetProp(L"CAP8", CEquipmentRules::FormatCap8(m_nDim));
    } else if (m_pBox) {
        const CEquipmentRules::Dims stored = m_bPack ? CEquipmentRules::FromShown(m_nDim, SideOne()) : m_nDim;
        for (std::size_t i = 0; i < 6; ++i)
            m_pBox->m_nDims[i] = stored[i];
    } else {
        // Without a box there is nothing to edit.
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(IDOK);
}
