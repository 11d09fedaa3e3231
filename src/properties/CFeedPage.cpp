/*
 * Shows the equipment of a feed from the top byte of the element code and from stored properties,
 * and writes the user's choices back. OnInitDialog first works out which kinds the element may
 * carry, and the flags it leaves steer what FillControls offers later. DoDataExchange is the
 * junction: loading goes to FillControls, saving goes to Apply. A handler that wants the equipment
 * turned sets m_nPending before it saves, and Apply uses that request up once. List rows carry
 * their stored value as item data, except that a breaker's code is cut out of its row text.
 */
#include "properties/CFeedPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CWinApp.h"
#include "platform/core/Messages.h"
#include "properties/CFeedRules.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/CDevTypeRow.h"
#include "runs/TextNumber.h"

namespace {

constexpr UINT kSwitchboardLabel = 31682;
constexpr UINT kTransformerLabel = 31681;
constexpr UINT kPackTransformer = 31683;
constexpr UINT kPackSwitchboard = 31684;
constexpr UINT kSecondSwitchboard = 2716;
constexpr UINT kStandardItem = 2717;
constexpr UINT kTwoSidedTransformer = 30207;
constexpr UINT kCentreTransformer = 31021;
constexpr UINT kArrangementText = 30089;
constexpr UINT kTwoSidedText = 30212;
constexpr UINT kOpen = 30041;
constexpr UINT kEnclosed = 30042;
constexpr UINT kBreakerLabel = 31094;
constexpr UINT kPackTip = 30208;
constexpr std::size_t kFeedTipLength = 75;

// Without the mark the whole text comes back, so a label that has no colon is still shown in full.
std::wstring Before(const std::wstring& text, wchar_t mark)
{
    const std::size_t at = text.find(mark);
    return at == std::wstring::npos ? text : text.substr(0, at);
}

std::wstring FeedText(unsigned id) { return qlm::props::PageText(id); }

} // namespace

// The pack check box gets no handler here: Apply reads its state whenever another control causes a
// save.
CFeedPage::CFeedPage(CRun* run) : CElementPage(L"CFeedPage", kTemplate, run)
{
    MapControl(LBN_SELCHANGE, kPictures, [this] { OnSelChangeEquipment(); });
    MapControl(CBN_SELCHANGE, kArrangement, [this] { OnSelChangeArrangement(); });
    MapControl(BN_CLICKED, kRotate, [this] { OnRotate(); });
    MapControl(CBN_SELCHANGE, kProtection, [this] { OnSelChangeProtection(); });
    MapControl(BN_CLICKED, kDimensions, [this] { OnEquipmentDims(); });
    MapControl(BN_CLICKED, kCover, [this] { OnCoverDims(); });
    MapControl(CBN_SELCHANGE, kKind, [this] { OnSelChangeKind(); });
    MapControl(CBN_SELCHANGE, kPower, [this] { OnSelChangePower(); });
    MapControl(CBN_SELCHANGE, kBreaker, [this] { OnSelChangeBreaker(); });
}

// The -1 for a missing element matches neither port 2 nor port 3, so callers can compare without a
// check of their own.
int CFeedPage::EntryPort() const
{
    const CDev* element = Element();
    return element ? element->GetEntryPort() : -1;
}

