/*
 * Edits an element's plug height and repeats the element along its line. Fill works out the
 * minimum plug height, and Apply and PlugText later measure against it, so the page has to be
 * filled before it is committed. PLUG1 holds only the difference from that minimum, while the page
 * shows the whole height. The repeat button commits the fields, takes an undo step, lengthens the
 * following piece if asked, inserts the copies and finally may offer the run's own page.
 */
#include "properties/CRiserPage.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/base/TextFormat.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/DataExchange.h"
#include "properties/CPropDialog.h"
#include "properties/CRiserRules.h"
#include "properties/PageTexts.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/TextNumber.h"

#include <cmath>

namespace {

constexpr UINT kOwnPlugCaption = 30205;
constexpr UINT kQuestionFirst = 30155;
constexpr UINT kQuestionSecond = 30156;
constexpr UINT kQuestionThird = 30157;
constexpr UINT kClampsAnswer = 2721;
constexpr UINT kSpringsAnswer = 2722;

} // namespace

CRiserPage::CRiserPage(CRun* run) : CElementPage(L"CRiserPage", kTemplate, run)
{
    MapControl(BN_CLICKED, kRepeatButton, [this] { OnRepeat(); });
}

bool CRiserPage::OnInitDialog()
{
    CPropPage::OnInitDialog();
    UpdateData(false);
    ApplyLanguageFont(this);
    return true;
}

// With a minimum of 120, a height of 150 is kept as "30" and 120 as an empty text. Fill adds the
// number back to the minimum.
std::wstring CRiserPage::PlugText(int height) const
{
    const int offset = height - m_nPlugMin;
    return offset == 0 ? std::wstring() : qlm::FormatText(L"%d", offset);
}

void CRiserPage::Fill()
{
    CDev* element = Element();
    if (!element)
        return;
    // These start afresh on every fill, so Escape also puts the count back to 1 and the distance
    // back to its default.
    m_bLengthen = 1;
    m_nRepeatCount = 1;
    m_strRepeat = FormatCompound(kDefaultRepeat);
    SetDlgItemText(kRepeatValue, FormatMain(kDefaultRepeat));
    const CRangeElementPageTraits traits = PageTraits();
    // Only "0" turns this off; a run without the property counts as on.
    const bool edStep = RunProp(L"JT_ED_STEP") != L"0";
    const bool ed31 =
        traits.riserPlugSteppedMinimum != 0 && edStep && m_pRun->ElementOption(L"ED31", *element, -1) != 0;
    m_nPlugMin = CRiserRules::PlugMinimum(traits, qlm::TextToInt(RunProp(L"Calibre")), edStep, ed31, Sol2());
    int height = m_nPlugMin + qlm::TextToInt(ElementProp(L"PLUG1"));
    switch (traits.riserPlugField) {
    case RiserPlugField::kTyped:
        break;
    case RiserPlugField::kTypedOwnCaption:
        SetDlgItemText(kPlugLabel, qlm::props::PageText(kOwnPlugCaption));
        break;
    case RiserPlugField::kShownOwnLabel:
        ShowItem(kPlugLabel, false);
        ShowItem(kPlugLabelJs, true);
        EnableItem(kPlug, false);
        break;
    case RiserPlugField::kShownFromMiddle:
        // Shown from the middle of the element: a minimum of 100 without PLUG1 and an m_nSize of
        // 50 show 75.
        height -= element->m_nSize / 2;
        EnableItem(kPlug, false);
        // Such a riser keeps no plug height of its own: an old one goes, in
        // an undo step of its own.
        WriteElementProp(L"PLUG1", L"");
        break;
    case RiserPlugField::kHidden:
        for (int id : {kPlugLabel, kPlug, kPlugValue})
            ShowItem(id, false);
        break;
    }
    m_strPlug = FormatCompound(height);
    SetDlgItemText(kPlugValue, FormatMain(height));
}

void CRiserPage::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        // Fill sets the members that the exchange below copies into the controls, so it has to run
        // first.
        Fill();
        DDX_Check(pDX, kLengthen, m_bLengthen);
        DDX_Text(pDX, kRepeat, m_strRepeat);
        DDX_Text(pDX, kPlug, m_strPlug);
        SetDlgItemText(kCount, qlm::FormatText(L"%d", m_nRepeatCount));
        return;
    }
    m_bReady = 0;
    DDX_Check(pDX, kLengthen, m_bLengthen);
    DDX_Text(pDX, kRepeat, m_strRepeat);
    DDX_Text(pDX, kPlug, m_strPlug);
    if (Apply())
        m_bReady = 1;
}

