/*
 * Presents one calculation remark in a modal dialog and marks the place it concerns in the design
 * view. ShowModal hands over the remark array, the index and the view, and OnInitDialog passes the
 * index to ShowRemark, which fits the controls to the texts, picks up to two boxes and turns them
 * into a circle and a zoom rectangle. Both stay in members, where the zoom button and OnDestroy
 * find them. FixLength alone changes the run, and it is the one path that raises the result to 2;
 * ShowModal reads that result once the dialog has closed.
 */
#include "view/CCalcErrorDlg.h"

#include "app/LanguageWindows.h"
#include "document/CBox.h"
#include "document/CDesignViewLink.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "platform/framework/CButton.h"
#include "platform/framework/CClientDC.h"
#include "platform/framework/CFont.h"
#include "platform/core/FrameworkText.h"
#include "platform/framework/ITextExtentPeer.h"
#include "platform/framework/WindowStyles.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CCalcRemark.h"
#include "runs/CCalcRemarkList.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "runs/DevEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The undo step of a length fix.
constexpr std::uint32_t kUndoLengthFix = UndoCode('D', 'p');

// ChooseBoxes passes over these elements when it looks for box B. A kit with a non-zero subtype is
// not plain and can supply that box.
bool IsPlainKit(const CDev& dev) { return dev.m_nType == CDev::typeKit && dev.GetSubtype() == 0; }

// A walk along one port index never takes more steps than its run has
// elements.
std::size_t WalkLimit(const CDev& dev) { return dev.m_pRun ? dev.m_pRun->GetElements().size() + 1 : 1; }

// The short tip of a command: its status text after the line break.
std::wstring CommandTip(UINT command)
{
    // A string such as "Enlarge the view\nZoom in" gives "Zoom in"; one without a line break is
    // used whole.
    const std::wstring text = AfxLoadString(command);
    const std::size_t cut = text.find(L'\n');
    return cut == std::wstring::npos ? text : text.substr(cut + 1);
}

} // namespace

CCalcErrorDlg::CCalcErrorDlg() : CDialog(IDD, nullptr)
{
    MapCommand(IDC_ZOOM, [this] { OnZoom(); });
    MapCommand(IDC_ZOOM_ALL, [this] { OnZoomAll(); });
    // The remark is looked up when the button is pressed, and its two values give the change. With
    // 600 and 250, lengthening adds 350 and shortening takes off 250.
    MapCommand(IDC_LENGTHEN, [this] {
        if (const CCalcRemark* remark = Remark(m_nIndex))
            FixLength(remark->m_nValue1 - remark->m_nValue2);
    });
    MapCommand(IDC_SHORTEN, [this] {
        if (const CCalcRemark* remark = Remark(m_nIndex))
            FixLength(-remark->m_nValue2);
    });
}

// The dialog keeps plain pointers to the remarks and the view, so both must outlive the modal
// loop.
int CCalcErrorDlg::ShowModal(const CCalcRemarkList& remarks, int index, CDesignViewLink* view)
{
    CCalcErrorDlg dialog;
    dialog.m_pRemarks = &remarks.GetRemarks();
    dialog.m_nIndex = index;
    dialog.m_pView = view;
    dialog.DoModal();
    return dialog.m_nResult;
}

// Gives null without a remark array or for an index outside 0 to 9. The pointer leads into the
// caller's array and must not be kept beyond it.
const CCalcRemark* CCalcErrorDlg::Remark(int index) const
{
    if (!m_pRemarks || index < 0 || index >= kRemarks)
        return nullptr;
    return &(*m_pRemarks)[static_cast<std::size_t>(index)];
}

bool CCalcErrorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* zoom = dynamic_cast<CButton*>(GetDlgItem(IDC_ZOOM))) {
        zoom->SetBitmap(kZoomBitmap);
        zoom->SetToolTipText(CommandTip(kZoomInCommand));
    }
    if (auto* zoomAll = dynamic_cast<CButton*>(GetDlgItem(IDC_ZOOM_ALL))) {
        zoomAll->SetBitmap(kZoomAllBitmap);
        zoomAll->SetToolTipText(CommandTip(kZoomAllCommand));
    }
    m_nResult = 1;
    ShowRemark(m_nIndex, false);
    ApplyLanguageFont(this, &m_strCaption);
    return true;
}

void CCalcErrorDlg::OnDestroy()
{
    // Radius 0 withdraws the circle, so the view does not go on marking a remark whose dialog is
    // gone.
    m_nCircleRadius = 0;
    if (m_pView)
        m_pView->SetHighlightCircle(m_ptCircle, 0, true);
}

