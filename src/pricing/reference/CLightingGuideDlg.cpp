/*
 * Lets the user pick one of three ranges and leaves the answer in m_nChoice. A click focuses its
 * button and calls OnOK, which reads the choice from the focused caption, so mouse and keyboard
 * share one path. CreateEmbedded puts a marker in m_nChoice that OnInitDialog turns into the
 * narrower layout and then clears; from there on the child window style alone tells the two uses
 * apart. Button states are read during initialisation, so m_bEnable must be set before creation.
 * The brushes are read again at each arrow paint and must stay valid while the guide is shown.
 */
#include "pricing/reference/CLightingGuideDlg.h"

#include "services/CLanguageUi.h"
#include "app/LanguageWindows.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/GdiConstants.h"
#include "platform/core/Messages.h"
#include "platform/framework/WindowStyles.h"

#include <algorithm>

namespace {

constexpr UINT kGuideCaptionFamily = 32060;
constexpr UINT kCaptionGuide = 32300;
constexpr UINT kHeadingEmbedded = 32395;
constexpr COLORREF kGuideWhite = RGB(255, 255, 255);

// A null brush, or one that cannot be queried, gives the fallback, so the owner may leave the
// brush pointers unset.
COLORREF GuideBrushColour(const CBrush* brush, COLORREF fallback)
{
    LOGBRUSH description{};
    return brush && brush->GetLogBrush(&description) ? description.lbColor : fallback;
}

// Channel by channel from one colour towards another, num / den of the way.
COLORREF Blend(COLORREF from, COLORREF to, int num, int den)
{
    // Make passes 0 here when the shaft is too narrow for its peak to lie right of its left edge.
    if (den <= 0)
        return from;
    // Multiplying before dividing keeps the integer steps fine: 135 towards 255, 1 / 2 of the way,
    // is 135 + 120 / 2 = 195.
    auto channel = [&](int a, int b) { return a + (b - a) * num / den; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// The heading's face: bold, 12 points unless the control has a font.
LOGFONT GuideHeadingFont(const CWnd* control)
{
    LOGFONT font{};
    const CFont* own = control ? control->GetFont() : nullptr;
    if (!own || !own->GetLogFont(&font)) {
        CFont standard;
        standard.CreatePointFont(120, L"MS Sans Serif");
        standard.GetLogFont(&font);
    }
    // Only the weight changes, so a control with its own font keeps its face and size.
    font.lfWeight = FW_BOLD;
    return font;
}

} // namespace

// Coordinates start at 0, 0 and the caller moves them to the box. A 31 by 41 box gives w 30, h 40
// and a 5: the shaft runs from x 5 to 25, the head widens to 0 and 30 at y 35, and the tip is at
// 15, 40. The shading reaches white at x 20 and is back to the plain colour at both shaft edges.
CGuideArrow CGuideArrow::Make(int width, int height, COLORREF colour)
{
    CGuideArrow arrow;
    const int w = width - 1;
    const int h = height - 1;
    const int a = w / 6;
    arrow.outline = {{a, 0}, {w - a, 0}, {w - a, h - a}, {w, h - a}, {w / 2, h}, {0, h - a}, {a, h - a}};
    // The shaft lighter towards three quarters of its width.
    const int left = a;
    const int right = w - a;
    const int peak = left + (right - left) * 3 / 4;
    for (int x = left; x <= right; ++x) {
        // The head is w / 2 wide on each side and w / 6 high, a slope of 1 in 3, so x / 3 makes
        // each line end along its lower edge. With w 30 and h 40, x 15 ends at 35 + 5 = 40, the
        // tip.
        const int bottom = x <= w / 2 ? h - a + x / 3 : h - a + (w - 1 - x) / 3;
        const COLORREF shade =
            x <= peak ? Blend(colour, kGuideWhite, x - left, peak - left) : Blend(colour, kGuideWhite, right - x, right - peak);
        arrow.shading.push_back({x, bottom, shade});
    }
    return arrow;
}

CLightingGuideDlg::CLightingGuideDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // A range button takes the focus and chooses, as Enter on it would.
    for (int id : {IDC_JDP, IDC_JBB, IDC_JBA}) {
        // The id is captured by value because the handler runs long after this loop. The focus has
        // to move first, since OnOK reads the focused control.
        MapCommand(static_cast<UINT>(id), [this, id] {
            if (CWnd* button = GetDlgItem(id))
                button->SetFocus();
            OnOK();
        });
    }
}

// The result is not the button's position in m_bEnable: JBB is second there but gives 2, and JBA
// is third but gives 1. Captions shorter than three characters are allowed and give -1.
int CLightingGuideDlg::ChoiceOf(const std::wstring& caption)
{
    const std::wstring code = caption.substr(0, 3);
    if (code == L"JDP")
        return 0;
    if (code == L"JBB")
        return 2;
    if (code == L"JBA")
        return 1;
    return -1;
}

bool CLightingGuideDlg::CreateEmbedded(CWnd* parent)
{
    // Set before the window is created, because OnInitDialog runs during creation and looks for
    // it.
    m_nChoice = kEmbedded;
    if (!LoadSpec(IDD))
        return false;
    // Works on a copy, so the loaded spec keeps its popup style. The window is created hidden, as
    // WS_VISIBLE is removed too.
    CDialogSpec spec = *GetSpec();
    spec.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_HSCROLL | DS_MODALFRAME | WS_VISIBLE);
    spec.style |= WS_CHILD | DS_CONTROL;
    spec.exStyle = 0;
    return CreateIndirect(spec, parent);
}

