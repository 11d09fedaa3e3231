// The element type page: filling the variant list and showing the extras.
#include "properties/CElementTypePage.h"

#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CStatic.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "properties/CElementTypeRules.h"
#include "properties/PageTexts.h"
#include "ranges/CRangeElementTypeTraits.h"
#include "runs/CDev.h"
#include "runs/CDevTypeRow.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

// These numbers up to kSprinklerKit are passed to PageText for captions, headers and the extra
// list item; the ones after them are bitmaps and an icon.
constexpr UINT kCalculatedItem = 30016;
constexpr UINT kMarked = 30070;
constexpr UINT kEh44 = 30083;
constexpr UINT kMarkingText = 30184;
constexpr UINT kJrWarning = 30193;
constexpr UINT kEd31 = 30200;
constexpr UINT kEtft = 30218;
constexpr UINT kSpecialHeader = 31534;
constexpr UINT kFeedHeader = 31537;
constexpr UINT kConductors = 32049;
constexpr UINT kSprinklerKit = 32411;
constexpr UINT kLineMarkBitmap = 31031;
constexpr UINT kJtMarkBitmap = 31047;
constexpr UINT kJsMarkBitmap = 31072;
constexpr UINT kWarningIconId = 381;

} // namespace

// The kit offset has no entry here: its scroll bar arrives through OnHScroll and its distance
// fields through OnOK.
CElementTypePage::CElementTypePage(CRun* run) : CElementPage(L"CElementTypePage", kTemplate, run)
{
    MapControl(CBN_SELCHANGE, kVariants, [this] { OnSelChangeVariant(); });
    MapControl(CBN_SELCHANGE, kPolarity, [this] { OnSelChangePolarity(); });
    MapControl(BN_CLICKED, kMarkLine, [this] { OnMarkLine(); });
    MapControl(BN_CLICKED, kToggleMark, [this] { OnToggleMark(); });
    MapControl(BN_CLICKED, kOption, [this] { OnOptionCheck(); });
    MapControl(BN_CLICKED, kInverted, [this] { OnInvCheck(); });
}

bool CElementTypePage::OnInitDialog()
{
    // The base's exchange comes before the list is filled: it exchanges nothing.
    m_bFilling = true;
    CPropPage::OnInitDialog();
    m_bFilling = false;
    if (Element())
        Fill();
    ApplyLanguageFont(this);
    return true;
}

CRangeElementTypeTraits CElementTypePage::Traits() const { return ElementTypeTraitsOf(RunProp(L"Catalog")); }

// Only the text "0" switches the step off; an empty property counts as on.
bool CElementTypePage::JtEdStep() const { return RunProp(L"JT_ED_STEP") != L"0"; }

// Needs a shown element. The run's values are read first because filling the list and showing the
// extras use them; the list is filled before UpdateData so that the index found can be selected.
void CElementTypePage::Fill()
{
    CDev& element = *Element();
    m_bWarning = false;
    m_bForceApply = false;
    m_strCatalog = RunProp(L"Catalog");
    m_nCalibre = qlm::TextToInt(RunProp(L"Calibre"));
    m_nNeutral = qlm::TextToInt(RunProp(L"Neutral"));
    // FillVariants enables the list again on a calculated run if a port has two or more references
    // to choose from.
    EnableItem(kVariants, !Calculated());
    m_nVariantIndex = -1;
    m_nRefVariantCount = 0;
    m_strRefVariant.fill({});
    const bool body = BodySelected();
    const auto traits = ElementTypeTraitsOf(m_strCatalog);
    int current = CElementTypeRules::CurrentVariant(element, body, true, traits.foldsStraightVariant4);
    const bool kit = body && element.m_nType == CDev::typeKit && traits.kitOffset;
    // On a calculated run the kit's variant follows from whether an offset is stored, and a stored
    // "0" counts as one.
    if (kit && Calculated())
        current = ElementProp(L"KITCF").empty() ? 0 : 1;
    FillVariants(current);
    if (kit)
        ShowKitOffset();
    if (body)
        ShowBodyExtras(current, traits);
    else
        ShowPortExtras(current, traits);
    // Puts m_nVariantIndex into the list. As this is not a saving exchange, no variant is applied.
    UpdateData(false);
    if (m_nVariantIndex < 0)
        PostDefaultChoice();
}