// --- Showing a remark ---

CSize CCalcErrorDlg::MeasureText(const std::wstring& text, const CWnd* label) const
{
    if (text.empty())
        return CSize(0, 0);
    CClientDC dc(const_cast<CCalcErrorDlg*>(this));
    CFont* old = dc.SelectObject(const_cast<CFont*>(GetFont()));
    long long width = 0;
    long long height = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', from);
        // For the last line the count is npos, which makes substr take the rest. A text that ends
        // in a line break therefore counts one more, empty line.
        const std::wstring line = text.substr(from, end == std::wstring::npos ? end : end - from);
        // The label's own measure where the host has one: a toolkit may
        // show the label in another font than the dialog's.
        const auto* own = label ? dynamic_cast<const ITextExtentPeer*>(label->GetPeer()) : nullptr;
        std::optional<CSize> extent;
        if (own)
            extent = own->GetTextExtent(line);
        if (!extent) {
            extent = dc.GetTextExtent(line);
            // The context measures in logical units while the layout works in device units. The
            // conversion can turn a sign, hence the abs calls below.
            dc.LPtoDP(&*extent);
        }
        width = std::max<long long>(width, std::abs(extent->cx));
        height += std::abs(extent->cy) + 2;
        if (end == std::wstring::npos)
            break;
        from = end + 1;
    }
    if (old)
        dc.SelectObject(old);
    const auto fit = [](long long value) { return static_cast<int>(std::min<long long>(value, 30000)); };
    return CSize(fit(width + 3), fit(height));
}

void CCalcErrorDlg::MoveItem(int id, int dx, int dy, int dWidth, int dHeight)
{
    CWnd* item = GetDlgItem(id);
    if (!item)
        return;
    // The window rectangle is in screen coordinates, but a child is placed in its parent's client
    // coordinates, so it is converted before the move.
    CRect rect;
    item->GetWindowRect(&rect);
    ScreenToClient(&rect);
    item->MoveWindow(rect.left + dx, rect.top + dy, rect.Width() + dWidth, rect.Height() + dHeight);
}

