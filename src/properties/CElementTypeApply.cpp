// The element type page: applying a chosen variant, the option handlers and
// the kit offset.
#include "properties/CElementTypePage.h"

#include "document/CEquipmentBox.h"
#include "document/CPavinDoc.h"
#include "document/CPropWindowLink.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/DataExchange.h"
#include "properties/CElementTypeRules.h"
#include "properties/CPropDialog.h"
#include "ranges/CRangeElementTypeTraits.h"
#include "runs/CDev.h"
#include "runs/CDevSelection.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace {

// The connection properties a feed or special element loses with its variant.
constexpr const wchar_t* kConnectionProps[] = {L"ENTRAX", L"BARS", L"CAPOT", L"DISJ", L"KVA", L"JTBPACK", L"CLINQ"};
// Bits 20 to 23 of the code, cleared when a feed variant is chosen.
constexpr std::uint32_t kApplyEndPieceBits = 0x00F00000u;
// Bits 12 to 15 of the code, the joint marks.
constexpr std::uint32_t kMarkBits = 0x0000F000u;

} // namespace

// Carries the list's selection in both directions. When saving, a selection that differs from the
// element's current variant is applied at once, so an UpdateData(true) can change the element, its
// run and the views.
void CElementTypePage::DoDataExchange(CDataExchange* pDX)
{
    CDev* element = Element();
    // While the page is being set up the list is still empty, and an exchange then must not be
    // taken for a choice.
    if (m_bFilling || !element) {
        m_bReady = 1;
        return;
    }
    const bool body = BodySelected();
    if (body && element->m_nType == CDev::typeJoint)
        return;
    const CWnd* list = GetDlgItem(kVariants);
    // A disabled list offers no choice to save, except when PostDefaultChoice has asked for its
    // own selection to be applied.
    if (pDX->m_bSaveAndValidate && !(list && list->IsWindowEnabled()) && !m_bForceApply)
        return;
    m_bReady = 0;
    // The request holds for one exchange; left set, it would let later saves through on a disabled
    // list.
    m_bForceApply = false;
    DDX_CBIndex(pDX, kVariants, m_nVariantIndex);
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kVariants));
    if (pDX->m_bSaveAndValidate && combo && m_nVariantIndex >= 0 && m_nVariantIndex < combo->GetCount()) {
        // The item data is the row's sub id, whose last two digits are the variant: 203 stands for
        // variant 3. The whole id is passed on as well, because VariantCode needs it.
        const int itemData = static_cast<int>(combo->GetItemData(m_nVariantIndex));
        const bool folds = Traits().foldsStraightVariant4;
        const int current = CElementTypeRules::CurrentVariant(*element, body, false, folds);
        // Choosing the variant the element already has takes no undo step and marks nothing as
        // modified.
        if (itemData % 100 != current)
            ApplyVariant(itemData % 100, itemData);
    }
    m_bReady = 1;
}

// Keeps the window pinned while the choice is applied, then puts the earlier pin state back.
// Window() is asked again after the exchange instead of reusing the first pointer, and a null
// skips the restoring.
void CElementTypePage::OnSelChangeVariant()
{
    CPropDialog* window = Window();
    const bool pinned = window && window->IsPinned();
    if (window)
        window->SetPinned(true);
    UpdateData(true);
    if (CPropDialog* still = Window())
        still->SetPinned(pinned);
}

// Needs a shown element, which DoDataExchange has checked. The body and the ports have their own
// ways of applying; marking the run and the document as modified and refreshing the views are
// common to both.
void CElementTypePage::ApplyVariant(int variant, int itemData)
{
    CDev& element = *Element();
    if (BodySelected()) {
        ApplyBodyVariant(variant, itemData);
    } else {
        // On a calculated run a port's variant can change only if FillVariants found at least two
        // references. With fewer, the page is just asked to show itself again and the element
        // stays as it is.
        if (Calculated() && m_nRefVariantCount < 2) {
            element.NotifyPropWindow(CPropWindowLink::msgPostShow);
            if (CWnd* list = GetDlgItem(kVariants))
                list->SetFocus();
            return;
        }
        ApplyPortVariant(variant);
    }
    element.MarkModified();
    m_pRun->m_nModified = 1;
    if (CPavinDoc* doc = m_pRun->GetDocument())
        doc->SetModifiedFlag(true);
    RefreshViews();
    element.NotifyPropWindow(CPropWindowLink::msgPostShow);
}

