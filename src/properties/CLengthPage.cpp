/*
 * Edits an element's length in one of three ways, chosen by what is selected and by m_nMode. With
 * a port selected it is a pair, the real and the drawn length, which the check box can tie
 * together; with the body selected it is the LENGTH property within limits, or in mode 0 the shown
 * size. OnInitDialog fills the page for the case at hand, and DoDataExchange parses the texts and
 * passes them to SavePort, SaveBody or SaveShown. Each of these writes the resulting value back to
 * the controls, so the page shows what the element holds.
 */
#include "properties/CLengthPage.h"

#include "app/LanguageWindows.h"
#include "document/Ports.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/SystemSettings.h"
#include "platform/base/TextFormat.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMainUnitCaption = 61995; // the first length's caption on a kit

} // namespace

CLengthPage::CLengthPage(CRun* run) : CElementPage(L"CLengthPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kSame, [this] { OnSameClicked(); });
}

bool CLengthPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    CDev* element = Element();
    if (!element)
        return true;
    const bool body = BodySelected();
    if (!body) {
        m_strFirst = FormatCompound(element->m_nLength);
        m_strSecond = FormatCompound(element->m_nDrawnLength);
    } else if (m_nMode != 0) {
        m_limits = CLengthRules::BodyLimits(m_nMode);
        m_nValue = CLengthRules::BodyValue(qlm::TextToInt(ElementProp(L"LENGTH")), m_limits);
        for (int id : {kSameLabel, kSame, kSecondLabel, kSecond, kSecondValue})
            ShowItem(id, false);
        SetDlgItemText(kMinText, FormatMain(m_limits.minimum));
        SetDlgItemText(kMaxText, FormatMain(m_limits.maximum));
        for (int id : {kMinText, kMaxText, kScroll})
            ShowItem(id, true);
        if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kScroll))) {
            bar->SetScrollRange(m_limits.minimum, m_limits.maximum);
            bar->SetScrollPos(m_nValue);
        }
        m_strFirst = m_strSecond = FormatCompound(m_nValue);
    } else {
        m_nValue = element->m_nSize;
        m_strFirst = m_strSecond = FormatCompound(m_nValue);
        if (element->m_nType == CDev::typeKit)
            SetDlgItemText(kFirstLabel, qlm::props::PageText(kMainUnitCaption));
    }
    // SavePort compares against these to tell whether anything was typed.
    m_strLoadedFirst = m_strFirst;
    m_strLoadedSecond = m_strSecond;
    m_nSame = m_strFirst == m_strSecond ? BST_CHECKED : BST_UNCHECKED;
    // Lengths that differ but count as the same give the third check box state, which the code
    // treats like checked wherever it tests for unchecked.
    if (!body && m_nSame == BST_UNCHECKED && CLengthRules::CountAsSame(element->m_nLength, element->m_nDrawnLength) &&
        element->m_nLength > 0)
        m_nSame = BST_INDETERMINATE;
    ShowSame(m_nSame != BST_UNCHECKED);
    // Both stay 0 if a text cannot be parsed.
    double x = 0;
    double y = 0;
    ParseLength(m_strFirst, x);
    ParseLength(m_strSecond, y);
    SetDlgItemText(kFirstValue, FormatMain(x));
    SetDlgItemText(kSecondValue, FormatMain(y));
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

void CLengthPage::ShowSame(bool same)
{
    for (int id : {kSecond, kSecondLabel, kSecondValue})
        EnableItem(id, !same);
    // The disabled second length reads as a shadow on the button face.
    if (CWnd* second = GetDlgItem(kSecond))
        second->SetControlColours(same ? GetSysColor(COLOR_BTNSHADOW) : CWnd::kDefaultColour,
                                  same ? GetSysColor(COLOR_BTNFACE) : CWnd::kDefaultColour);
}

// Adds the element's body size to that of the neighbour opposite the entry port, both measured for
// the entry port. Without such a neighbour only the element's own size counts. SavePort derives
// the least second length from the sum.
int CLengthPage::BodySizesAcrossEntry() const
{
    const CDev* element = Element();
    const int port = element->GetEntryPort();
    int sum = BodySize(*element, port);
    const int back = OppositePort(port);
    if (const CDev* neighbour = back < 0 ? nullptr : element->m_pNeighbour[static_cast<std::size_t>(back)])
        sum += BodySize(*neighbour, port);
    return sum;
}

void CLengthPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    const bool body = BodySelected();
    // The two lengths can be tied only for a port, so the box is locked for a body.
    if (body)
        EnableItem(kSame, false);
    DDX_Text(pDX, kFirst, m_strFirst);
    DDX_Text(pDX, kSecond, m_strSecond);
    DDX_Check(pDX, kSame, m_nSame);
    if (pDX->m_bSaveAndValidate && Element()) {
        double x = 0;
        double y = 0;
        // The single & is needed: && would skip the second text when the first fails and leave y
        // at 0.
        const bool parsed = ParseLength(m_strFirst, x) & ParseLength(m_strSecond, y);
        if (!body)
            SavePort(x, y, parsed);
        else if (m_nMode != 0)
            SaveBody(x, parsed);
        else
            SaveShown(x, parsed);
    }
    m_bReady = 1;
}

void CLengthPage::SavePort(double x, double y, bool parsed)
{
    CDev* element = Element();
    // OnSameClicked clears the loaded first text to get past this test when only the box has
    // changed.
    if (m_strFirst == m_strLoadedFirst && m_strSecond == m_strLoadedSecond)
        return;
    // While the box is set the second text is ignored and follows the first. Otherwise two lengths
    // close enough to count as the same are made equal, and the box is set with them.
    const bool wasSame = m_nSame != BST_UNCHECKED;
    if (wasSame)
        y = x;
    else if (x > 0 && CLengthRules::CountAsSame(x, y)) {
        m_nSame = BST_CHECKED;
        y = x;
    }
    const int minimum = CLengthRules::SecondMinimum(PageTraits(), BodySizesAcrossEntry());
    const bool accepted = parsed && CLengthRules::PortLengthsAccepted(x, y, minimum);
    // Compared after cutting the fraction, as the element stores whole lengths: 1200.7 on an
    // element of 1200 changes nothing and takes no undo step.
    if (accepted && (std::trunc(x) != element->m_nLength || std::trunc(y) != element->m_nDrawnLength)) {
        const int first = static_cast<int>(std::trunc(x));
        TakeUndoStep(kUndoElement);
        // Booked before SetLengths, because the difference needs the old length.
        m_pRun->AddLinearLength(element->m_strCalibre, first - element->m_nLength, element->GetVariant());
        UpdateTotals();
        element->SetLengths(first, static_cast<int>(std::trunc(y)), false);
        m_pRun->ValidateTapOffUnits();
        element->RealignSubtree();
        RefreshViews();
    }
    // Taken from the element, not from the input, so a refused value is replaced by the stored one
    // before RefuseInput runs.
    m_strFirst = FormatCompound(element->m_nLength);
    m_strSecond = FormatCompound(element->m_nDrawnLength);
    SetDlgItemText(kFirst, m_strFirst);
    SetDlgItemText(kSecond, m_strSecond);
    SetDlgItemText(kFirstValue, FormatMain(element->m_nLength));
    SetDlgItemText(kSecondValue, FormatMain(element->m_nDrawnLength));
    if (!accepted) {
        RefuseInput(kFirst);
        return;
    }
    // With tied lengths the focus stays on the first field; with separate ones it moves on to the
    // second.
    if (m_nSame != BST_UNCHECKED) {
        CheckDlgButton(kSame, BST_CHECKED);
        if (!wasSame)
            ShowSame(true);
        SelectAndFocus(kFirst);
    } else {
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kFirst)))
            edit->SetSel(0, -1);
        SelectAndFocus(kSecond);
    }
}