void CCalcErrorDlg::FitTexts(const CCalcRemark& remark)
{
    CWnd* errorLabel = GetDlgItem(IDC_ERROR);
    CWnd* solutionLabel = GetDlgItem(IDC_SOLUTION);
    const CSize error = MeasureText(remark.m_strError, errorLabel);
    const CSize solution = MeasureText(remark.m_strSolution, solutionLabel);
    // Nothing has been moved yet at this point, so a missing label or two empty texts leave the
    // layout as it stands.
    if ((error.cx == 0 && solution.cx == 0) || !errorLabel || !solutionLabel)
        return;
    CRect errorRect;
    errorLabel->GetWindowRect(&errorRect);
    ScreenToClient(&errorRect);
    CRect solutionRect;
    solutionLabel->GetWindowRect(&solutionRect);
    ScreenToClient(&solutionRect);

    // The dialog only grows: a short text keeps the template's room.
    const int width = std::max({error.cx, solution.cx, errorRect.Width()});
    // With both labels 200 x 40 and texts of 260 x 56 and 240 x 30, the width grows by 60, the
    // error label by 16 and the solution label by 0. All growth is measured from the present size,
    // so a second call does not add the same room again.
    const int growWidth = width - errorRect.Width();
    const int growError = std::max(error.cy - errorRect.Height(), 0);
    const int growSolution = std::max(solution.cy - solutionRect.Height(), 0);
    const int growHeight = growError + growSolution;

    errorLabel->MoveWindow(errorRect.left, errorRect.top, width, errorRect.Height() + growError);
    MoveItem(IDC_FRAME, 0, growError, growWidth, 0);
    solutionLabel->MoveWindow(solutionRect.left, solutionRect.top + growError, width,
                              solutionRect.Height() + growSolution);
    // The picture buttons keep their left edge, while the other buttons move by half the added
    // width and so keep their place relative to the dialog's middle.
    for (int id : {IDC_ZOOM, IDC_ZOOM_ALL})
        MoveItem(id, 0, growHeight);
    for (int id : {static_cast<int>(IDOK), IDC_LENGTHEN, IDC_SHORTEN})
        MoveItem(id, growWidth / 2, growHeight);
    CRect window;
    GetWindowRect(&window);
    // SWP_NOMOVE makes the two zeros for the position count for nothing; only the size changes.
    SetWindowPos(nullptr, 0, 0, window.Width() + growWidth, window.Height() + growHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void CCalcErrorDlg::ShowRemark(int index, bool erase)
{
    const CCalcRemark* remark = Remark(index);
    if (!remark)
        return;
    FitTexts(*remark);
    // Both buttons are hidden first, because ShowLengthButtons can only show them and an earlier
    // remark may have left one visible.
    for (int id : {IDC_LENGTHEN, IDC_SHORTEN})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_ERROR, remark->m_strError);
    SetDlgItemText(IDC_SOLUTION, remark->m_strSolution);
    if (remark->m_pDev) {
        CBox* a = nullptr;
        CBox* b = nullptr;
        ChooseBoxes(*remark, a, b);
        if (remark->m_nCode == 14)
            ShowLengthButtons(*remark);
        if (a)
            Highlight(*a, b, erase);
    }
    // The buttons act on m_nIndex, so it moves on only when the index led to a remark.
    m_nIndex = index;
}

void CCalcErrorDlg::ChooseBoxes(const CCalcRemark& remark, CBox*& a, CBox*& b)
{
    const CDev& element = *remark.m_pDev;
    // The walks leave the element by the port opposite its entry port and keep that port index at
    // each neighbour they pass.
    const int back = OppositePort(element.m_nEntryPort);
    const std::size_t limit = WalkLimit(element);
    a = nullptr;
    b = nullptr;
    // Outside codes 10 to 14 the remark concerns the element itself, so its own body slot and the
    // slot after it are marked.
    if (remark.m_nCode < 10 || remark.m_nCode > 14) {
        a = element.GetBox(CDev::kBodySlot);
        b = element.GetBox(CDev::kBodySlot + 1);
    } else if (remark.m_nCode <= 13) {
        // For codes 10 to 13, A lies on the element's side of the gap. B comes from the first
        // neighbour that is neither a joint nor a plain kit, taken at the entry port index, the
        // opposite of the one used for A.
        a = element.GetBox(back);
        const CDev* at = DevEditing::NeighbourAt(element, back);
        for (std::size_t step = 0; at && step < limit; ++step, at = DevEditing::NeighbourAt(*at, back))
            if (at->m_nType != CDev::typeJoint && !IsPlainKit(*at)) {
                b = at->GetBox(element.m_nEntryPort);
                break;
            }
    } else {
        // Code 14 marks the next joint and the first element after it that is not a plain kit.
        // Without a joint both boxes stay null and ShowRemark draws no circle.
        const CDev* at = DevEditing::NeighbourAt(element, back);
        std::size_t step = 0;
        for (; at && step < limit && at->m_nType != CDev::typeJoint; ++step)
            at = DevEditing::NeighbourAt(*at, back);
        if (at && at->m_nType == CDev::typeJoint) {
            a = at->GetBox(CDev::kBodySlot);
            // The step count runs on from the first loop, so the two walks together stay within
            // one limit.
            for (at = DevEditing::NeighbourAt(*at, back); at && step < limit; ++step, at = DevEditing::NeighbourAt(*at, back))
                if (!IsPlainKit(*at)) {
                    b = at->GetBox(CDev::kBodySlot);
                    break;
                }
        }
    }
}

void CCalcErrorDlg::ShowLengthButtons(const CCalcRemark& remark)
{
    const CDev& element = *remark.m_pDev;
    if (!element.m_pRun || !DrawTraitsOf(element.m_pRun->GetCatalog()).fixesStraightLengths)
        return;
    // A fix that would leave the element at 0 mm or less is not offered.
    const long long length = element.m_nLength;
    // For an element of length 200 with values 600 and 250, lengthening leads to 550 and is
    // offered, but shortening would lead to -50 and stays hidden. The sums are made in long long
    // so that they cannot overflow.
    const long long lengthen = static_cast<long long>(remark.m_nValue1) - remark.m_nValue2;
    if (remark.m_nValue2 < remark.m_nValue1 && length + lengthen > 0)
        if (CWnd* button = GetDlgItem(IDC_LENGTHEN))
            button->ShowWindow(SW_SHOW);
    if (remark.m_nValue2 != 0 && length - remark.m_nValue2 > 0)
        if (CWnd* button = GetDlgItem(IDC_SHORTEN))
            button->ShowWindow(SW_SHOW);
}

void CCalcErrorDlg::Highlight(const CBox& a, const CBox* b, bool erase)
{
    double left = a.m_ProjMin.m_x;
    double top = a.m_ProjMin.m_y;
    double right = a.m_ProjMax.m_x;
    double bottom = a.m_ProjMax.m_y;
    if (b) {
        left = std::min(left, b->m_ProjMin.m_x);
        top = std::min(top, b->m_ProjMin.m_y);
        right = std::max(right, b->m_ProjMax.m_x);
        bottom = std::max(bottom, b->m_ProjMax.m_y);
    }
    // Clamping comes before the cast, since converting a double outside the integer's range is
    // undefined.
    const auto whole = [](double value) { return static_cast<long long>(std::clamp(value, -1.0e9, 1.0e9)); };
    const long long centreX = whole(right) / 2 + whole(left) / 2;
    const long long centreY = whole(bottom) / 2 + whole(top) / 2;
    long long radius = 0;
    for (const CBox* box : {&a, b}) {
        if (!box)
            continue;
        // The radius is the largest distance from the centre to a projected corner of either box,
        // so it follows the drawn shape and not just the enclosing rectangle.
        for (int corner = 0; corner < 6; ++corner) {
            const C3DPoint& point = box->m_Projected[static_cast<std::size_t>(corner)];
            const double dx = point.m_x - static_cast<double>(centreX);
            const double dy = point.m_y - static_cast<double>(centreY);
            radius = std::max(radius, whole(std::sqrt(dx * dx + dy * dy)));
        }
    }
    // A radius of 100 gives a circle of 160, and the zoom rectangle then reaches 320 from the
    // centre to each side, which leaves space around the circle.
    const double circle = static_cast<double>(radius) * 1.6;
    m_ptCircle = CPoint(static_cast<int>(centreX), static_cast<int>(centreY));
    m_nCircleRadius = static_cast<int>(circle);
    if (m_pView)
        m_pView->SetHighlightCircle(m_ptCircle, m_nCircleRadius, erase);
    const long long reach = whole(2.0 * circle);
    const auto fit = [](long long value) { return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)); };
    m_rcZoom = CRect(fit(centreX - reach), fit(centreY - reach), fit(centreX + reach), fit(centreY + reach));
}