// Each device type row is judged by Filter against the context, and the kept ones become list
// items. Along the way the index of the current variant is found, and on a calculated run the
// reference of each variant a port could take.
void CElementTypePage::FillVariants(int current)
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kVariants));
    if (!list)
        return;
    CDev& element = *Element();
    list->ResetContent();
    CElementTypeRules::Context context;
    context.catalog = m_strCatalog;
    context.calibre = m_nCalibre;
    context.neutral = m_nNeutral;
    context.body = BodySelected();
    context.type = element.m_nType;
    context.category = CRun::ElementTypeToCategory(element.m_nType);
    context.entryPort = element.GetEntryPort();
    context.neighbourAt2 = element.m_pNeighbour[2] != nullptr;
    context.neighbourAt3 = element.m_pNeighbour[3] != nullptr;
    const CWinApp* app = AfxGetApp();
    context.packAbove = app && app->GetProfileInt(L"Design", L"JTpackAbove", 0) != 0;
    context.calculated = Calculated();
    context.stock = qlm::TextToInt(RunProp(L"STOCK")) == 1;
    context.straightVariant = element.GetVariant();
    const auto text = [](unsigned id) { return qlm::props::PageText(id); };
    // A copy: resetting the element may not touch the table, but the walk
    // must not depend on that.
    const std::vector<CDevTypeRow> rows = m_pRun->GetDevTypes();
    for (const CDevTypeRow& row : rows) {
        const CElementTypeRules::Verdict verdict = CElementTypeRules::Filter(row, context, current);
        // The current variant is not available here: the element is reset and the first item
        // preselected. With the index no longer negative, a later row cannot take over the
        // selection.
        if (verdict == CElementTypeRules::Verdict::skipAndReset) {
            ResetFilteredVariant();
            m_nVariantIndex = 0;
        }
        if (verdict != CElementTypeRules::Verdict::keep)
            continue;
        const int subId = qlm::TextToInt(row.m_strSubId);
        const int variant = subId % 100;
        if (!context.body && context.calculated) {
            std::wstring reference = m_pRun->GetRefVariant(element, variant);
            // Rows without a reference are listed but not counted. The second one found makes the
            // list a real choice, and ApplyVariant tests the same count.
            if (!reference.empty() && ++m_nRefVariantCount >= 2)
                EnableItem(kVariants, true);
            if (variant >= 0 && variant < static_cast<int>(m_strRefVariant.size()))
                m_strRefVariant[static_cast<std::size_t>(variant)] = std::move(reference);
        }
        const int index = list->AddString(CElementTypeRules::ItemText(row, context, text));
        list->SetItemData(index, static_cast<DWORD_PTR>(subId));
        // If several rows share the current variant, the first one is selected.
        if (variant == current && m_nVariantIndex < 0)
            m_nVariantIndex = index;
    }
    // The list grows with its items, up to ten rows.
    GrowControl(kVariants, std::min(list->GetCount(), 10));
    // A calculated port whose variant is in no row gets an item of its own. It carries the current
    // variant as its data and gives Fill an index, so no default choice is posted over the
    // calculated result.
    if (!context.body && context.calculated && m_nVariantIndex < 0) {
        m_nVariantIndex = list->AddString(qlm::props::PageText(kCalculatedItem));
        list->SetItemData(m_nVariantIndex, static_cast<DWORD_PTR>(current));
    }
}

// Keeps bits 8 to 23 of the code and clears the rest: 0x01234567 becomes 0x00234500.
void CElementTypePage::ResetFilteredVariant()
{
    CDev& element = *Element();
    const std::uint32_t code = element.m_nCode & 0x00FFFF00u;
    // An element already reset is left alone; otherwise showing the page again would add an undo
    // step each time.
    if (element.m_nCode == code && element.m_nBaseCode == code)
        return;
    TakeUndoStep(kUndoElement);
    element.SetCode(code);
    element.MarkModified();
}