// Unlike the other two cases this one refuses nothing: an unreadable text falls back to the
// current value, and a value out of range is moved to the nearer limit.
void CLengthPage::SaveBody(double x, bool parsed)
{
    CDev* element = Element();
    if (!parsed)
        x = m_nValue;
    x = std::clamp(x, static_cast<double>(m_limits.minimum), static_cast<double>(m_limits.maximum));
    const int value = static_cast<int>(std::trunc(x));
    // The fallback value is not written as a number but as an empty text.
    const std::wstring text = value == m_limits.fallback ? std::wstring() : qlm::FormatText(L"%d", value);
    if (WriteElementProp(L"LENGTH", text)) {
        // Must be worked out before m_nValue takes the new value below.
        const int change = value - m_nValue;
        CDev* neighbour = element->GetChildInLine();
        if (change != 0 && m_nMode == 6 && Calculated() && neighbour) {
            // The neighbour gets whatever the element's share leaves over, so the two together
            // grow by exactly the change, odd values included. For a change of 5 and a share of 3,
            // the neighbour gets 2.
            const int share = CLengthRules::ElementShare(change, element->m_nLength < neighbour->m_nLength);
            const int own = element->m_nLength + share;
            const int other = neighbour->m_nLength + change - share;
            element->SetLengths(own, own, false);
            neighbour->SetLengths(other, other, false);
        }
        element->UpdateBoxes(-1);
        m_nValue = value;
        if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kScroll)))
            bar->SetScrollPos(value);
        RefreshViews();
    }
    m_strFirst = m_strSecond = FormatCompound(value);
    m_strLoadedFirst = m_strLoadedSecond = m_strFirst;
    SetDlgItemText(kFirst, m_strFirst);
    SetDlgItemText(kFirstValue, FormatMain(value));
    SelectAndFocus(kFirst);
}

void CLengthPage::SaveShown(double x, bool parsed)
{
    CDev* element = Element();
    const CDev* neighbour = element->GetChildInLine();
    // A missing neighbour is passed on as a drawn length of -1.
    const bool accepted =
        parsed && CLengthRules::ShownLengthAccepted(x, element->m_nDrawnLength, neighbour ? neighbour->m_nDrawnLength : -1);
    if (accepted && static_cast<int>(std::trunc(x)) != element->m_nSize) {
        TakeUndoStep(kUndoElement);
        element->SetShownLength(static_cast<int>(std::trunc(x)));
        RefreshViews();
    }
    // After a refusal this brings back the stored size, because SetShownLength was not called.
    m_strFirst = m_strSecond = FormatCompound(element->m_nSize);
    SetDlgItemText(kFirst, m_strFirst);
    SetDlgItemText(kFirstValue, FormatMain(element->m_nSize));
    if (!accepted)
        RefuseInput(kFirst);
    else
        SelectAndFocus(kFirst);
}

// Clicking turns checked and the third state alike into unchecked. Setting the box commits at
// once, making the second length equal to the first; clearing it only unlocks the second field and
// changes no length yet.
void CLengthPage::OnSameClicked()
{
    const bool same = m_nSame == BST_UNCHECKED;
    m_nSame = same ? BST_CHECKED : BST_UNCHECKED;
    ShowSame(same);
    m_strLoadedFirst.clear();
    if (same) {
        // The exchange reads m_nSame back from the control, so the control must be set before
        // Commit.
        CheckDlgButton(kSame, BST_CHECKED);
        Commit();
    } else {
        CheckDlgButton(kSame, BST_UNCHECKED);
    }
}

void CLengthPage::OnHScroll(UINT code, UINT pos, CScrollBar* /*bar*/)
{
    auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kScroll));
    if (!bar || m_nMode == 0)
        return;
    // A page step is a tenth of the range: limits of 200 and 1200 give 100.
    const int page = (m_limits.maximum - m_limits.minimum) / 10;
    int position = bar->GetScrollPos();
    switch (code) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT:
    case SB_LEFT: position -= page; break;
    case SB_PAGERIGHT:
    case SB_RIGHT: position += page; break;
    case SB_THUMBPOSITION: position = static_cast<int>(pos); break;
    // Other codes, such as dragging and the end of scrolling, change nothing and do not commit.
    default: return;
    }
    position = std::clamp(position, m_limits.minimum, m_limits.maximum);
    bar->SetScrollPos(position);
    // Commit reads the length from this field, so the new position goes through SaveBody just like
    // a typed value.
    SetDlgItemText(kFirst, FormatCompound(position));
    Commit();
}
