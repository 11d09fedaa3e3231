/*
 * Moves the point between two neighbouring lengths, by typing or by scroll bar, and applies the
 * result to the run. OnInitDialog reads the split and its minima, from the two elements or from
 * the plug-in piece, and corrects a split that breaks them. Typed values and scroll moves both end
 * in DoDataExchange, which checks typed ones against CJointRules, stores the new m_split and calls
 * ApplySplit. Scroll moves and corrections set m_bForceApply around Commit, because their texts
 * show no change of their own.
 */
#include "properties/CJointPage.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "app/CQuillmarApp.h"
#include "document/Ports.h"
#include "platform/framework/CHost.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/DataExchange.h"
#include "document/CPropWindowLink.h"
#include "properties/CPropDialog.h"
#include "properties/PageTexts.h"
#include "runs/CTapOffState.h"
#include "runs/TapOffFit.h"
#include "runs/TapOffPlacement.h"
#include "runs/TapOffUnit.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <algorithm>
#include <cmath>

namespace {

// Drawn length per unit of real length, kept so that a moved piece is drawn at its old scale: 500
// drawn for 1000 gives 0.5. A zero length gives 1.0 instead of a division by zero.
double Ratio(const CDev& element)
{
    return element.m_nLength != 0 ? static_cast<double>(element.m_nDrawnLength) / element.m_nLength : 1.0;
}

} // namespace

CJointPage::CJointPage(CRun* run) : CElementPage(L"CJointPage", kTemplate, run)
{
    // Text that was not applied is dropped when its edit loses the focus.
    for (int id : {kFirst, kSecond, kTotal})
        MapControl(EN_KILLFOCUS, static_cast<UINT>(id), [this] { OnCancel(); });
}

CDev* CJointPage::Downstream() const
{
    const CDev* element = Element();
    return element ? element->GetChildInLine() : nullptr;
}

// Looks through the port opposite the entry port. Gives null without an element or without such a
// port.
CDev* CJointPage::Upstream() const
{
    const CDev* element = Element();
    const int port = element ? OppositePort(element->GetEntryPort()) : -1;
    return port < 0 ? nullptr : element->m_pNeighbour[static_cast<std::size_t>(port)];
}

// Needs both an element and a downstream neighbour; OnInitDialog calls it only when m_bReadOnly is
// false, which guarantees them.
void CJointPage::ReadLimits()
{
    const CDev* element = Element();
    const CDev* down = Downstream();
    m_split.first = element->m_nLength;
    m_split.second = down->m_nLength;
    m_split.total = m_split.first + m_split.second;
    m_fFirstRatio = Ratio(*element);
    m_fSecondRatio = Ratio(*down);
    // Without a valid entry port the minima stay at the zeros OnInitDialog set.
    const int port = element->GetEntryPort();
    if (port < 0 || port >= CDev::kPorts)
        return;
    const int own = BodySize(*element, port);
    const CDev* up = Upstream();
    // Each minimum is half of the two body sizes that meet along that length: bodies of 200 and
    // 100 give 150. A missing upstream neighbour counts as 0.
    m_minima.first = (own + (up ? BodySize(*up, port) : 0)) / 2;
    m_minima.second = (own + BodySize(*down, port)) / 2;
}

bool CJointPage::ReadPlugInLimits()
{
    CDev* unit = Element();
    const CDev* piece = FindTapOffLength(unit);
    if (!piece) {
        unit->NotifyPropWindow(CPropWindowLink::msgGone);
        return false;
    }
    const int length = piece->GetChainLength(-1, 0);
    // The stored shift counts from the middle of the piece. With a length of 3000 and a shift of
    // 200 the first length is 1700 and the second 1300.
    m_split.first = tapoff::DeltaPlug(*unit) + length / 2;
    m_split.second = length - m_split.first;
    m_split.total = length;
    // The farthest shifts that still fit, backward and forward.
    FitTapOffUnit(unit, tapoff::kFitQueryBack);
    // Both queries leave their answer in the same shared field, so each must be read before the
    // next call. The limit is signed: on a piece of 3000, -1200 backward gives a minimum of 300,
    // and 1200 forward also gives 300.
    m_minima.first = length / 2 + CTapOffState::Get().TapOffShiftLimit;
    FitTapOffUnit(unit, tapoff::kFitQueryForward);
    m_minima.second = length - length / 2 - CTapOffState::Get().TapOffShiftLimit;
    return true;
}

// Changes only the members; the controls follow with the next UpdateData(false).
void CJointPage::WriteTexts()
{
    m_strFirst = FormatCompound(m_split.first);
    m_strSecond = FormatCompound(m_split.second);
    m_strTotal = FormatCompound(m_split.total);
}

