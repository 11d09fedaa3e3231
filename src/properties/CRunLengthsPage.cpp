/*
 * Ticks the preferred lengths a run may use and offers elbow and riser choices where the range's
 * traits call for them. The run's properties feed the controls when the dialog opens, and the save
 * pass of DoDataExchange writes them back. Both directions share one convention: an empty property
 * stands for the default, so L1 to L4 are filled only for excluded lengths.
 */
#include "properties/CRunLengthsPage.h"

#include "app/LanguageWindows.h"
#include "document/CDimension.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/DataExchange.h"
#include "properties/PageTexts.h"
#include "ranges/CRangeRunPageTraits.h"
#include "runs/CRun.h"

namespace {

using ElbowChoice = CRangeRunPageTraits::ElbowChoice;
using RiserChoice = CRangeRunPageTraits::RiserChoice;

} // namespace

CRunLengthsPage::CRunLengthsPage(CRun* run, const std::array<int, 4>& lengths)
    : CPropPage(kTemplate, run), m_nLengths(lengths)
{
    for (int n = 0; n < 4; ++n)
        MapControl(BN_CLICKED, static_cast<UINT>(kFirstBox + n), [this, n] { OnLengthBox(kFirstBox + n); });
}

bool CRunLengthsPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const CPavinDoc* doc = m_pRun->GetDocument();
    for (int n = 0; n < 4; ++n) {
        const int id = kFirstBox + n;
        // A zero length leaves its box hidden and its m_bAllowed entry at 0; the save tells it
        // from an excluded length by testing the length as well.
        if (m_nLengths[static_cast<std::size_t>(n)] == 0) {
            ShowItem(id, false);
            continue;
        }
        const double length = m_nLengths[static_cast<std::size_t>(n)];
        SetDlgItemText(id, doc ? doc->GetUnitSystem().FormatCompound(length) : qlm::FormatText(L"%d", int(length)));
        m_bAllowed[static_cast<std::size_t>(n)] = RunProp(qlm::FormatText(L"L%d", n + 1)).empty() ? 1 : 0;
    }
    const auto traits = RunPageTraitsOf(RunProp(L"Catalog"));
    if (traits.elbows != ElbowChoice::kNone) {
        ShowItem(kElbowGroup, true);
        ShowItem(kElbowJct, true);
        ShowItem(kElbowStd, true);
        // An empty property shows junction elbows only where they are the range's default, and
        // otherwise the standard ones; ALL also selects the junction button.
        std::wstring elbows = RunProp(L"ELBOWS");
        if (elbows.empty() && traits.elbows == ElbowChoice::kJunctionByDefault)
            elbows = L"JCT";
        CheckRadioButton(kElbowJct, kElbowStd, elbows == L"ALL" || elbows == L"JCT" ? kElbowJct : kElbowStd);
    } else {
        ShowItem(kElbowGroup, false);
        ShowItem(kElbowJct, false);
        ShowItem(kElbowStd, false);
    }
    // These ranges reuse the two riser buttons under other texts; the stored values stay the same,
    // empty or SOL2.
    if (traits.riser == RiserChoice::kFireBarrier) {
        SetDlgItemText(kRiserGroup, qlm::props::PageText(30071));
        SetDlgItemText(kRiserStd, qlm::props::PageText(30073));
        SetDlgItemText(kRiserSol2, qlm::props::PageText(30072));
    }
    const bool riser = traits.riser != RiserChoice::kNone;
    for (int id : {kRiserGroup, kRiserStd, kRiserSol2})
        ShowItem(id, riser);
    if (riser)
        CheckRadioButton(kRiserStd, kRiserSol2, RunProp(L"RISER").empty() ? kRiserStd : kRiserSol2);
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

void CRunLengthsPage::OnLengthBox(int id)
{
    // Hidden boxes are unticked, so they do not count as a remaining choice. With two lengths and
    // one already off, unticking the other finds no tick left and puts it back.
    for (int n = 0; n < 4; ++n)
        if (IsDlgButtonChecked(kFirstBox + n))
            return;
    // Unless the range may do without every preferred length, the last one
    // unticked stays ticked.
    if (!RunPageTraitsOf(RunProp(L"Catalog")).mayExcludeEveryLength)
        CheckDlgButton(id, 1);
}

void CRunLengthsPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    for (int n = 0; n < 4; ++n)
        DDX_Check(pDX, kFirstBox + n, m_bAllowed[static_cast<std::size_t>(n)]);
    if (pDX->m_bSaveAndValidate) {
        for (int n = 0; n < 4; ++n) {
            const int length = m_nLengths[static_cast<std::size_t>(n)];
            // With a second length of 2000, an unticked box stores L2 as "2000" and a ticked one
            // clears it.
            const bool excluded = !m_bAllowed[static_cast<std::size_t>(n)] && length != 0;
            WriteRunProp(qlm::FormatText(L"L%d", n + 1), excluded ? qlm::FormatText(L"%d", length) : std::wstring());
        }
        // Visibility tells whether the range offers the choice; a hidden group leaves its stored
        // property as it was.
        if (IsItemVisible(kRiserGroup))
            WriteRunProp(L"RISER", IsDlgButtonChecked(kRiserSol2) ? std::wstring(L"SOL2") : std::wstring());
        if (IsItemVisible(kElbowGroup)) {
            std::wstring elbows = IsDlgButtonChecked(kElbowJct) ? L"JCT" : L"STD";
            // The range's default elbows are stored empty.
            const ElbowChoice choice = RunPageTraitsOf(RunProp(L"Catalog")).elbows;
            if ((choice == ElbowChoice::kJunctionByDefault && elbows == L"JCT") ||
                (choice == ElbowChoice::kStandardByDefault && elbows == L"STD"))
                elbows.clear();
            WriteRunProp(L"ELBOWS", elbows);
        }
    }
    m_bReady = 1;
}