bool CLightingGuideDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < kArrows.size(); ++i)
        SubclassDlgItem(kArrows[i], &m_arrows[i]);
    SetWindowText(AfxLoadString(kGuideCaptionFamily) + L" - " + AfxLoadString(kCaptionGuide));
    ApplyLanguageFont(this, &m_strCaption);
    LOGFONT bold{};
    if (theLanguageUi.m_bActive && theLanguageUi.m_bHasBoldFont)
        bold = CLanguageUi::MakeLogFont(theLanguageUi.m_fontBold);
    else
        bold = GuideHeadingFont(GetDlgItem(IDC_HEADING));
    // The control uses the font without owning it, so the font is a member that lives as long as
    // the dialog.
    if (CWnd* heading = GetDlgItem(IDC_HEADING); heading && m_headingFont.CreateFontIndirect(&bold))
        heading->SetFont(&m_headingFont);
    // Same order as m_bEnable, which is indexed alongside.
    const std::array<int, 3> buttons = {IDC_JDP, IDC_JBB, IDC_JBA};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (CWnd* button = GetDlgItem(buttons[i]))
            button->EnableWindow(m_bEnable[i]);
    if (m_nChoice == kEmbedded) {
        // The marker must go, or OnOK would accept 9 as a valid earlier choice.
        m_nChoice = -1;
        LayOutEmbedded();
    }
    // One-line texts sit one line lower.
    for (int id : kColumnTexts) {
        const std::wstring text = GetDlgItemText(id);
        if (text.find(L'\n') == std::wstring::npos)
            SetDlgItemText(id, L"\n" + text);
    }
    ApplyColours();
    // The first range button that may be pressed has the focus.
    for (int id : buttons) {
        CWnd* button = GetDlgItem(id);
        if (button && button->IsWindowVisible() && button->IsWindowEnabled()) {
            GotoDlgCtrl(button);
            // False tells the framework that the focus is already set and must not be moved.
            return false;
        }
    }
    return true;
}