bool CFeedPage::OnInitDialog()
{
    CDev* element = Element();
    if (auto* rotate = dynamic_cast<CButton*>(GetDlgItem(kRotate)))
        rotate->SetBitmap(kRotateBitmap);
    for (int id : {kDimensions, kCover})
        if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id)))
            button->SetBitmap(kDimensionsBitmap);
    m_nKinds = 0;
    m_nPackMode = 0;
    m_bSideLimited = 0;
    m_nSides = 0;
    m_nPending = 0;
    if (element) {
        const int subtype = element->GetSubtype();
        const int category = CRun::ElementTypeToCategory(element->m_nType);
        const std::vector<CDevTypeRow>& rows = m_pRun->GetDevTypes();
        // Walks the rows from the end, so the last matching row decides. The sub id packs two
        // values: 304 means subtype 4 (304 % 100) with kinds 3 (304 / 100), where bit 1 allows the
        // switchboard and bit 2 the transformer.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if (qlm::TextToInt(row->m_strId) == category && qlm::TextToInt(row->m_strSubId) % 100 == subtype) {
                m_nKinds = qlm::TextToInt(row->m_strSubId) / 100;
                break;
            }
        const CRangeElementPageTraits traits = PageTraits();
        m_nPackMode = CFeedRules::PackMode(traits, subtype);
        if (m_nPackMode != 0) {
            // In pack mode 2 one text holds both the label and its choices, divided by a colon.
            // The label takes the part before it, and CFeedRules::Arrangements takes the part
            // after it.
            SetDlgItemText(kArrangementLabel,
                           m_nPackMode == 2 ? Before(FeedText(kTwoSidedText), L':') + L":" : FeedText(kArrangementText));
            if (CWnd* pack = GetDlgItem(kPack))
                pack->SetToolTipText(FeedText(kPackTip).substr(0, kFeedTipLength));
        }
        // Limited start elements get the open or enclosed choice even when they are no pack unit;
        // FillControls tests this flag for it.
        m_bSideLimited = element->m_nType == CDev::typeStart && traits.feedSideLimited.Holds(subtype) ? 1 : 0;
        const int port = element->GetEntryPort();
        m_nSides = CFeedRules::Sides(port, element->m_pNeighbour[2] != nullptr, element->m_pNeighbour[3] != nullptr);
        // Outside pack mode 2 a transformer's sole arrangement depends on side bit 1, so without
        // that bit its picture is withdrawn too.
        if ((m_nSides & 1) == 0)
            m_nKinds &= ~2;
        // A pack unit needs side bit 1. With the JTpackAbove profile setting on, side bit 2 is
        // enough as well; otherwise no kind is left and the picture list stays empty.
        if (m_nPackMode != 0) {
            const CWinApp* app = AfxGetApp();
            const bool above = app && app->GetProfileInt(L"Design", L"JTpackAbove", 0) != 0;
            if (!((m_nSides & 1) != 0 || (above && (m_nSides & 3) != 0)))
                m_nKinds = 0;
        }
    }
    // The order matters: the transformer comes first when it is allowed, and ChosenKind turns a
    // row number back into a kind on that basis.
    std::vector<std::wstring> names;
    if (m_nKinds & 2)
        names.push_back(L"ERACC_TRF");
    if (m_nKinds & 1)
        names.push_back(L"ERACC_TBL");
    m_pictures.Load(names);
    if (SubclassDlgItem(kPictures, &m_lbEquipment) || m_lbEquipment.HasWindow()) {
        m_lbEquipment.m_ppBitmaps = m_pictures.Table();
        m_lbEquipment.ResetContent();
        for (int i = 0; i < m_pictures.Count(); ++i)
            m_lbEquipment.AddString(qlm::FormatText(L"Image #%d", i));
    }
    m_nEquipment = -1;
    if (element) {
        // Kinds 1 and 3 are both switchboards and share one picture. The switchboard is row 1
        // behind a transformer and row 0 when alone; a stored kind that is not allowed here leaves
        // no picture selected.
        const int kind = static_cast<int>((element->m_nCode >> 24) & 3);
        if (kind == 2 && (m_nKinds & 2))
            m_nEquipment = 0;
        else if ((kind == 1 || kind == 3) && (m_nKinds & 1))
            m_nEquipment = (m_nKinds & 2) ? 1 : 0;
    }
    m_lbEquipment.SetCurSel(m_nEquipment);
    CPropPage::OnInitDialog();
    if (m_nEquipment >= 0)
        m_lbEquipment.SetTopIndex(m_nEquipment);
    ApplyLanguageFont(this);
    return true;
}

// Row 0 is ambiguous and is settled by m_nKinds: with kinds 3 it is the transformer, with kinds 1
// it is the switchboard. A negative index means no equipment.
int CFeedPage::ChosenKind() const
{
    if (m_nEquipment < 0)
        return 0;
    if (m_nEquipment == 0 && (m_nKinds & 2))
        return CFeedRules::kTransformer;
    return CFeedRules::kSwitchboard;
}

// The kind list has two rows just for a pack switchboard, so a selected second row identifies that
// case without looking at the pack mode.
bool CFeedPage::SecondKindChosen() const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(kKind));
    return list && list->GetCount() > 1 && list->GetCurSel() == 1;
}

// A missing list and an empty selection both give 0, the same as a row whose data is 0. Callers
// that must tell these apart have to ask the list itself.
int CFeedPage::ListData(int id) const
{
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(id));
    const int index = list ? list->GetCurSel() : -1;
    return index >= 0 ? static_cast<int>(list->GetItemData(index)) : 0;
}