// There is a single option box for several options, so a later call replaces the caption and state
// of an earlier one.
void CElementTypePage::ShowOption(UINT caption, bool checked, bool enabled)
{
    SetDlgItemText(kOption, qlm::props::PageText(caption));
    CheckDlgButton(kOption, checked ? BST_CHECKED : BST_UNCHECKED);
    EnableItem(kOption, enabled);
    ShowItem(kOption, true);
}

// Shows the controls that the range, the variant and the state of the run call for. It can also
// change the element, since options the variant does not allow are cleared on the way.
void CElementTypePage::ShowPortExtras(int current, const CRangeElementTypeTraits& traits)
{
    CDev& element = *Element();
    const bool calculated = Calculated();
    auto picture = [this](int id, UINT bitmap) {
        if (auto* control = dynamic_cast<CStatic*>(GetDlgItem(id)))
            control->SetBitmap(bitmap);
        ShowItem(id, true);
    };
    if (traits.lineMarking && !calculated) {
        ShowItem(kMarkLine, true);
        picture(kMarkLinePicture, kLineMarkBitmap);
    }
    if (calculated && traits.calculatedMarkStraights.Has(current)) {
        ShowItem(kToggleMark, true);
        picture(kJtMarkPicture, kJtMarkBitmap);
    }
    const int runSpk = qlm::TextToInt(RunProp(L"SPK"));
    // The run's "SPK" decides: 0 shows no box, 1 shows it ticked and locked, and above 1 the
    // element's own property is shown and can be changed.
    if (traits.sprinklerKitOption && !calculated && runSpk != 0)
        ShowOption(kSprinklerKit, runSpk == 1 || qlm::TextToInt(ElementProp(L"SPK")) != 0, runSpk > 1);
    // (A list that folds variant 4 shows it as 1: the box follows the variant kept.)
    const int kept = element.GetVariant();
    const int markRating = traits.calculatedMarkStraight2Rating;
    if ((traits.foldsStraightVariant4 && kept == 4) ||
        (markRating != 0 && kept == 2 && calculated && m_nCalibre == markRating)) {
        // The same variants get the mark button after calculation and the inversion box before it.
        if (calculated) {
            ShowItem(kToggleMark, true);
            picture(kJsMarkPicture, kJsMarkBitmap);
        } else {
            CheckDlgButton(kInverted, m_pRun->OptionINV(element, -1) > 0 ? BST_CHECKED : BST_UNCHECKED);
            ShowItem(kInverted, true);
        }
    }
    // An option the variant does not allow is cleared (in an undo step).
    auto clear = [this, &element](const wchar_t* option) {
        // The option is read first, so an undo step is taken only when there is something to
        // clear.
        if (m_pRun->ElementOption(option, element, -1) > 0) {
            TakeUndoStep(kUndoElement);
            m_pRun->ElementOption(option, element, 0);
        }
    };
    if (traits.HasNeutralVariants(m_nCalibre, m_nNeutral) && !calculated) {
        if (current == 4 || (current == 1 && JtEdStep()))
            ShowOption(kEh44, m_pRun->ElementOption(L"EH44", element, -1) > 0, true);
        else
            clear(L"EH44");
    }
    if (!traits.straightJointOptions)
        return;
    // This box stays enabled on a calculated run, where OnOptionCheck passes the click to
    // EditCalculatedEd. Returning here keeps ED31 from being cleared below.
    if (current == 3 && JtEdStep() && !traits.IsLargeRating(m_nCalibre)) {
        ShowOption(kEd31, m_pRun->ElementOption(L"ED31", element, -1) > 0, true);
        return;
    }
    if (!calculated)
        clear(L"ED31");
    if (current == 0)
        ShowOption(kEtft, m_pRun->ElementOption(L"ETFT", element, -1) > 0, !calculated);
}

