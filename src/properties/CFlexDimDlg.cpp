/*
 * Edits the dimensions of a flexible connection held as a text such as ":a=50,b=25". The caller
 * sets the element, the mode and m_strDims before running the dialog; OnInitDialog picks the
 * numbers out of the text through CFlexRules, and OnOK range-checks the fields and builds a new
 * text. m_nMode decides which letters, labels and bounds apply, while m_bWithY, set as the dialog
 * opens, tells OnOK whether Y takes part. Lengths are shown and read in the document's units,
 * counts as plain numbers.
 */
#include "properties/CFlexDimDlg.h"

#include "app/LanguageWindows.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/core/AfxMessageBox.h"
#include "platform/framework/CEdit.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "platform/core/Messages.h"
#include "properties/CFlexRules.h"
#include "ranges/CRangeElementPageTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <cmath>

namespace {

// Index i goes with kFields[i], so this order must change together with that table and with
// CFlexRules::EtoK.
constexpr wchar_t kEtoKLetters[7] = {L'e', L'f', L'g', L'h', L'l', L'j', L'k'};
// The a-to-f letters of the same fields (the seventh shows 14).
constexpr wchar_t kAtoFLetters[6] = {L'a', L'b', L'e', L'c', L'd', L'f'};
constexpr int kFixedK = 14;

void ShowItem(CWnd& dialog, int id, bool show)
{
    if (CWnd* control = dialog.GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

} // namespace

CFlexDimDlg::CFlexDimDlg(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(BN_CLICKED, kClear, [this] { OnClear(); });
}

// Null without an element or a document; the callers then fall back to plain whole numbers.
const CDimension* CFlexDimDlg::Units() const
{
    const CPavinDoc* doc = m_pElement ? m_pElement->GetDocument() : nullptr;
    return doc ? &doc->GetUnitSystem() : nullptr;
}

bool CFlexDimDlg::DimsWithY() const
{
    const std::wstring* catalog = m_pElement ? m_pElement->GetRunProp(L"Catalog") : nullptr;
    return catalog && ElementPageTraitsOf(*catalog).flexDimsWithY;
}

std::wstring CFlexDimDlg::FormatLength(int value) const
{
    const CDimension* units = Units();
    return units ? units->Format(value) : qlm::FormatText(L"%d", value);
}

bool CFlexDimDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    int values[7] = {};
    if (m_nMode == kModeEtoK) {
        for (int i = 0; i < 7; ++i)
            values[i] = CFlexRules::DimValue(m_strDims, kEtoKLetters[i]);
    } else {
        ShowItem(*this, 1703, false);
        const bool withY = DimsWithY();
        ShowItem(*this, withY ? 1705 : 1704, true);
        // Kept for OnOK, which must read and write Y exactly when its field was shown here.
        m_bWithY = withY;
        if (withY) {
            for (int id : {kY, 1707, kW, 1491})
                ShowItem(*this, id, true);
            SetDlgItemText(kW, FormatLength(m_nWidth));
            const int y = CFlexRules::DimValue(m_strDims, L'y');
            if (y != 0)
                SetDlgItemText(kY, FormatLength(y));
        }
        const wchar_t* labels[6] = {L"A=", L"B=", L"E=", L"C=", L"D=", L"F="};
        for (int i = 0; i < 6; ++i) {
            SetDlgItemText(1696 + i, labels[i]);
            values[i] = CFlexRules::DimValue(m_strDims, kAtoFLetters[i]);
        }
        ShowItem(*this, 1702, false);
        if (CWnd* k = GetDlgItem(kFields[6]))
            k->EnableWindow(false);
        SetDlgItemText(kFields[6], qlm::FormatText(L"%d", kFixedK));
    }
    // In a-to-f mode the seventh field already holds its fixed number, so only six are filled. A
    // zero leaves its field blank, since zero stands for "not given".
    const int shown = m_nMode == kModeEtoK ? 7 : 6;
    for (int i = 0; i < shown; ++i)
        if (values[i] != 0)
            SetDlgItemText(kFields[i], IsCount(kFields[i]) ? qlm::FormatText(L"%d", values[i]) : FormatLength(values[i]));
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

// Gives 0 for a length the units can't parse, which later fails every range check because each
// lower bound is at least 1. Fractions are cut, not rounded: 49.9 becomes 49.
int CFlexDimDlg::ReadField(int field)
{
    const std::wstring text = GetDlgItemText(field);
    if (IsCount(field))
        return qlm::TextToInt(text);
    const CDimension* units = Units();
    bool valid = false;
    const double length = units ? units->Parse(text, nullptr, &valid) : qlm::TextToInt(text);
    // The finite test has to come before the cast, as converting an infinity or NaN to int is
    // undefined.
    if (units && (!valid || !std::isfinite(length)))
        return 0;
    return static_cast<int>(std::trunc(length));
}

int CFlexDimDlg::CheckValue(int value, int lower, int upper, int field)
{
    if (value >= lower && value <= upper)
        return 1;
    const bool count = IsCount(field);
    auto shown = [&](int v) { return count ? qlm::FormatText(L"%d", v) : FormatLength(v); };
    AfxMessageBox(AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE), {shown(lower), shown(upper)}),
                  MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* control = GetDlgItem(field)) {
        // Selecting the whole text lets the user type straight over the refused value.
        if (auto* edit = dynamic_cast<CEdit*>(control))
            edit->SetSel(0, -1);
        control->SetFocus();
    }
    return 0;
}