// Rebuilds the dependent controls from the chosen picture and the stored element. The picture
// comes from m_nEquipment and not from the code, so a newly clicked picture can be shown before
// Apply has stored it.
void CFeedPage::FillControls()
{
    CDev* element = Element();
    if (!element)
        return;
    const int k = ChosenKind();
    const int subtype = element->GetSubtype();
    const bool pack = m_nPackMode != 0;
    const bool transformer = k == CFeedRules::kTransformer;
    const bool switchboard = k == CFeedRules::kSwitchboard;

    // The kind and its detail.
    auto* kinds = dynamic_cast<CComboBox*>(GetDlgItem(kKind));
    if (kinds) {
        kinds->ResetContent();
        if (switchboard) {
            kinds->AddString(FeedText(pack ? kPackSwitchboard : kStandardItem));
            if (pack)
                kinds->AddString(FeedText(kSecondSwitchboard));
        } else if (transformer) {
            kinds->AddString(FeedText(subtype == 20  ? kTwoSidedTransformer
                                  : subtype == 6 ? kCentreTransformer
                                  : pack         ? kPackTransformer
                                                 : kStandardItem));
        }
        // A stored kind 3 selects the second row only if that row exists; otherwise the first row
        // stands for it.
        const int stored = static_cast<int>((element->m_nCode >> 24) & 3);
        kinds->SetCurSel(kinds->GetCount() == 0 ? -1 : (stored == 3 && kinds->GetCount() == 2 ? 1 : 0));
        ShowItem(kKind, kinds->GetCount() > 0);
    }
    SetDlgItemText(kKindLabel, switchboard ? FeedText(kSwitchboardLabel) : transformer ? FeedText(kTransformerLabel) : L"");

    // The power of a pack transformer.
    auto* power = dynamic_cast<CComboBox*>(GetDlgItem(kPower));
    if (power) {
        power->ResetContent();
        if (transformer && pack) {
            const int kva = qlm::TextToInt(ElementProp(L"KVA"));
            int selected = 0;
            const auto items = CFeedRules::Powers(qlm::TextToInt(RunProp(L"Calibre")), m_nPackMode);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const int index = power->AddString(items[i].text);
                power->SetItemData(index, static_cast<DWORD_PTR>(items[i].data));
                // The standard power has data 0, so its row is also recognised by position. With
                // calibre 16 the 1000 KVA row has data 0, yet a stored KVA of 3 still finds it as
                // the third row.
                if (kva != 0 && (items[i].data == kva || static_cast<int>(i) + 1 == kva))
                    selected = index;
            }
            power->SetCurSel(selected);
        }
        ShowItem(kPower, transformer && pack);
    }

    // The arrangement.
    auto* arrangement = dynamic_cast<CComboBox*>(GetDlgItem(kArrangement));
    if (arrangement) {
        arrangement->ResetContent();
        // Bits 26-27 hold the arrangement. If the stored value is not among the rows offered, the
        // first row is selected, and the next save stores that row's value.
        const int v = static_cast<int>((element->m_nCode >> 26) & 3);
        int selected = 0;
        for (const CFeedRules::Item& item :
             CFeedRules::Arrangements(k, m_nSides, m_nPackMode, element->m_nType == CDev::typeStart,
                                      EntryPort() == 2 || EntryPort() == 3, FeedText)) {
            const int index = arrangement->AddString(item.text);
            arrangement->SetItemData(index, static_cast<DWORD_PTR>(item.data));
            if (item.data == v)
                selected = index;
        }
        const bool any = arrangement->GetCount() > 0;
        arrangement->SetCurSel(any ? selected : -1);
        ShowItem(kArrangement, any);
        ShowItem(kArrangementLabel, any);
    }

    // A transformer in pack mode 1 cannot be turned, so its rotate button is hidden.
    ShowItem(kRotate, k != 0 && !(transformer && m_nPackMode == 1));
    ShowItem(kDimensions, k != 0);
    ShowItem(kPack, pack && switchboard);
    CheckDlgButton(kPack, qlm::TextToInt(ElementProp(L"JTBPACK")) > 0 ? BST_CHECKED : BST_UNCHECKED);
    // The breaker list is emptied and hidden first and comes back just for a pack switchboard. Its
    // emptiness makes BuildBreakerList read the element's breaker afresh, and its visibility tells
    // Apply whether to write DISJ.
    if (auto* breaker = dynamic_cast<CComboBox*>(GetDlgItem(kBreaker)))
        breaker->ResetContent();
    ShowItem(kBreaker, false);

    // The protection, or the breaker of a pack switchboard.
    auto* protection = dynamic_cast<CComboBox*>(GetDlgItem(kProtection));
    if (protection) {
        protection->ResetContent();
        protection->EnableWindow(true);
        // This list has three uses: open or enclosed (data 0 or 1), the breaker's mounting on a
        // pack switchboard, or nothing, in which case it is hidden.
        if (m_bSideLimited || (transformer && pack)) {
            if (k != 0) {
                protection->SetItemData(protection->AddString(FeedText(kOpen) + (pack ? L" (IP00)" : L"")), 0);
                protection->SetItemData(protection->AddString(FeedText(kEnclosed) + (pack ? L" (IP31)" : L"")), 1);
                const int p = static_cast<int>((element->m_nCode >> 28) & 1);
                // While a change is pending the stored bit 28 belongs to the previous equipment,
                // so a default replaces it: enclosed for a transformer, open for a switchboard.
                protection->SetCurSel(m_nPending != 0 ? (transformer ? 1 : 0) : p);
            }
            if (pack)
                SetDlgItemText(kProtectionLabel, GetDlgItemText(kCoverLabel));
        } else if (pack && switchboard) {
            BuildBreakerList();
            SetDlgItemText(kProtectionLabel, FeedText(kBreakerLabel));
            ShowItem(kBreaker, true);
        }
        // In pack mode 2 the list is hidden but stays filled, because Apply still reads its
        // selection and OnRotate switches it.
        const bool any = protection->GetCount() > 0;
        ShowItem(kProtection, any && m_nPackMode != 2);
        ShowItem(kProtectionLabel, any);
    }
}

