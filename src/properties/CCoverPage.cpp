/*
 * Runs the end-piece page and the cover page of a connection end, with m_nFlag choosing between
 * them. RefreshChoices reads the element, rebuilds the picture list and passes the stored choice
 * on through OnChoiceChanged. The values being edited sit in m_jkm, m_pqrs, m_six or m_cover,
 * depending on range, subtype and mode, until DoDataExchange has checked the fields and calls
 * SaveEndPiece or SaveCover. An end-piece save also reloads the sibling pages that depend on it.
 * OnInitDialog has to set the range levels before the first refresh, since Jr() and Jt6() rest on
 * them.
 */
#include "properties/CCoverPage.h"

#include "app/LanguageWindows.h"
#include "document/CPavinDoc.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/core/Messages.h"
#include "properties/CPropDialog.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CHousingRow.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>

namespace {

constexpr UINT kDimensionsTip = 2743;
constexpr UINT kCoverTitle = 2708;
constexpr std::size_t kTipLength = 75;
constexpr std::uint32_t kEndPieceBits = 0x00F00000u;
constexpr std::uint32_t kOptionBits = 0x0000F000u;
constexpr int kStandardSpacing = 115;

std::wstring Text(UINT id) { return qlm::props::PageText(id); }

} // namespace

CCoverPage::CCoverPage(CRun* run, int endPiece) : CElementPage(L"CCoverPage", kTemplate, run)
{
    m_nFlag = endPiece;
    MapControl(LBN_SELCHANGE, kPictures, [this] { OnChoiceChanged(); });
    for (std::size_t i = 0; i < kEdits.size(); ++i) {
        // Captured by value, so each handler keeps its own field number after the loop has moved
        // on.
        const int field = static_cast<int>(i);
        MapControl(EN_SETFOCUS, static_cast<UINT>(kEdits[i]), [this, field] { CheckField(field, 0); });
        MapControl(EN_KILLFOCUS, static_cast<UINT>(kEdits[i]), [this, field] { CheckField(field, 1); });
    }
    MapControl(EN_CHANGE, static_cast<UINT>(kEdits[1]), [this] { OnEqualSourceChanged(); });
    MapControl(BN_CLICKED, kStandard, [this] { OnStandardSpacing(); });
    MapControl(BN_CLICKED, kEqual, [this] { OnEqualSpacing(); });
    MapControl(BN_CLICKED, kEach, [this] { OnEachSpacing(); });
    MapControl(BN_CLICKED, kOption, [this] { OnOptionClicked(); });
    MapControl(CBN_SELCHANGE, kPhaseOrder, [this] { OnPhaseOrderChanged(); });
    MapControl(BN_CLICKED, kEven, [this] { OnVariantClicked(); });
    MapControl(BN_CLICKED, kDimensions, [this] { OnDimensionsButton(); });
}

std::wstring CCoverPage::GetCaption() const
{
    if (EndPieceMode())
        return CElementPage::GetCaption();
    std::wstring title = Text(kCoverTitle);
    return title.empty() ? CElementPage::GetCaption() : title;
}

int CCoverPage::EndBits() const
{
    const CDev* element = Element();
    // Moves bits 20-23 down to a plain number: 0x00300000 gives 3. Zero means no end piece, and
    // also no element.
    return element ? static_cast<int>((element->m_nCode & kEndPieceBits) >> 20) : 0;
}

int CCoverPage::DirectionPort() const
{
    const CDev* element = Element();
    return element ? element->GetEntryPort() : -1;
}

// Goes by m_nKind, the kind last read from the element, and not by m_nChoice, so it holds only
// once ReadSpacings has run.
bool CCoverPage::FourValues() const { return !Jr() && !Jt6() && m_nKind >= 1; }