// Before calculation the variant itself is set. Afterwards the reference changes too, so the bill
// of materials, its selection and totals, and the tap-off units have to follow.
void CElementTypePage::ApplyPortVariant(int variant)
{
    CDev& element = *Element();
    TakeUndoStep(kUndoElement);
    if (Calculated()) {
        // The references were stored by variant number in FillVariants, so the variant is the
        // index; one outside the array leaves the reference alone.
        if (variant >= 0 && variant < static_cast<int>(m_strRefVariant.size()))
            element.SetRef(m_strRefVariant[static_cast<std::size_t>(variant)]);
        m_pRun->PostProcessBom();
        CDev::SyncBomSelection(1);
        // The calculated variant goes to the first code word only.
        element.SetCalculatedVariant(variant);
        const int port = CDevSelection::Part();
        // The selected part may be the body, which is no index into the neighbours.
        if (port >= 0 && port < CDev::kPorts)
            if (CDev* neighbour = element.m_pNeighbour[static_cast<std::size_t>(port)])
                neighbour->UpdateState(1);
        UpdateTotals();
        m_pRun->ValidateTapOffUnits();
    } else {
        element.SetVariant(variant);
        m_pRun->RefreshOrigin();
        // Choosing variant 3 also switches the ED31 option on, where the range has the joint
        // options and the run has the step.
        if (variant == 3 && Traits().straightJointOptions && JtEdStep())
            m_pRun->ElementOption(L"ED31", element, 1);
    }
    UpdateTotals();
    element.UpdateState(1);
}

void CElementTypePage::ApplyBodyVariant(int variant, int itemData)
{
    CDev& element = *Element();
    const auto traits = Traits();
    // Read before SetCode changes it; the test for variant 7 at the end needs the old value.
    const int oldVariant = element.GetSubtype();
    TakeUndoStep(kUndoElement);
    element.SetCode(CElementTypeRules::VariantCode(element.m_nCode, itemData, element.GetEntryPort()));
    const int type = element.m_nType;
    if (type != CDev::typeStraight && type != CDev::typeJoint && type != CDev::typeQuantity) {
        element.SetRef(m_pRun->GetDeviceLabel(type, variant));
        UpdateTotals();
    }
    if (type == CDev::typeStart || type == CDev::typeSpecial) {
        for (const wchar_t* name : kConnectionProps)
            if (!ElementProp(name).empty())
                element.SetProp(name, L"");
        if (type == CDev::typeSpecial && !ElementProp(L"LENGTH").empty())
            element.SetProp(L"LENGTH", L"");
        if (type == CDev::typeStart) {
            const bool feed = traits.feedVariants.Has(variant);
            if (feed)
                element.SetCodeBits(kApplyEndPieceBits, 0);
            // For a feed variant the number compared is taken from bits 16 to 19 of the new code,
            // so 0x00030000 gives 3; otherwise it is the chosen variant. From marklessFeedsFrom
            // upwards the marks are cleared, and a limit of 0 switches this off.
            const int v = feed ? static_cast<int>((element.m_nCode >> 16) & 0xF) : variant;
            if (traits.marklessFeedsFrom != 0 && v >= traits.marklessFeedsFrom)
                element.SetCodeBits(kMarkBits, 0);
        }
        if (CPavinDoc* doc = m_pRun->GetDocument())
            for (const auto& box : doc->GetEquipmentBoxes())
                if (box->m_pOwner == &element)
                    box->m_nDims[CEquipmentBox::depth] = 0;
    } else if (type == CDev::typeKit) {
        // "0" and "" differ here: "0" is a kit with an offset that stands in the middle, "" is a
        // kit without one. Fill tells the two variants apart by this on a calculated run.
        const bool withOffset = traits.kitOffset && variant == 1;
        if (withOffset)
            element.SetProp(L"KITCF", L"0");
        else if (!ElementProp(L"KITCF").empty())
            element.SetProp(L"KITCF", L"");
    }
    // Comes after the code and the properties are set, so that the elements behind are placed by
    // the new variant.
    element.RealignSubtree();
    if (type == CDev::typeSpecial) {
        if ((variant == 7 || variant == 8) && !ElementProp(L"NOTEXT").empty())
            element.SetProp(L"NOTEXT", L"");
        // Both changing to variant 7 and leaving it reset the orientation and rebuild the runs.
        if (oldVariant == 7 || variant == 7) {
            m_pRun->SetOrientation(0);
            if (CPavinDoc* doc = m_pRun->GetDocument())
                doc->RebuildRuns();
        }
    }
}

void CElementTypePage::OnSelChangePolarity()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPolarity));
    const int index = list ? list->GetCurSel() : -1;
    if (Traits().polaritySpecial == 0 || index < 0)
        return;
    const int value = static_cast<int>(list->GetItemData(index));
    // The choice with value 4 is the default and is stored as no text, so only the other one
    // leaves a "POL" property.
    WriteElementProp(L"POL", value == 4 ? std::wstring() : qlm::FormatText(L"%d", value));
}

void CElementTypePage::OnInvCheck()
{
    CDev* element = Element();
    if (!element)
        return;
    const bool checked = IsDlgButtonChecked(kInverted) != 0;
    // An argument of -1 reads the option without setting it. Comparing first avoids an undo step
    // for a click that changes nothing.
    if ((m_pRun->OptionINV(*element, -1) > 0) == checked)
        return;
    TakeUndoStep(kUndoElement);
    m_pRun->OptionINV(*element, checked ? 1 : 0);
}