void CJointPage::SetScroll()
{
    m_nScrollPos = m_split.first;
    if (auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kScroll))) {
        // The bar stands for the first length, and its upper end leaves room for the second
        // minimum. A total of 3000 with minima of 300 and 400 gives 300 to 2600.
        bar->SetScrollRange(m_minima.first, m_split.total - m_minima.second);
        bar->SetScrollPos(m_nScrollPos);
    }
}

bool CJointPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    // The scroll bar in the straight lengths' colour.
    if (const CQuillmarApp* app = CQuillmarApp::Get())
        if (CWnd* bar = GetDlgItem(kScroll))
            bar->SetControlColours(CWnd::kDefaultColour, app->m_clrElement[CAppSettings::Straight1]);
    m_bForceApply = false;
    m_minima = {};
    const CDev* element = Element();
    m_bPlugIn = element && m_nMode == 1 && element->m_nType == CDev::typeTapOff;
    m_bReadOnly = !element || (!m_bPlugIn && (m_nMode != 0 || !Downstream()));
    // The plug-in piece's length is not the user's to change.
    ShowItem(kTotal, !m_bPlugIn);
    ShowItem(kTotalValue, !m_bPlugIn);
    if (m_bReadOnly) {
        // Nothing to move against: the element's own length, read-only.
        m_split = {element ? element->m_nLength : 0, 0, element ? element->m_nLength : 0};
        WriteTexts();
        for (int id : {kFirst, kSecond, kTotal, kScroll})
            EnableItem(id, false);
    } else {
        if (m_bPlugIn) {
            // The unit has no piece and its pages have been told to go, so nothing more is filled
            // in.
            if (!ReadPlugInLimits())
                return true;
        } else {
            ReadLimits();
        }
        WriteTexts();
        if (CJointRules::Correct(m_split, m_minima)) {
            // The order matters: the forced commit takes the first length from m_nScrollPos, and
            // the controls must already hold the corrected texts, or the exchange would take them
            // for typed changes.
            SetScroll();
            WriteTexts();
            UpdateData(false);
            m_bForceApply = true;
            Commit();
            m_bForceApply = false;
            // (A unit that no longer fits is gone with its pages.)
            if (!Element())
                return true;
        }
        SetScroll();
    }
    SetDlgItemText(kFirstValue, FormatMain(m_split.first));
    SetDlgItemText(kSecondValue, FormatMain(m_split.second));
    SetDlgItemText(kTotalValue, FormatMain(m_split.total));
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

// Beeps and puts back the texts of the last valid split; the caller then copies them to the
// controls. While the page is being deactivated there is no message box and the focus is not
// pulled back.
void CJointPage::Refuse(int id, const CJointRules::Outcome& outcome)
{
    AfxGetHost().Beep();
    if (!Deactivating()) {
        std::wstring text = qlm::props::PageText(outcome.message);
        CLanguageUi::FormatMessageS(text, FormatCompound(outcome.bound));
        CPropDialog* window = Window();
        // The earlier state is remembered so that a window the user had pinned stays pinned after
        // the message.
        const bool pinned = window && window->IsPinned();
        if (window)
            window->SetPinned(true);
        theLanguageUi.MessageBox(text, MB_OK | MB_ICONWARNING);
        if (window)
            window->SetPinned(pinned);
        SelectAndFocus(id);
    }
    WriteTexts();
}

void CJointPage::DoDataExchange(CDataExchange* pDX)
{
    m_bReady = 0;
    // Saved before DDX_Text overwrites them, as the old texts are what tells which field was
    // changed.
    const std::wstring oldFirst = m_strFirst;
    const std::wstring oldSecond = m_strSecond;
    const std::wstring oldTotal = m_strTotal;
    DDX_Text(pDX, kFirst, m_strFirst);
    DDX_Text(pDX, kSecond, m_strSecond);
    DDX_Text(pDX, kTotal, m_strTotal);
    if (pDX->m_bSaveAndValidate && !m_bReadOnly) {
        auto typed = [this](const std::wstring& text) {
            double value = 0;
            // A text that is no length is refused like a value below every
            // minimum.
            return ParseLength(text, value) ? static_cast<int>(std::trunc(value)) : -1;
        };
        // Compared as whole lengths, not as texts, so another spelling of the same length is no
        // change.
        const bool firstChanged = typed(m_strFirst) != typed(oldFirst);
        const bool secondChanged = typed(m_strSecond) != typed(oldSecond);
        const bool totalChanged = typed(m_strTotal) != typed(oldTotal);
        if (firstChanged || secondChanged || totalChanged || m_bForceApply) {
            // Works on a copy, so a refused value leaves m_split as it was.
            CJointRules::Split split = m_split;
            CJointRules::Outcome outcome;
            int id = kFirst;
            // One typed field counts per commit: the first length goes before the second, and the
            // second before the total.
            if (firstChanged)
                outcome = CJointRules::TypeFirst(split, typed(m_strFirst), m_minima);
            else if (secondChanged) {
                id = kSecond;
                outcome = CJointRules::TypeSecond(split, typed(m_strSecond), m_minima);
            } else if (totalChanged) {
                id = kTotal;
                outcome = CJointRules::TypeTotal(split, typed(m_strTotal), m_minima);
            } else {
                // A forced move skips the rules. The position was already kept within the minima
                // by SetScroll's caller or by the clamp in OnHScroll.
                split.first = m_nScrollPos;
                split.second = split.total - split.first;
            }
            if (!outcome.accepted) {
                Refuse(id, outcome);
                // Runs this method again in the other direction, which also sets m_bReady back to
                // 1 before the early return.
                UpdateData(false);
                return;
            }
            m_split = split;
            // A new total moves the upper end of the scroll range.
            if (totalChanged)
                SetScroll();
            WriteTexts();
            UpdateData(false);
            SetDlgItemText(kFirstValue, FormatMain(m_split.first));
            SetDlgItemText(kSecondValue, FormatMain(m_split.second));
            SetDlgItemText(kTotalValue, FormatMain(m_split.total));
            ApplySplit();
        }
    }
    m_bReady = 1;
}