bool CCoverPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    const CDev* element = Element();
    const std::wstring catalog = RunProp(L"Catalog");
    const int calibre = qlm::TextToInt(RunProp(L"Calibre"));
    const int subtype = element ? element->GetSubtype() : 0;
    m_nNeutral = qlm::TextToInt(RunProp(L"Neutral"));
    m_bNoNeutral = m_nNeutral == 3;
    const CRangeElementPageTraits traits = PageTraits();
    // Subtypes 2, 3 and 6 of a range that ends by spacings give levels 1, 2 and 3. Level 0 makes
    // Jr() false, and the page then follows the JT rules.
    m_nJrLevel = traits.endsBySpacings ? (subtype == 2 ? 1 : subtype == 3 ? 2 : subtype == 6 ? 3 : 0) : 0;
    m_nJt6Level = 0;
    m_bJt3 = false;
    m_bLarge = false;
    if (!Jr()) {
        m_bLarge = CCoverRules::LargeRating(catalog, calibre);
        m_bJt3 = subtype == 3;
        if (subtype == 6)
            m_nJt6Level = traits.centreEndWideCalibre != 0 && calibre > traits.centreEndWideCalibre ? 2 : 1;
    }
    m_nBase = CCoverRules::JtBase(catalog, calibre);
    if (Jr() && !EndPieceMode()) {
        const wchar_t* labels[4] = {L"A=", L"B=", L"M=", L"N="};
        for (std::size_t i = 0; i < 4; ++i) {
            SetDlgItemText(kLabels[i], labels[i]);
            EnableItem(kEdits[i], true);
        }
    }
    SubclassDlgItem(kPictures, &m_lbPictures);
    m_jkm = {};
    m_pqrs = {};
    m_six = {};
    m_cover = {};
    if (auto* option = dynamic_cast<CButton*>(GetDlgItem(kOption)))
        option->SetBitmap(kOptionBitmap);
    if (auto* dims = dynamic_cast<CButton*>(GetDlgItem(kDimensions))) {
        dims->SetBitmap(kDimensionsBitmap);
        if (Jr() && !EndPieceMode())
            dims->SetToolTipText(Text(kDimensionsTip).substr(0, kTipLength));
    }
    // Comes after the setup above because it uses the levels, the neutral and the subclassed list
    // box; without the list's window it would return at once.
    RefreshChoices();
    ApplyLanguageFont(this);
    return true;
}

// Needs an element, which it does not check for itself; RefreshChoices tests for one before the
// call.
void CCoverPage::ReadSpacings()
{
    const CDev* element = Element();
    // The code bits count from 1 and the choices from 0, so bits of 0 become -1, meaning none.
    m_nKind = EndBits() - 1;
    std::array<int, 4> values = m_pRun->GetBarSpacing(*element, L'A');
    if (Jr()) {
        m_pqrs = values;
    } else if (Jt6()) {
        m_six = values;
    } else if (m_nKind == 0) {
        m_jkm = {values[0], values[1], values[2]};
    } else if (m_nKind >= 1) {
        m_pqrs = values;
        // The bits alone cannot tell choice 1 from choice 2, as SaveEndPiece stores both as kind
        // 2. The third and fourth spacings and the neutral decide between them.
        m_nKind = CCoverRules::FlatChoice(1, m_pqrs[2], m_pqrs[3], !m_bNoNeutral);
    }
    // The element's bar and the housing, for the JR bounds and widths.
    m_nThickness = m_nWidth = 0;
    if (m_pRun->HasBarLayouts()) {
        int length = 0;
        // When the element yields no layout or a zero width, the housing's first row stands in, so
        // the later width sums still have a bar to work with.
        if (m_pRun->GetBarLayout(length, m_nWidth, m_nThickness, const_cast<CDev*>(element)) < 0 || m_nWidth == 0) {
            length = 1;
            m_pRun->GetBarLayout(length, m_nWidth, m_nThickness, nullptr);
        }
    }
    m_nHousingHeight = m_pRun->GetHousing(L"").m_nHeight;
}