// Shows the extras for special elements and feeds. The header is gathered in a local text and set
// once at the end, so the order of the tests below decides which text remains.
void CElementTypePage::ShowBodyExtras(int current, const CRangeElementTypeTraits& traits)
{
    CDev& element = *Element();
    const bool calculated = Calculated();
    const bool markingText = ElementProp(L"NOTEXT").empty();
    std::wstring header;
    if (element.m_nType == CDev::typeSpecial) {
        if (traits.markingTextSpecials.Has(current))
            ShowOption(kMarkingText, markingText, !calculated);
        if (current == 11 && !calculated)
            SetDlgItemText(kToggleMark, qlm::props::PageText(kMarked));
        if (current >= 9 && current <= 12)
            ShowItem(kToggleMark, true);
        if (traits.polaritySpecial != 0 && current == traits.polaritySpecial) {
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPolarity))) {
                list->ResetContent();
                // The item data 4 and 5 are the values OnSelChangePolarity reads back. Any stored
                // text but "5" selects the first item.
                list->SetItemData(list->AddString(L"3L+N+PE"), 4);
                list->SetItemData(list->AddString(L"3L+PEN"), 5);
                list->SetCurSel(qlm::TextToInt(ElementProp(L"POL")) == 5 ? 1 : 0);
                list->EnableWindow(!calculated);
                list->ShowWindow(SW_SHOW);
            }
            SetDlgItemText(kPolarityLabel, qlm::props::PageText(kConductors));
            ShowItem(kPolarityLabel, !calculated);
        }
        // Runs after the test for 9 to 12 and overrides it: for a variant in both, the button
        // shows only on a calculated run.
        if (traits.calculatedMarkSpecials.Has(current))
            ShowItem(kToggleMark, calculated);
        header = qlm::props::PageText(kSpecialHeader);
    } else if (element.m_nType == CDev::typeStart) {
        const int subtype = element.GetSubtype();
        if (traits.feedHeaderFeeds.Has(subtype))
            header = qlm::props::PageText(kFeedHeader);
        if (traits.markableFeeds.Has(current) && !calculated) {
            SetDlgItemText(kToggleMark, qlm::props::PageText(kMarked));
            ShowItem(kToggleMark, true);
            // The mark button takes the place of the feed header. A warning set further down still
            // gets its text in, because it comes later.
            header.clear();
        }
        if (traits.markingTextFeeds.Has(current))
            ShowOption(kMarkingText, markingText, !calculated);
        if (traits.warnedFeeds.Has(subtype)) {
            if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(kWarningIcon)))
                icon->SetIcon(kWarningIconId);
            ShowItem(kWarningIcon, true);
            header = qlm::props::PageText(kJrWarning);
            m_bWarning = true;
        }
    }
    SetDlgItemText(kHeader, header);
    // The colour is set in both cases, so a header that was red goes back to the default once
    // there is no warning.
    if (CWnd* control = GetDlgItem(kHeader))
        control->SetControlColours(m_bWarning ? RGB(255, 0, 0) : CWnd::kDefaultColour);
}

void CElementTypePage::ShowKitOffset()
{
    const bool calculated = Calculated();
    for (int id : {kKitScroll, kKitToFirstEnd, kKitToSecondEnd})
        ShowItem(id, true);
    EnableItem(kKitScroll, !calculated);
    for (int id : {kKitToFirstEnd, kKitToSecondEnd})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->SetReadOnly(calculated);
    const std::wstring offset = ElementProp(L"KITCF");
    // Uses the path of a scrolled thumb, so a stored offset is clamped to the present limits and
    // written back if that changed it. Without a stored offset nothing is written, and looking at
    // the page creates no "KITCF".
    MoveKit(static_cast<int>(SB_THUMBPOSITION), qlm::TextToInt(offset), !offset.empty());
}

// Chooses an item when the current variant is not in the list: the second for a feed with more
// than one, otherwise the first. An empty list is left without a choice.
void CElementTypePage::PostDefaultChoice()
{
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kVariants));
    const CDev* element = Element();
    if (!list || !element || list->GetCount() == 0)
        return;
    const bool feed = BodySelected() && element->m_nType == CDev::typeStart && list->GetCount() > 1;
    // The list may be disabled, and DoDataExchange would then skip the save.
    m_bForceApply = true;
    list->SetCurSel(feed ? 1 : 0);
    // SetCurSel sends no notification, so one is posted by hand. Posting lets Fill and the
    // dialog's setup finish before the variant is applied.
    PostMessage(WM_COMMAND, MAKEWPARAM(kVariants, CBN_SELCHANGE), 0);
}