void CFlexDimDlg::OnOK()
{
    const bool etok = m_nMode == kModeEtoK;
    const bool withY = !etok && m_bWithY;
    int v[7] = {};
    for (int i = 0; i < 6; ++i)
        v[i] = ReadField(kFields[i]);
    // The disabled seventh field shows 14 in a-to-f mode; reading it would keep the test below
    // from ever finding the form empty.
    v[6] = etok ? ReadField(kFields[6]) : 0;
    const int y = withY ? ReadField(kY) : 0;
    // All blank is a valid answer that removes the dimensions. A partly filled form goes on to the
    // checks, where a blank field counts as 0 and is refused.
    const bool empty = v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0 && v[4] == 0 && v[5] == 0 && v[6] == 0 && y == 0;
    if (empty) {
        m_strDims.clear();
        EndDialog(IDOK);
        return;
    }
    // The order of the checks: the fields that differ by mode first.
    if (etok) {
        // The || chain stops at the first failure, so the user gets one message at a time. With
        // k=5 the message gives 10 to 30, the k field takes the focus and the dialog stays open.
        if (!CheckValue(v[6], 10, 30, kFields[6]) || !CheckValue(v[0], 15, 200, kFields[0]) ||
            !CheckValue(v[1], 30, 300, kFields[1]))
            return;
    } else {
        if ((withY && !CheckValue(y, 15, 200, kY)) || !CheckValue(v[1], 15, 200, kFields[1]) ||
            !CheckValue(v[0], 30, 300, kFields[0]))
            return;
    }
    if (!CheckValue(v[2], 1, 100, kFields[2]) || !CheckValue(v[3], 15, 200, kFields[3]) ||
        !CheckValue(v[4], 30, 300, kFields[4]) || !CheckValue(v[5], 1, 100, kFields[5]))
        return;
    if (etok) {
        const int values[7] = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
        m_strDims = CFlexRules::EtoK(values);
    } else {
        const int values[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
        m_strDims = CFlexRules::AtoF(values, withY, y);
    }
    EndDialog(IDOK);
}

// Empties the fields only; m_strDims keeps its text until OK, so a cancelled dialog loses nothing.
// The fixed seventh field of a-to-f mode is left alone and Y is cleared in its place.
void CFlexDimDlg::OnClear()
{
    for (int i = 0; i < 6; ++i)
        SetDlgItemText(kFields[i], L"");
    SetDlgItemText(m_nMode == kModeEtoK ? kFields[6] : kY, L"");
}
