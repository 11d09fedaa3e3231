/*
 * Shows the bar length, width and thickness of a connection element and saves them as one text.
 * RefreshBars fills the width list and keeps each row's thickness as item data, which
 * ShowThickness and DoDataExchange read back. A save checks the length first, then the stored
 * spacings against the chosen bar, and writes only when both pass; a failure goes through Refuse.
 * m_bReady is 0 while a save runs and returns to 1 on every way out.
 */
#include "properties/CBarsPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/FrameworkText.h"
#include "properties/CBarsRules.h"
#include "properties/CPropDialog.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <cmath>

namespace {

constexpr UINT kSpacingAdvice = 30189;
constexpr UINT kSumAdvice = 30191;
constexpr UINT kClosing = 30192;
constexpr std::uint32_t kEndPieceShift = 20;

} // namespace

CBarsPage::CBarsPage(CRun* run) : CElementPage(L"CBarsPage", kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kWidth, [this] { OnWidthChanged(); });
}

bool CBarsPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    RefreshBars();
    ApplyLanguageFont(this);
    return true;
}

void CBarsPage::RefreshBars()
{
    CDev* element = Element();
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kWidth));
    if (!element || !list || !m_pRun->HasBarLayouts())
        return;
    list->ResetContent();
    int u = CBarsRules::kDefaultU;
    int width = 0;
    int thickness = 0;
    int row = 0;
    const int endPiece = static_cast<int>((element->m_nCode >> kEndPieceShift) & 0xF);
    // Without an end piece there is no row to choose: row stays 0, and row 0 is asked for with no
    // element to get the one bar to show.
    if (endPiece != 0) {
        row = m_pRun->GetBarLayout(u, width, thickness, element);
    } else {
        int asked = 0;
        m_pRun->GetBarLayout(asked, width, thickness, nullptr);
    }
    SetDlgItemText(kLength, FormatCompound(u));
    if (row != 0) {
        // Rows count from 1. The loop ends when the run answers with another row number than the
        // one asked for.
        for (int r = 1;; ++r) {
            int asked = r;
            int rowWidth = 0;
            int rowThickness = 0;
            if (m_pRun->GetBarLayout(asked, rowWidth, rowThickness, nullptr) != r)
                break;
            list->SetItemData(list->AddString(FormatCompound(rowWidth)), static_cast<DWORD_PTR>(rowThickness));
        }
        // The row is 1-based and the list 0-based, so row 3 selects index 2. A row outside the
        // list falls back to the first entry.
        list->SetCurSel(row > 0 && row <= list->GetCount() ? row - 1 : 0);
    } else {
        bool doubled = false;
        const int shown = CBarsRules::Row0Width(width, doubled);
        const std::wstring text = doubled ? L"2 x " + FormatCompound(shown) : FormatCompound(shown);
        list->SetItemData(list->AddString(text), static_cast<DWORD_PTR>(thickness));
        list->SetCurSel(0);
    }
    ShowThickness();
    // The disabled state is more than display: DoDataExchange takes a disabled width list to mean
    // that no bar is chosen.
    EnableItem(kWidth, row != 0);
    EnableItem(kLength, row != 0);
    SetDlgItemText(kLengthHint,
                   L"(" + FormatCompound(CBarsRules::kMinU) + L"..." + FormatCompound(CBarsRules::kMaxU) + L")");
    ShowItem(kLengthHint, row != 0);
}

void CBarsPage::ShowThickness()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kWidth));
    const int index = list ? list->GetCurSel() : -1;
    SetDlgItemText(kThickness, index >= 0 ? FormatCompound(static_cast<double>(list->GetItemData(index))) : L"");
}

void CBarsPage::OnWidthChanged()
{
    ShowThickness();
    // Saves at once, so a newly picked width is checked and stored without waiting for the page to
    // be left.
    UpdateData(true);
}

void CBarsPage::Refuse(const std::wstring& message, int id)
{
    if (!Deactivating()) {
        CPropDialog* window = Window();
        const bool pinned = window && window->IsPinned();
        if (window)
            window->SetPinned(true);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        // The window is fetched again because it may have gone while the message was up; the
        // earlier pointer must not be used here.
        if (CPropDialog* still = Window())
            still->SetPinned(pinned);
    }
    SelectAndFocus(id);
}

void CBarsPage::DoDataExchange(CDataExchange* pDX)
{
    CDev* element = Element();
    if (!pDX->m_bSaveAndValidate || !element) {
        m_bReady = 1;
        return;
    }
    m_bReady = 0;
    double parsed = 0;
    const std::wstring typed = GetDlgItemText(kLength);
    const bool valid = ParseLength(typed, parsed);
    // Fractions are cut off, not rounded: 150.7 becomes 150 and is written back to the field
    // before the bounds are checked. Text that does not parse counts as 0 and is refused below.
    const int u = valid ? static_cast<int>(std::trunc(parsed)) : 0;
    if (valid && !typed.empty())
        SetDlgItemText(kLength, FormatCompound(u));
    if (!valid || !CBarsRules::UAccepted(u)) {
        Refuse(AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE),
                                {FormatCompound(CBarsRules::kMinU), FormatCompound(CBarsRules::kMaxU)}),
               kLength);
        m_bReady = 1;
        return;
    }
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kWidth));
    const int index = list ? list->GetCurSel() : -1;
    std::wstring bars;
    // With the list disabled or nothing selected, bars stays empty, so the save clears "BARS" and
    // skips the spacing check.
    if (index >= 0 && list->IsWindowEnabled()) {
        const int thickness = static_cast<int>(list->GetItemData(index));
        double width = 0;
        // The width is read back from the item's text. That works because an enabled list holds
        // plain widths; the "2 x " form appears only in the disabled one.
        ParseLength(list->GetLBText(index), width);
        // The spacings as stored: the range's reading widens them for the
        // bar the element has now, not for the one being chosen.
        const std::array<int, 4> spacings = CBarsRules::ParseSpacings(ElementProp(L"ENTRAX"));
        const int endPiece = static_cast<int>((element->m_nCode >> kEndPieceShift) & 0xF);
        const CBarsRules::Refusal refusal = CBarsRules::CheckSpacings(spacings, endPiece, element->GetSubtype(),
                                                                      static_cast<int>(width), thickness);
        if (refusal.Refused()) {
            const std::wstring message = refusal.beginning + FormatCompound(refusal.number) + L" !\n\n" +
                                         qlm::props::PageText(refusal.sum ? kSumAdvice : kSpacingAdvice) +
                                         qlm::props::PageText(kClosing);
            Refuse(message, kWidth);
            m_bReady = 1;
            return;
        }
        bars = CBarsRules::BarsText(u, static_cast<int>(width), thickness);
    }
    if (WriteElementProp(L"BARS", bars)) {
        if (CPavinDoc* doc = m_pRun->GetDocument())
            doc->RebuildRuns();
        RefreshViews();
    }
    m_bReady = 1;
}