void CJointPage::ApplyPlugIn()
{
    CDev* unit = Element();
    // The inverse of ReadPlugInLimits: a first length of 1700 on a piece of 3000 is stored as a
    // shift of 200.
    tapoff::SetDeltaPlugText(*unit, std::to_wstring(m_split.first - m_split.total / 2));
    bool gone = PlaceTapOffUnit(unit, 0) < 0;
    // The fit is tested only after a successful placement, and a unit that fails it is deleted
    // here. From then on the unit pointer must not be used.
    if (!gone && FitTapOffUnit(unit, tapoff::kFitCheck) != 0) {
        tapoff::DeleteUnit(*unit);
        gone = true;
    }
    if (!gone) {
        RefreshViews();
        return;
    }
    // The page no longer shows the unit; the property window lets its
    // pages go and the views are redrawn without it.
    m_pObject = nullptr;
    m_pRun->NotifyPropWindow(CPropWindowLink::msgGone);
}

void CJointPage::ApplySplit()
{
    if (m_bPlugIn) {
        ApplyPlugIn();
        return;
    }
    CDev* element = Element();
    CDev* down = Downstream();
    // An unchanged split takes no undo step and books nothing, but the totals and views below are
    // still refreshed.
    if (element->m_nLength != m_split.first || down->m_nLength != m_split.second) {
        TakeUndoStep(kUndoElement);
        // The differences need the old lengths, so they are booked before SetLengths. Moving 1000
        // and 2000 to 1200 and 1800 books +200 and -200, each under its own calibre and variant.
        m_pRun->AddLinearLength(element->m_strCalibre, m_split.first - element->m_nLength, element->GetVariant());
        m_pRun->AddLinearLength(down->m_strCalibre, m_split.second - down->m_nLength, down->GetVariant());
        element->SetLengths(m_split.first, static_cast<int>(m_split.first * m_fFirstRatio), true);
        down->SetLengths(m_split.second, static_cast<int>(m_split.second * m_fSecondRatio), false);
    }
    UpdateTotals();
    RefreshViews();
}

void CJointPage::OnHScroll(UINT code, UINT pos, CScrollBar* /*bar*/)
{
    auto* bar = dynamic_cast<CScrollBar*>(GetDlgItem(kScroll));
    // Dragging is ignored until the thumb is released, which arrives as SB_THUMBPOSITION.
    if (!bar || m_bReadOnly || code == SB_THUMBTRACK)
        return;
    const int total = m_split.total;
    int position = m_nScrollPos;
    switch (code) {
    case SB_LINELEFT: position -= 1; break;
    case SB_LINERIGHT: position += 1; break;
    case SB_PAGELEFT: position -= total / 20; break;
    case SB_PAGERIGHT: position += total / 20; break;
    case SB_LEFT: position -= total / 10; break;
    case SB_RIGHT: position += total / 10; break;
    case SB_THUMBPOSITION: position = static_cast<int>(pos); break;
    default: break;
    }
    // The lower bound cannot exceed the upper one here, since the corrected split and each
    // accepted total cover both minima.
    position = std::clamp(position, m_minima.first, total - m_minima.second);
    m_nScrollPos = position;
    bar->SetScrollPos(position);
    // In between, only the thumb moves. The run is changed at multiples of 10 and when scrolling
    // ends.
    if (code == SB_ENDSCROLL || position % 10 == 0) {
        // Text and control are set alike first, so the exchange sees no typed change and takes the
        // forced branch.
        m_strFirst = FormatCompound(position);
        UpdateData(false);
        m_bForceApply = true;
        Commit();
        m_bForceApply = false;
    }
}
