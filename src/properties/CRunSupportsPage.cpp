/*
 * Edits the support properties of a run: automatic mode, spacing, extra count, kind and riser
 * fixing. OnInitDialog copies the properties into members and controls, OnShowWindow sets up the
 * riser controls each time the page appears, and DoDataExchange checks the input and writes it
 * back. The spacing is held twice, as the number m_nSpacing and as the formatted text
 * m_strSpacing, and ShowSpacing sets both together.
 */
#include "properties/CRunSupportsPage.h"

#include "app/LanguageWindows.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/DataExchange.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <cmath>

namespace {

std::wstring Compound(const CRun& run, int length)
{
    const CPavinDoc* doc = run.GetDocument();
    return doc ? doc->GetUnitSystem().FormatCompound(length) : qlm::FormatText(L"%d", length);
}

std::wstring Main(const CRun& run, int length)
{
    const CPavinDoc* doc = run.GetDocument();
    return doc ? doc->GetUnitSystem().Format(length) : qlm::FormatText(L"%d", length);
}

} // namespace

CRunSupportsPage::CRunSupportsPage(CRun* run) : CPropPage(kTemplate, run)
{
    // A click saves at once, which also enables or greys the dependent controls.
    MapControl(BN_CLICKED, kAuto, [this] { UpdateData(true); });
}

// Leaves the spacing edit itself untouched: the caller must transfer m_strSpacing, through
// UpdateData or SetDlgItemText.
void CRunSupportsPage::ShowSpacing(int spacing)
{
    m_nSpacing = spacing;
    SetDlgItemText(kSpacingMain, Main(*m_pRun, spacing));
    m_strSpacing = Compound(*m_pRun, spacing);
}

bool CRunSupportsPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    m_bAuto = RunProp(L"SupportAuto") == L"1" ? 1 : 0;
    ShowSpacing(qlm::TextToInt(RunProp(L"SupportPas")));
    m_nExtra = qlm::TextToInt(RunProp(L"SupportPlus"));
    if (auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(kKind))) {
        kinds->ResetContent();
        const int wanted = qlm::TextToInt(RunProp(L"SupportH"));
        for (const CDevTypeRow& row : m_pRun->GetDevTypes()) {
            // Only rows of type 80 whose sub-id begins with 0 become kinds; an empty sub-id is
            // skipped too.
            if (qlm::TextToInt(row.m_strId) != 80 || row.m_strSubId.compare(0, 1, L"0") != 0)
                continue;
            const int item = kinds->AddString(row.m_strLabel);
            kinds->SetItemData(item, static_cast<DWORD_PTR>(qlm::TextToInt(row.m_strSubId)));
        }
        if (kinds->GetCount() > 0) {
            // The first kind is selected when the stored one is not in the list.
            kinds->SetCurSel(0);
            for (int i = 0; i < kinds->GetCount(); ++i)
                if (static_cast<int>(kinds->GetItemData(i)) == wanted)
                    kinds->SetCurSel(i);
        }
        ShowItem(kKind, kinds->GetCount() > 0);
    }
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

void CRunSupportsPage::OnShowWindow(bool show, UINT status)
{
    CPropPage::OnShowWindow(show, status);
    if (!show)
        return;
    using RiserFixing = CRangeRunPageTraits::RiserFixing;
    const RiserFixing fixing = RunPageTraitsOf(RunProp(L"Catalog")).riserFixing;
    const CDesignApp* app = CDesignApp::Get();
    const bool riserUk = app && qlm::TextToInt(app->GetSetting(L"Design", L"RiserUK", L"0")) != 0;
    // A nonzero RiserUK setting withdraws the clamps-or-springs choice, but not the springs-only
    // display.
    const bool choice = fixing == RiserFixing::kClampsOrSprings && !riserUk;
    const bool springsOnly = fixing == RiserFixing::kSpringsOnly;
    const bool group = choice || springsOnly;
    ShowItem(kRiserGroup, group);
    ShowItem(kRiserClamps, choice);
    ShowItem(kRiserSprings, group);
    if (choice)
        CheckRadioButton(kRiserClamps, kRiserSprings,
                         RunProp(L"RISERFIX") == L"SPRINGS" ? kRiserSprings : kRiserClamps);
    if (springsOnly)
        CheckRadioButton(kRiserClamps, kRiserSprings, kRiserSprings);
}

void CRunSupportsPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    DDX_Text(pDX, kSpacing, m_strSpacing);
    DDX_Check(pDX, kAuto, m_bAuto);
    // Runs after the check box transfer, so m_bAuto is current whichever way the data goes.
    for (int id : {1070, 1069, kSpacing, kExtra, kRiserGroup, kRiserClamps, kRiserSprings})
        EnableItem(id, m_bAuto != 0);
    if (pDX->m_bSaveAndValidate) {
        const CPavinDoc* doc = m_pRun->GetDocument();
        bool valid = true;
        const double parsed =
            doc ? doc->GetUnitSystem().Parse(m_strSpacing, nullptr, &valid) : qlm::TextToInt(m_strSpacing);
        if (!valid) {
            // A spacing that does not read is refused, never stored as 0;
            // while the window loses activation it is dropped quietly.
            if (!Deactivating()) {
                RefuseInput(kSpacing);
                pDX->PrepareEditCtrl(kSpacing);
                pDX->Fail();
            }
            // The last accepted spacing comes back, and the rest of the save goes on with it.
            ShowSpacing(m_nSpacing);
            SetDlgItemText(kSpacing, m_strSpacing);
        } else {
            // Drops the fraction toward zero: 1499.9 becomes 1499.
            m_nSpacing = static_cast<int>(std::trunc(parsed));
        }
        // This edit has no DDX transfer, so it is read here and shown again at the end; -3 is
        // stored as 0.
        m_nExtra = std::max(0, qlm::TextToInt(GetDlgItemText(kExtra)));
        WriteRunProp(L"SupportAuto", m_bAuto ? L"1" : L"0");
        WriteRunProp(L"SupportPas", qlm::FormatText(L"%d", m_nSpacing));
        WriteRunProp(L"SupportPlus", qlm::FormatText(L"%d", m_nExtra));
        // Reformats what was typed from the number actually stored.
        ShowSpacing(m_nSpacing);
        SetDlgItemText(kSpacing, m_strSpacing);
        // An empty kind list was hidden in OnInitDialog, so SupportH then keeps its value.
        if (IsItemVisible(kKind)) {
            const auto* kinds = dynamic_cast<const CComboBox*>(GetDlgItem(kKind));
            const int item = kinds ? kinds->GetCurSel() : -1;
            const int data = item >= 0 ? static_cast<int>(kinds->GetItemData(item)) : 0;
            WriteRunProp(L"SupportH", data < 1 ? std::wstring() : qlm::FormatText(L"%d", data));
        }
        // Clamps are the empty default; on springs-only ranges the checked springs button makes
        // this store SPRINGS.
        if (IsItemVisible(kRiserGroup))
            WriteRunProp(L"RISERFIX", IsDlgButtonChecked(kRiserSprings) ? std::wstring(L"SPRINGS") : std::wstring());
    }
    SetDlgItemText(kExtra, qlm::FormatText(L"%d", m_nExtra));
    m_bReady = 1;
}