void CElementTypePage::OnOptionCheck()
{
    CDev* element = Element();
    if (!element)
        return;
    const bool checked = IsDlgButtonChecked(kOption) != 0;
    switch (Traits().optionBox) {
    case CRangeElementTypeTraits::OptionBox::sprinklerKit:
        WriteElementProp(L"SPK", checked ? L"1" : L"");
        return;
    case CRangeElementTypeTraits::OptionBox::ignored:
        return;
    case CRangeElementTypeTraits::OptionBox::textAndJoints:
        break;
    }
    if (BodySelected()) {
        // The box and the property are opposites: a ticked box means the marking text is shown,
        // which is stored as an empty "NOTEXT".
        if (WriteElementProp(L"NOTEXT", checked ? L"" : L"1"))
            RefreshViews();
        return;
    }
    const int variant = element->GetVariant();
    if (Calculated()) {
        if (variant == 3)
            EditCalculatedEd(checked);
        return;
    }
    const wchar_t* option = variant == 3 ? L"ED31" : variant == 4 ? L"EH44" : variant == 0 ? L"ETFT" : nullptr;
    if (option && (m_pRun->ElementOption(option, *element, -1) > 0) != checked) {
        TakeUndoStep(kUndoElement);
        m_pRun->ElementOption(option, *element, checked ? 1 : 0);
    }
}

// Changes the ED option after calculation by editing the reference of the neighbouring part. The
// edit is made on a copy, so a reference that EditEdReference turns down leaves the part and the
// undo list untouched.
void CElementTypePage::EditCalculatedEd(bool checked)
{
    CDev* part = Element()->FindNonGenericNeighbour();
    if (!part)
        return;
    std::wstring reference = part->m_strRef;
    if (!CElementTypeRules::EditEdReference(reference, checked))
        return;
    TakeUndoStep(kUndoElement);
    part->SetRef(reference);
    m_pRun->PostProcessBom();
    CDev::SyncBomSelection(1);
    UpdateTotals();
    m_pRun->ValidateTapOffUnits();
    RefreshViews();
}

void CElementTypePage::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar && bar->GetDlgCtrlID() == kKitScroll)
        MoveKit(static_cast<int>(code), static_cast<int>(pos));
}

// Scrolling, typed distances and the first showing all come through here. The target is worked out
// from the code and the given number, clamped, shown on the bar and in the two distance fields,
// and stored only if write is set.
void CElementTypePage::MoveKit(int code, int given, bool write)
{
    CDev* element = Element();
    auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kKitScroll));
    if (!element || !bar)
        return;
    int kitLength = 0;
    int margin = 0;
    int extra = 0;
    int offset = 0;
    element->ClampKitOffset(kitLength, margin, extra, offset);
    const int limit = CElementTypeRules::KitLimit(kitLength, element->m_nSize, margin);
    int target = 0;
    if (!CElementTypeRules::KitTarget(code, given, bar->GetScrollPos(), kitLength, target))
        return;
    // With a limit of 50, a target of 80 becomes 50 and one of -80 becomes -50. std::clamp
    // requires a limit that is not negative.
    target = std::clamp(target, -limit, limit);
    bar->SetScrollRange(-limit, limit);
    bar->SetScrollPos(target);
    ShowKitDistances(target, kitLength);
    // Showing a stored offset that needs no clamping writes nothing.
    if (write && WriteElementProp(L"KITCF", qlm::FormatText(L"%d", target))) {
        element->RealignSubtree();
        RefreshViews();
    }
}

void CElementTypePage::ShowKitDistances(int position, int kitLength)
{
    // Position 0 is the middle of the kit. For a length of 1000 and a position of 100 the
    // distances are 400 and 600.
    SetDlgItemText(kKitToFirstEnd, FormatMain(kitLength / 2 - position));
    SetDlgItemText(kKitToSecondEnd, FormatMain(position + kitLength / 2));
}

// Confirming while a distance field has the focus moves the kit and leaves the page open; with the
// focus elsewhere the base handles OK.
void CElementTypePage::OnOK()
{
    const CWnd* focus = CWnd::GetFocus();
    const int id = focus && focus->GetParent() == this ? focus->GetDlgCtrlID() : 0;
    if (id != kKitToFirstEnd && id != kKitToSecondEnd) {
        CPropPage::OnOK();
        return;
    }
    double distance = 0;
    if (!ParseLength(GetDlgItemText(id), distance)) {
        RefuseInput(id);
        return;
    }
    // A distance to the first end is passed on as negative: 400 becomes -400 there and stays 400
    // for the second end. The code -1 marks it as typed and not scrolled.
    if (id == kKitToFirstEnd)
        distance = -distance;
    MoveKit(-1, static_cast<int>(std::trunc(distance)));
}