void CLightingGuideDlg::LayOutEmbedded()
{
    for (int id : {kColumnTexts[0], kArrows[0], IDC_JDP})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    CWnd* jbb = GetDlgItem(IDC_JBB);
    CWnd* jba = GetDlgItem(IDC_JBA);
    CWnd* intro = GetDlgItem(IDC_INTRO);
    // JBA takes the width of JBB, and the intro is stretched left to JBB's edge while its right
    // edge stays: with JBB at 100 and the intro ending at 400, it becomes 300 wide.
    if (jbb && jba) {
        CRect wide;
        CRect rect;
        jbb->GetWindowRect(&wide);
        jba->GetWindowRect(&rect);
        ScreenToClient(&rect);
        jba->MoveWindow(rect.left, rect.top, wide.Width(), rect.Height());
        if (intro) {
            ScreenToClient(&wide);
            intro->GetWindowRect(&rect);
            ScreenToClient(&rect);
            intro->MoveWindow(wide.left, rect.top, rect.right - wide.left, rect.Height());
        }
    }
    SetDlgItemText(IDC_HEADING, AfxLoadString(kHeadingEmbedded));
}

void CLightingGuideDlg::ApplyColours()
{
    const COLORREF heading = GuideBrushColour(m_pBrHeading, RGB(135, 228, 191));
    const COLORREF statics = GuideBrushColour(m_pBrStatic, RGB(155, 248, 211));
    const COLORREF other = GuideBrushColour(m_pBrOther, kGuideWhite);
    SetControlColours(kDefaultColour, other);
    for (int id : {IDC_HEADING, IDC_INTRO, IDC_QUESTION})
        if (CWnd* item = GetDlgItem(id))
            item->SetControlColours(kDefaultColour, heading);
    for (int id : kColumnTexts)
        if (CWnd* item = GetDlgItem(id))
            item->SetControlColours(kDefaultColour, statics);
}

void CLightingGuideDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC || std::find(kArrows.begin(), kArrows.end(), id) == kArrows.end()) {
        CDialog::OnDrawItem(id, item);
        return;
    }
    CDC* dc = item->pDC;
    const CRect box = item->rcItem;
    const COLORREF colour = GuideBrushColour(m_pBrHeading, RGB(135, 228, 191));
    dc->FillSolidRect(box, GuideBrushColour(m_pBrOther, kGuideWhite));
    const CGuideArrow arrow = CGuideArrow::Make(box.Width(), box.Height(), colour);
    std::vector<CPoint> points = arrow.outline;
    for (CPoint& point : points)
        point.Offset(box.left, box.top);
    CBrush fill(colour);
    CPen outline(PS_SOLID, 1, colour);
    CBrush* oldBrush = dc->SelectObject(&fill);
    CPen* oldPen = dc->SelectObject(&outline);
    dc->Polygon(points.data(), static_cast<int>(points.size()));
    // Each pen is deselected before it is destroyed at the end of the pass, since GDI objects must
    // not be deleted while selected. LineTo leaves out its end point, so the last row keeps the
    // polygon's colour.
    for (const CGuideArrow::Shade& shade : arrow.shading) {
        CPen pen(PS_SOLID, 1, shade.colour);
        CPen* previous = dc->SelectObject(&pen);
        dc->MoveTo(box.left + shade.x, box.top);
        dc->LineTo(box.left + shade.x, box.top + shade.bottom);
        dc->SelectObject(previous);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// If the focus is not on a range button, an earlier valid choice still counts; with none the guide
// stays open.
void CLightingGuideDlg::OnOK()
{
    const CWnd* focus = GetFocus();
    const int choice = focus ? ChoiceOf(focus->GetWindowText()) : -1;
    if (choice >= 0)
        m_nChoice = choice;
    if (m_nChoice < 0)
        return;
    if (IsEmbedded()) {
        // Posted rather than sent, so the wizard handles it after this handler has returned, with
        // m_nChoice already set.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, IDOK, 0);
        return;
    }
    EndDialog(IDOK);
}

// m_nChoice is left as it was, so only the IDCANCEL result or message shows that the user
// cancelled.
void CLightingGuideDlg::OnCancel()
{
    if (IsEmbedded()) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, IDCANCEL, 0);
        return;
    }
    EndDialog(IDCANCEL);
}