std::vector<int> CCoverPage::OfferedCodes() const
{
    const CDev* element = Element();
    std::vector<int> codes;
    if (!element)
        return codes;
    // In this mode a code is simply the index of its name, so names and codes must come from the
    // same list in the same order.
    if (EndPieceMode()) {
        const auto names = CCoverRules::EndPieceNames(Jr(), element->GetSubtype(), m_nNeutral);
        for (std::size_t i = 0; i < names.size(); ++i)
            codes.push_back(static_cast<int>(i));
        return codes;
    }
    // A cover is offered only when the element has an end piece and bits 24-25 are not both 0;
    // otherwise the list stays empty.
    if (EndBits() == 0 || ((element->m_nCode >> 24) & 3) == 0)
        return codes;
    if (Jr())
        return CCoverRules::JrCovers();
    CCoverRules::JtCoverCase c;
    c.subtype = element->GetSubtype();
    c.endPiece = std::max(m_nKind, 0);
    c.position = static_cast<int>((element->m_nCode >> 26) & 3);
    c.directionPort = DirectionPort();
    c.orientation = element->GetOrientation();
    // Only kind 0 can count as standard: the first two spacings must be 115, and the third as well
    // unless the run has no neutral.
    c.standardSpacing = m_nKind == 0 && m_jkm[0] == kStandardSpacing && m_jkm[1] == kStandardSpacing &&
                        (m_bNoNeutral || m_jkm[2] == kStandardSpacing);
    c.large = m_bLarge;
    return CCoverRules::JtCovers(c);
}

void CCoverPage::RefreshChoices()
{
    CDev* element = Element();
    if (!element || !m_lbPictures.HasWindow())
        return;
    // Must come before OfferedCodes, which reads m_nKind and m_jkm.
    ReadSpacings();
    m_codes = OfferedCodes();
    std::vector<std::wstring> names;
    if (EndPieceMode())
        names = CCoverRules::EndPieceNames(Jr(), element->GetSubtype(), m_nNeutral);
    else
        for (int code : m_codes)
            names.push_back(CCoverRules::CoverPicture(code));
    m_pictures.Load(names);
    m_lbPictures.m_ppBitmaps = m_pictures.Table();
    m_lbPictures.ResetContent();
    for (std::size_t i = 0; i < m_codes.size(); ++i) {
        const int index = m_lbPictures.AddString(qlm::FormatText(L"Image #%d", static_cast<int>(i)));
        m_lbPictures.SetItemData(index, static_cast<DWORD_PTR>(m_codes[i]));
    }
    int selected = -1;
    if (EndPieceMode()) {
        if (m_nKind >= 0 && m_nKind < static_cast<int>(m_codes.size()))
            selected = m_nKind;
    } else {
        ReadCover();
        const std::wstring stored = ElementProp(L"CAPOT");
        const CCoverRules::Cover cover = CCoverRules::ReadCapot(stored, Jr(), m_nBase, m_bLarge);
        for (std::size_t i = 0; i < m_codes.size(); ++i)
            if (m_codes[i] == cover.code)
                selected = static_cast<int>(i);
        if (selected < 0 && !stored.empty()) {
            // A cover the element no longer offers: dropped within the
            // element's undo step (it merges with the edit that caused it).
            TakeUndoStep(kUndoElement);
            element->SetProp(L"CAPOT", L"");
            element->RealignSubtree();
            RefreshViews();
            // m_cover still holds the dropped cover's values, so they are read again now that
            // "CAPOT" has been emptied.
            ReadCover();
        }
        // From the cover page this reaches only the CFlexPage siblings, so cover pages do not
        // reload one another in a circle.
        RefreshSiblings(false);
    }
    // Marks the coming OnChoiceChanged call as a reload and not a user's pick, so it takes no undo
    // step. DoDataExchange also does nothing while the choice is -2.
    m_nChoice = -2;
    m_lbPictures.SetCurSel(selected);
    if (selected >= 0)
        m_lbPictures.SetTopIndex(selected);
    OnChoiceChanged();
}

