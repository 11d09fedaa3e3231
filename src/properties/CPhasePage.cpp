/*
 * Edits the phase order of a run as it appears at one element. The handlers take an undo step,
 * change bits in the run's flags, mark the document modified and redraw the views. A changed order
 * also passes through AfterOrderChange, which rebuilds the runs and is therefore called before the
 * views are refreshed.
 */
#include "properties/CPhasePage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "platform/framework/CComboBox.h"
#include "runs/CDev.h"
#include "runs/CPhaseOrder.h"
#include "runs/CRun.h"
#include "properties/CPhaseRules.h"
#include "properties/CPropDialog.h"

CPhasePage::CPhasePage(CRun* run) : CElementPage(L"CPhasePage", kTemplate, run)
{
    MapControl(BN_CLICKED, kGiven, [this] { OnGivenClicked(); });
    MapControl(CBN_SELCHANGE, kOrderList, [this] { OnOrderChanged(); });
    MapControl(BN_CLICKED, kShowMarks, [this] { OnMarksClicked(); });
}

bool CPhasePage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kOrderList))) {
        list->ResetContent();
        for (const std::wstring& text : CPhaseRules::ListTexts(PageTraits(), RunProp(L"Neutral")))
            list->AddString(text);
    }
    SelectCurrentOrder();
    const std::uint32_t flags = m_pRun->m_nFlags;
    const bool given = (flags & kFlagGiven) != 0;
    CheckDlgButton(kGiven, given ? BST_CHECKED : BST_UNCHECKED);
    EnableItem(kGiven, !Calculated());
    // The list opens only for an order given by hand on a page that is not calculated.
    EnableItem(kOrderList, given && !Calculated());
    CheckDlgButton(kShowMarks, (flags & kFlagMarks) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ApplyLanguageFont(this);
    return true;
}

void CPhasePage::SelectCurrentOrder()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kOrderList));
    const CDev* element = Element();
    if (!list || !element)
        return;
    const int order = element->GetPhaseOrder(0);
    // The order doubles as the row number: order 1 selects the second row, while order 3 becomes
    // -1 and clears the selection.
    list->SetCurSel(order < 2 ? order : -1);
}

void CPhasePage::SetRunFlag(std::uint32_t flag, bool set)
{
    m_pRun->m_nFlags = set ? (m_pRun->m_nFlags | flag) : (m_pRun->m_nFlags & ~flag);
    if (CPavinDoc* doc = m_pRun->GetDocument())
        doc->SetModifiedFlag(true);
}

void CPhasePage::OnGivenClicked()
{
    if (!Element())
        return;
    // Taken before the first flag changes, so that the step can hold the old state.
    TakeUndoStep(kUndoElement);
    const bool given = IsDlgButtonChecked(kGiven) != 0;
    SetRunFlag(kFlagGiven, given);
    if (!given) {
        // Taking the choice back returns the run to its range's default. Both bits are cleared
        // first, and the low bit is set again only where the range starts with the second order.
        SetRunFlag(CPhaseOrder::kLowBit | CPhaseOrder::kInversionFlag, false);
        if (PageTraits().phaseDefaultSecondOrder)
            SetRunFlag(CPhaseOrder::kLowBit, true);
        // Has to follow the flag changes, because the list shows the order read back from the
        // element.
        SelectCurrentOrder();
        AfterOrderChange();
    }
    EnableItem(kOrderList, given);
    RefreshViews();
}

void CPhasePage::OnOrderChanged()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kOrderList));
    CDev* element = Element();
    const int wanted = list ? list->GetCurSel() : -1;
    // Without a selected row the list gives -1, and nothing is changed or recorded for undo.
    if (!element || wanted < 0)
        return;
    TakeUndoStep(kUndoElement);
    CPhaseOrder::Store(m_pRun->m_nFlags, wanted);
    // The wanted order was stored first so that GetPhaseOrder(-1) is worked out with it in place;
    // that result, reduced modulo kInverted, then replaces it as the run's order. The second store
    // depends on the first, so the two cannot be swapped or merged.
    CPhaseOrder::Store(m_pRun->m_nFlags, element->GetPhaseOrder(-1) % CPhaseOrder::kInverted);
    if (CPavinDoc* doc = m_pRun->GetDocument())
        doc->SetModifiedFlag(true);
    AfterOrderChange();
    RefreshViews();
}

void CPhasePage::OnMarksClicked()
{
    TakeUndoStep(kUndoElement);
    SetRunFlag(kFlagMarks, IsDlgButtonChecked(kShowMarks) != 0);
    RefreshViews();
}

void CPhasePage::AfterOrderChange()
{
    // A centre feed's end piece follows the phase order on some ranges: its
    // page, when the element lists it, fills again.
    const CDev* element = Element();
    const bool centreEnd = element && element->m_nType == CDev::typeStart && element->GetSubtype() == 6;
    if (centreEnd && PageTraits().centreEndFollowsPhase)
        if (const CPropDialog* window = Window())
            for (CPropPage* page : window->GetPages())
                if (auto* endPiece = dynamic_cast<CElementPage*>(page);
                    endPiece && endPiece->ClassName() == L"CCoverPage" && endPiece->m_nFlag == 1)
                    endPiece->RefreshChoices();
    if (CPavinDoc* doc = m_pRun->GetDocument())
        doc->RebuildRuns();
}