// m_bReady is 0 while values move between the controls and the element, and returns to 1 on both
// ways out, including when there is nothing to exchange.
void CFeedPage::DoDataExchange(CDataExchange* pDX)
{
    if (!Element() || !m_lbEquipment.HasWindow()) {
        m_bReady = 1;
        return;
    }
    m_bReady = 0;
    if (pDX->m_bSaveAndValidate)
        Apply();
    else
        FillControls();
    m_bReady = 1;
}

// Collects the controls into one top byte and touches the element code just when something
// differs. No chosen kind leaves the byte 0, which removes the equipment. Going by the shifts used
// for reading, kind 1, arrangement 1, protection 1 and rotation 2 make 1 + 4 + 16 + 64 = 85.
void CFeedPage::Apply()
{
    CDev* element = Element();
    const int kind = ChosenKind();
    std::uint32_t top = 0;
    bool changed = false;
    if (kind != 0) {
        const int q = kind == CFeedRules::kSwitchboard && SecondKindChosen() ? CFeedRules::kSwitchboardSecond : kind;
        const int a = ListData(kArrangement) & 3;
        const int r = CFeedRules::Rotation(static_cast<int>((element->m_nCode >> 29) & 3), m_nPending,
                                           m_nPackMode != 0, a);
        const int b = ListData(kProtection) & 1;
        if (IsItemVisible(kBreaker)) {
            auto* breaker = dynamic_cast<CComboBox*>(GetDlgItem(kBreaker));
            const int index = breaker ? breaker->GetCurSel() : -1;
            // The standard breaker (data 0) is stored as an empty DISJ, so the element keeps
            // following the standard instead of naming a model.
            const std::wstring disj =
                index >= 0 && breaker->GetItemData(index) != 0 ? CFeedRules::BreakerCode(breaker->GetLBText(index)) : L"";
            // The write stands first in the expression so that it runs whatever value `changed`
            // already has.
            changed = WriteElementProp(L"DISJ", disj) || changed;
        }
        top = CFeedRules::TopByte(q, a, b, r);
    }
    // Cleared after Rotation has used it; otherwise the next save would turn or reset the
    // equipment again.
    m_nPending = 0;
    const bool pack = IsItemVisible(kPack) && IsDlgButtonChecked(kPack) == BST_CHECKED;
    WriteElementProp(L"JTBPACK", pack ? L"1" : L"");
    if ((element->m_nCode >> 24) != top || changed) {
        // The undo step must precede the new code, and the runs are rebuilt before the views are
        // refreshed so that the views show the result.
        TakeUndoStep(kUndoElement);
        element->SetEquipmentCode(top);
        if (CPavinDoc* doc = element->GetDocument())
            doc->RebuildRuns();
        RefreshViews();
    }
}