// Takes the distance, the plug and the count in that order and stops at the first refusal, so a
// distance of 0 leaves PLUG1 unwritten. Accepted values are written back to the fields in their
// normal form.
bool CRiserPage::Apply()
{
    if (!Element())
        return false;
    double repeat = 0;
    if (!ParseLength(m_strRepeat, repeat) || repeat < 1) {
        RefuseInput(kRepeat);
        return false;
    }
    m_strRepeat = FormatCompound(repeat);
    SetDlgItemText(kRepeat, m_strRepeat);
    SetDlgItemText(kRepeatValue, FormatMain(repeat));

    double typed = 0;
    // The limit keeps the conversion to int in range. Negative values within it pass here and are
    // left to ClampHeight.
    if (!ParseLength(m_strPlug, typed) || std::fabs(typed) > 1e6) {
        RefuseInput(kPlug);
        return false;
    }
    const int height =
        CRiserRules::ClampHeight(static_cast<int>(std::trunc(typed)), PageTraits(), m_nPlugMin, Sol2());
    m_strPlug = FormatCompound(height);
    SetDlgItemText(kPlug, m_strPlug);
    SetDlgItemText(kPlugValue, FormatMain(height));
    WriteElementProp(L"PLUG1", PlugText(height));

    const std::wstring count = GetDlgItemText(kCount);
    // The count is never refused: "3x" gives 3, while an empty text, "abc" or "-2" gives 1.
    m_nRepeatCount = std::max(1, static_cast<int>(std::wcstol(count.c_str(), nullptr, 10)));
    SetDlgItemText(kCount, qlm::FormatText(L"%d", m_nRepeatCount));
    return true;
}

void CRiserPage::OnRepeat()
{
    CDev* element = Element();
    // The commit brings the typed values into the members used below. The count includes the
    // element itself, so 3 inserts at most two pieces and 1 leaves nothing to do.
    if (!element || !Commit() || m_nRepeatCount <= 1)
        return;
    double distance = 0;
    ParseLength(m_strRepeat, distance);
    const int repeat = static_cast<int>(std::trunc(distance));
    const int piece = element->m_nSize;
    const std::wstring kit = ElementProp(L"KITCF");
    double height = 0;
    ParseLength(m_strPlug, height);
    const std::wstring plug = PlugText(static_cast<int>(std::trunc(height)));

    // Taken before the lengthening and the insertions, so that undoing it takes back both.
    TakeUndoStep(kUndoElement);
    if (CDev* next = element->GetChildInLine(); next && m_bLengthen) {
        // A count of 3 at a distance of 3000 adds 6000, so a following length of 4000 becomes
        // 10000. The run's linear length is raised by the added part only.
        const int added = (m_nRepeatCount - 1) * repeat;
        const int length = next->m_nLength + added;
        m_pRun->AddLinearLength(next->m_strCalibre, added, next->GetVariant());
        next->SetLengths(length, length, false);
    }
    CDev* current = element;
    for (int n = 1; n < m_nRepeatCount; ++n) {
        const CDev* next = current->GetChildInLine();
        // The following piece must have room for the distance and the new piece: 3000 and 50 need
        // 3050. If it is shorter the loop ends, with fewer pieces than the count asked for.
        if (!next || next->m_nLength < repeat + piece)
            break;
        if (!current->InsertPieceAtPort(current->GetEntryPort(), repeat, piece))
            break;
        // The next round starts from this piece, so the distance runs from one piece to the next
        // and not from the first element.
        current = current->GetChildInLine();
        if (!current)
            break;
        current->SetProp(L"PLUG1", plug);
        if (!kit.empty()) {
            current->SetProp(L"KITCF", qlm::FormatText(L"%d", qlm::TextToInt(kit)));
            current->RealignSubtree();
        }
    }
    UpdateTotals();
    RefreshViews();
    AskForRunPage();
}

void CRiserPage::AskForRunPage()
{
    const RiserFixingQuestion question = PageTraits().riserFixingQuestion;
    const CWinApp* app = AfxGetApp();
    const int uk = app ? app->GetProfileInt(L"Design", L"RiserUK", 0) : 0;
    // kUnlessUkRisers asks only while RiserUK is 0, which is also the value when the setting or
    // the application is absent.
    if (question != RiserFixingQuestion::kAlways && !(question == RiserFixingQuestion::kUnlessUkRisers && uk == 0))
        return;
    std::wstring text = qlm::props::PageText(kQuestionFirst);
    if (const std::wstring second = qlm::props::PageText(kQuestionSecond);
        !second.empty() && !second.starts_with(L"MSG_"))
        text += L"\n" + second;
    text += L"\n" + qlm::props::PageText(kQuestionThird);
    // Any value other than SPRINGS, a missing one included, names the clamps text.
    text += L"\n" + qlm::props::PageText(RunProp(L"RISERFIX") == L"SPRINGS" ? kSpringsAnswer : kClampsAnswer);
    CPropDialog* window = Window();
    const bool pinned = window && window->IsPinned();
    // The message box takes the activation away, and an unpinned window would close over it and
    // take this page along. The user's own pin state is put back afterwards.
    if (window)
        window->SetPinned(true);
    const int answer = theLanguageUi.MessageBox(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    if (window)
        window->SetPinned(pinned);
    if (answer != IDYES)
        return;
    m_pRun->NotifyPropWindow(CPropWindowLink::msgShow);
    // Looked up again because showing the run may have changed the window. The last tab is chosen:
    // with four tabs, index 3.
    if (CPropDialog* shown = Window())
        shown->SelectPage(shown->GetTabCtrl().GetItemCount() - 1);
}