// --- Buttons ---

void CCalcErrorDlg::OnZoom()
{
    if (m_pView)
        m_pView->ZoomToRect(m_rcZoom);
    GotoDlgCtrl(GetDlgItem(IDOK));
}

void CCalcErrorDlg::OnZoomAll()
{
    if (m_pView)
        m_pView->ZoomAll();
    GotoDlgCtrl(GetDlgItem(IDOK));
}

long long CCalcErrorDlg::FixedDrawnLength(long long catalogue, long long drawn, long long length)
{
    // Multiplying by 50 tests for 2 % without fractions. From 1000 drawn as 1030, 30 * 50 exceeds
    // 1000, so a new length of 1200 is drawn as 1236. Drawn as 1020, the product just equals 1000
    // and the result is 1200. The test for a positive catalogue length also guards the division.
    if (catalogue != drawn && catalogue > 0 && std::llabs(catalogue - drawn) * 50 > catalogue)
        return drawn * length / catalogue;
    return length;
}

void CCalcErrorDlg::FixLength(int delta)
{
    const CCalcRemark* remark = Remark(m_nIndex);
    CDev* element = remark ? remark->m_pDev : nullptr;
    CRun* run = element ? element->m_pRun : nullptr;
    if (!run)
        return;
    // The snapshot has to precede the reset, or undo would bring back the run already reset.
    if (CPavinDoc* doc = run->GetDocument())
        doc->GetUndoManager().Snapshot(kUndoLengthFix, false, true);
    run->ResetRun(0);
    // The reset keeps the drawn elements; should it have taken this one, the
    // length stays as it is.
    if (run->IndexOfElement(element) >= 0) {
        // The length is read after the reset, and only once the run has confirmed that it still
        // holds the element; before that check the pointer must not be followed.
        const long long catalogue = element->m_nLength;
        const long long length = catalogue + delta;
        const long long drawn = FixedDrawnLength(catalogue, element->m_nDrawnLength, length);
        const auto fit = [](long long value) { return static_cast<int>(std::clamp<long long>(value, 1, INT32_MAX)); };
        element->SetLengths(fit(length), fit(drawn), false);
        // The run's total gets the difference after clamping, so it matches the length really set:
        // 1000 with a delta of -250 books -250.
        run->AddLinearLength(element->m_strCalibre, fit(length) - static_cast<int>(catalogue), element->GetVariant());
        m_nResult = 2;
    }
    // The dialog closes even if the element was lost in the reset; the result then stays 1.
    EndDialog(IDOK);
}