void CCoverPage::ReadCover()
{
    const CDev* element = Element();
    m_strCoverDims.clear();
    m_cover = {};
    const CCoverRules::Cover cover = CCoverRules::ReadCapot(ElementProp(L"CAPOT"), Jr(), m_nBase, m_bLarge);
    CheckDlgButton(kEven, cover.even ? BST_CHECKED : BST_UNCHECKED);
    if (!Jr()) {
        // JT fills only the third slot, Z, and needs none of the JR widths worked out below.
        m_cover[2] = cover.z;
        return;
    }
    m_cover = cover.values;
    m_strCoverDims = cover.dims;
    const int subtype = element->GetSubtype();
    const int f = EndBits();
    m_nTotalWidth = CCoverRules::JrTotalWidth(m_pqrs, f, subtype, m_nWidth, m_nThickness, ElementProp(L"ENTRAX").empty());
    const CHousingRow housing = m_pRun->GetHousing(L"");
    m_nEndWidth = CCoverRules::JrEndWidth(subtype, f, housing.m_nWidth, housing.m_nHeight, m_nWidth, m_nThickness,
                                          m_nNeutral);
    // A stored dimension is raised to half the end width plus 50: with an end width of 300, a 180
    // becomes 200. A 0 is left alone, so an absent value does not turn into a minimum.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}})
        if (m_cover[i] != 0)
            m_cover[i] = std::max(m_cover[i], m_nEndWidth / 2 + 50);
    // The same floor for the fourth and fifth slots, taken from the total width over the bars.
    for (std::size_t i : {std::size_t{3}, std::size_t{4}})
        if (m_cover[i] != 0)
            m_cover[i] = std::max(m_cover[i], m_nTotalWidth / 2 + 50);
}

void CCoverPage::OnChoiceChanged()
{
    if (!Element())
        return;
    const bool user = m_nChoice != -2;
    const int index = m_lbPictures.GetCurSel();
    int code = index >= 0 ? static_cast<int>(m_lbPictures.GetItemData(index)) : -1;
    // Picking the current picture again does nothing on the end-piece page. On the cover page it
    // takes the cover off: the choice becomes -1, for which SaveCover writes an empty "CAPOT".
    if (user && code == m_nChoice) {
        if (EndPieceMode())
            return;
        m_lbPictures.SetCurSel(-1);
        code = -1;
    }
    if (user)
        TakeUndoStep(kUndoElement);
    ShowChoice(code, user);
}

void CCoverPage::RefreshSiblings(bool coverOnly)
{
    CPropDialog* window = CPropDialog::Get();
    if (!window)
        return;
    for (CPropPage* page : window->GetPages()) {
        auto* other = dynamic_cast<CElementPage*>(page);
        if (!other || other == this || !other->HasWindow())
            continue;
        const bool cover = other->ClassName() == L"CCoverPage" && other->m_nFlag == 0;
        const bool flex = other->ClassName() == L"CFlexPage";
        const bool bars = other->ClassName() == L"CBarsPage";
        // With coverOnly just the cover pages reload. Otherwise CFlexPage always does, while cover
        // pages follow only a change on the end-piece page, and the bars page only if that page is
        // also JR.
        if (coverOnly ? cover : (flex || (cover && EndPieceMode()) || (bars && Jr() && EndPieceMode())))
            other->RefreshChoices();
    }
}

void CCoverPage::DoDataExchange(CDataExchange* pDX)
{
    CDev* element = Element();
    if (!element || !m_lbPictures.HasWindow() || m_nChoice == -2) {
        m_bReady = 1;
        return;
    }
    m_bReady = 0;
    if (!pDX->m_bSaveAndValidate) {
        LoadFields();
        m_bReady = 1;
        return;
    }
    // The first refused field ends the save, so this order decides which of several bad values is
    // met first. The four-value end pieces start with the second field, and choice 2 also swaps
    // the last two.
    std::array<int, 4> order{0, 1, 2, 3};
    if (EndPieceMode() && FourValues())
        order = m_nChoice == 2 ? std::array<int, 4>{1, 0, 3, 2} : std::array<int, 4>{1, 0, 2, 3};
    else if (EndPieceMode() && Jr())
        order = {0, 2, 3, 1};
    for (int field : order)
        if (!CheckField(field, 2)) {
            m_bReady = 1;
            return;
        }
    bool changed = false;
    if (EndPieceMode()) {
        changed = SaveEndPiece();
    } else {
        // Only JR covers use the fifth and sixth fields; the loop above has covered the first
        // four.
        if (Jr() && (!CheckField(4, 2) || !CheckField(5, 2)))
            return;
        changed = SaveCover();
    }
    if (changed) {
        if (CPavinDoc* doc = element->GetDocument())
            doc->RebuildRuns();
        RefreshViews();
    }
    m_bReady = 1;
}

bool CCoverPage::SaveEndPiece()
{
    CDev* element = Element();
    // Starts from the stored text, so with no end piece chosen the spacings are kept and only the
    // code bits change.
    std::wstring entrax = ElementProp(L"ENTRAX");
    if (Jt6() && m_nChoice >= 0) {
        const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(kPhaseOrder));
        const int index = list ? list->GetCurSel() : 0;
        int order = index + 1;
        // In a list of two the second entry stands for order 4, not 2; in a longer list the order
        // is the index plus 1.
        if (list && list->GetCount() == 2 && index == 1)
            order = 4;
        // Swaps orders 1 and 4 (5 - 1 = 4, 5 - 4 = 1) for choice 2 when the element's own phase
        // order is 0.
        if (m_nChoice == 2 && element->GetPhaseOrder(0) == 0 && (order == 1 || order == 4))
            order = 5 - order;
        // The fourth value is kept for choice 1 alone and stored as 0 for the others.
        entrax = qlm::FormatText(L"%d/%d/%d/%d", order, m_six[1], m_six[2], m_nChoice == 1 ? m_six[3] : 0);
    } else if (m_nChoice == 0 && !Jr()) {
        entrax = CCoverRules::EntraxEdge(m_jkm[0], m_jkm[1], m_jkm[2], m_bNoNeutral);
    } else if (m_nChoice >= 0) {
        // Standard spacing on JR is stored as an empty text and not as numbers. ReadCover passes
        // that emptiness on to JrTotalWidth.
        entrax = Jr() && IsItemVisible(kStandard) && IsDlgButtonChecked(kStandard) == BST_CHECKED
                     ? std::wstring()
                     : CCoverRules::EntraxFour(m_pqrs[0], m_pqrs[1], m_pqrs[2], m_pqrs[3]);
    }
    bool changed = WriteElementProp(L"ENTRAX", entrax);
    std::uint32_t code = element->m_nCode;
    if (Jr() || Jt6()) {
        // The tick box gives 1 and a phase toggle of 2 gives 2; both together put 0x3000 into bits
        // 12-15.
        const std::uint32_t option =
            (IsDlgButtonChecked(kOption) == BST_CHECKED ? 1u : 0u) + (m_nPhaseToggle == 2 ? 2u : 0u);
        code = (code & ~kOptionBits) | option << 12;
    }
    // Stored one higher than the choice, so 0 is left to mean none; ReadSpacings takes the 1 off
    // again.
    int kind = m_nChoice < 0 ? 0 : m_nChoice + 1;
    if (!Jr() && !Jt6() && m_nChoice == 2)
        kind = 2;
    code = (code & ~kEndPieceBits) | static_cast<std::uint32_t>(kind) << 20;
    // The base code is compared too, so the bits are also written when only m_nBaseCode differs.
    if (code != element->m_nCode || code != element->m_nBaseCode) {
        TakeUndoStep(kUndoElement);
        element->SetCodeBits(kOptionBits | kEndPieceBits, code);
        changed = true;
    }
    // Runs after both the spacings and the bits are written, because the siblings read them from
    // the element as they reload.
    RefreshSiblings(false);
    return changed;
}

bool CCoverPage::SaveCover()
{
    CDev* element = Element();
    std::wstring capot;
    if (m_nChoice >= 0)
        capot = Jr() ? CCoverRules::JrCapot(m_nChoice, IsDlgButtonChecked(kEven) == BST_CHECKED, m_cover,
                                            m_strCoverDims)
                     : CCoverRules::JtCapot(m_nChoice, m_cover[2], m_nBase, m_bLarge);
    // When the write reports no change, the cover mark stays and DoDataExchange does not rebuild
    // the runs.
    if (!WriteElementProp(L"CAPOT", capot))
        return false;
    element->ClearCoverMark();
    if (!Jr())
        RefreshSiblings(false);
    return true;
}
