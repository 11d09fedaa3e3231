// What the design view draws over the document: the marks of the current
// edit mode, the highlight circle and, on paper, the title and the frame.

#include "view/CPavinView.h"

#include "document/CPavinDoc.h"
#include "document/EditModes.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CPrintInfo.h"
#include "platform/framework/CWinApp.h"
#include "view/CDrawingState.h"
#include "view/CPrintColours.h"
#include "view/ViewSettings.h"

#include <algorithm>

namespace {

// Draws temporary marks over the design and sets up a page before it is printed. The edit mode
// picks a cross, direction lines or measuring marks; their positions come from the document's
// focus and the view's edit state, mostly projected through the scene. For printing, the frame
// step runs first, because it sets the drawing area and the clip that hold while the base class
// prints. Pens and brushes selected here are put back, so the routines can follow one another on
// one device context.
constexpr COLORREF kOverlayRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOverlayBlack = RGB(0, 0, 0);

// The world direction of each bit of an allowed-direction mask.
struct Direction {
    std::uint32_t bit;
    C3DPoint axis;
};
// For x and y the lower bit of each pair is the plus direction, but for z the lower bit, 16, is
// the minus one. A mask of 5 means +x and +y, and 63 means all six.
const Direction kDirections[] = {
    {1, C3DPoint(1, 0, 0)},  {2, C3DPoint(-1, 0, 0)}, {4, C3DPoint(0, 1, 0)},
    {8, C3DPoint(0, -1, 0)}, {16, C3DPoint(0, 0, -1)}, {32, C3DPoint(0, 0, 1)},
};

// Selects a pen or brush for the life of the object and puts the previous one back.
template <class Object> class CSelected {
public:
    // Declare the pen or brush before this object. Locals are destroyed in reverse order, so the
    // previous object is selected again before the new one is deleted; GDI can't delete a pen or
    // brush that is still selected.
    CSelected(CDC* dc, Object* object) : m_dc(dc), m_old(dc->SelectObject(object)) {}
    ~CSelected()
    {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    // A copy would put the previous object back a second time, at some later point.
    CSelected(const CSelected&) = delete;
    CSelected& operator=(const CSelected&) = delete;

private:
    CDC* m_dc;
    Object* m_old;
};

// Works in logical units and fills with the selected brush, so the caller selects NULL_BRUSH first
// to keep the drawing inside the square visible.
void Square(CDC* dc, CPoint centre, int half)
{
    dc->Rectangle(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
}

} // namespace

// Modes the switch doesn't list get neither cross nor direction lines. The measuring marks, the
// rotation circle and the zoom window are separate checks, so they add to what the switch drew.
void CPavinView::DrawModeMarks(CDC* dc)
{
    CPavinDoc* doc = GetDocument();
    switch (doc->GetEditMode()) {
    case 0:
    case 2:
    case 4:
    case 5:
    case 6:
        DrawFocusCross(dc);
        break;
    case edit_mode::kTurn:
        DrawFocusCross(dc);
        DrawDirectionLines(dc, doc->GetAllowedDirections());
        break;
    case edit_mode::kExtend:
        DrawDirectionLines(dc, doc->GetAllowedDirections());
        break;
    // Mask 63 sets all six bits, so these modes ignore the document's allowed directions.
    case 10:
    case 12:
        DrawDirectionLines(dc, 63);
        break;
    default:
        break;
    }
    if (doc->GetEditMode() == edit_mode::kMeasure || doc->GetEditMode() == edit_mode::kTapOff)
        DrawMeasureMarks(dc);
    // Despite its name, this holds the brush that was selected before, so that it can go back at
    // the end.
    CBrush* nullBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    if (m_edit.m_bRotationCircle) {
        CPen red(PS_SOLID, 0, kOverlayRed);
        CSelected<CPen> pen(dc, &red);
        // The projected pivot is stored in the view and refreshed whenever the circle is painted.
        // The radius is 5 pixels turned into units, so it doesn't depend on the zoom.
        m_ptPivotProjected = doc->GetScene().Project(m_edit.m_ptPivot);
        const int radius = PixelsToUnits(dc, 5);
        dc->Ellipse(m_ptPivotProjected.x - radius, m_ptPivotProjected.y - radius, m_ptPivotProjected.x + radius,
                    m_ptPivotProjected.y + radius);
    }
    if (doc->GetEditMode() == edit_mode::kZoomWindow && m_edit.m_nDragState == 3) {
        CPen blue(PS_SOLID, 0, kBlue);
        CSelected<CPen> pen(dc, &blue);
        dc->Rectangle(m_edit.m_ptAnchor.x, m_edit.m_ptAnchor.y, m_edit.m_ptLast.x, m_edit.m_ptLast.y);
    }
    if (nullBrush)
        dc->SelectObject(nullBrush);
}

void CPavinView::DrawHighlightCircle(CDC* dc)
{
    // A radius of zero or less means there is no circle to show.
    if (m_nCircleRadius <= 0)
        return;
    CBrush* nullBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    {
        CPen red(PS_SOLID, 0, kOverlayRed);
        CSelected<CPen> pen(dc, &red);
        dc->Ellipse(m_ptCircle.x - m_nCircleRadius, m_ptCircle.y - m_nCircleRadius, m_ptCircle.x + m_nCircleRadius,
                    m_ptCircle.y + m_nCircleRadius);
    }
    if (nullBrush)
        dc->SelectObject(nullBrush);
}

void CPavinView::DrawFocusCross(CDC* dc)
{
    const CPavinDoc* doc = GetDocument();
    const CScene3D& scene = doc->GetScene();
    // Ten pixels turned into drawing units. The step is added and subtracted in world space before
    // projecting, so the cross turns with the scene.
    const double arm = PixelsToUnits(dc, 10);
    CPen red(PS_SOLID, 0, kOverlayRed);
    CSelected<CPen> pen(dc, &red);
    for (int axis = 0; axis < 3; ++axis) {
        C3DPoint step(axis == 0 ? arm : 0, axis == 1 ? arm : 0, axis == 2 ? arm : 0);
        dc->MoveTo(scene.Project(doc->GetFocus() - step));
        dc->LineTo(scene.Project(doc->GetFocus() + step));
    }
}

void CPavinView::DrawDirectionLines(CDC* dc, std::uint32_t mask)
{
    const CPavinDoc* doc = GetDocument();
    const CScene3D& scene = doc->GetScene();
    // Eight times the larger window side carries the lines far out from the focus: an extent of
    // 1000 by 600 gives 8000. Extents can be negative, hence std::abs.
    const double reach = 8.0 * std::max(std::abs(dc->GetWindowExt().cx), std::abs(dc->GetWindowExt().cy));
    CPen line = doc->GetEditMode() == edit_mode::kTurn ? CPen(PS_DOT, 0, kBlue) : CPen(PS_DASHDOTDOT, 0, kOverlayBlack);
    CSelected<CPen> pen(dc, &line);
    const CPoint from = scene.Project(doc->GetFocus());
    for (const Direction& direction : kDirections) {
        if ((mask & direction.bit) == 0)
            continue;
        // LineTo moves the current position, so each line has to start again from the focus.
        dc->MoveTo(from);
        dc->LineTo(scene.Project(doc->GetFocus() + direction.axis * reach));
    }
}

void CPavinView::DrawMeasureMarks(CDC* dc)
{
    const CScene3D& scene = GetDocument()->GetScene();
    CPen red(PS_SOLID, 0, kOverlayRed);
    CSelected<CPen> pen(dc, &red);
    CBrush* old = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    const int half = PixelsToUnits(dc, 5);
    // State 1 marks the first point, state 2 draws just the dotted line from it to the mouse, and
    // state 3 draws that line and a square at the second point.
    if (m_edit.m_nDragState == 1)
        Square(dc, scene.Project(m_edit.m_ptMeasure1), half);
    if (m_edit.m_nDragState == 3)
        Square(dc, scene.Project(m_edit.m_ptMeasure2), half);
    if (m_edit.m_nDragState > 1) {
        CPen dotted(PS_DOT, 0, kOverlayBlack);
        CSelected<CPen> line(dc, &dotted);
        dc->MoveTo(scene.Project(m_edit.m_ptMeasure1));
        dc->LineTo(m_edit.m_ptMouse);
    }
    if (old)
        dc->SelectObject(old);
}

void CPavinView::OnPrint(CDC* dc, CPrintInfo* info)
{
    DrawPrintFrame(dc, info);
    CDrawingState& state = CDrawingState::Get();
    // The flag sits in the shared drawing state, so it is cleared after printing; left on, it
    // would carry over into later painting.
    state.m_bBlackAndWhite = view_settings::PrintBlackAndWhite();
    {
        // Paper shows the design, not the screen's highlights.
        const CPrintColours colours(*GetDocument());
        CView::OnPrint(dc, info);
    }
    state.m_bBlackAndWhite = false;
}

void CPavinView::DrawPrintFrame(CDC* dc, CPrintInfo* info)
{
    const CPavinDoc* doc = GetDocument();
    const bool frame = view_settings::PrintFrame();
    const int width = dc->GetDeviceCaps(HORZRES);
    const int height = dc->GetDeviceCaps(VERTRES);
    dc->SaveDC();
    // With extents of 1 and origins at 0, one logical unit is one device pixel. The mode is set
    // first because GDI ignores extents set in fixed modes such as MM_TEXT.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(1, 1);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    CRect page(0, 0, width, height);
    if (frame) {
        // A property that isn't there prints as empty text.
        const std::wstring* name = doc->GetDocProp(L"Name");
        const std::wstring* number = doc->GetDocProp(L"NumAff");
        const CWinApp* app = AfxGetApp();
        const std::wstring label = app ? app->LoadResourceString(2681) : std::wstring();
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(L"    " + (name ? *name : std::wstring()), page, DT_LEFT | DT_TOP | DT_SINGLELINE);
        dc->DrawText(label + (number ? *number : std::wstring()) + L"    ", page,
                     DT_RIGHT | DT_TOP | DT_SINGLELINE);
    }
    const int title = PrintTitleHeight(dc);
    if (frame) {
        // With width 2000, height 3000 and title 100, the rule lies at y = 100 and the box runs
        // from (5, 105) to (1995, 2995).
        dc->MoveTo(0, title);
        dc->LineTo(width, title);
        dc->MoveTo(5, title + 5);
        dc->LineTo(5, height - 5);
        dc->LineTo(width - 5, height - 5);
        dc->LineTo(width - 5, title + 5);
        dc->LineTo(5, title + 5);
    }
    // This must come before the conversion and the clip: DPtoLP needs the caller's mapping back,
    // and a later RestoreDC would discard the new clip region.
    dc->RestoreDC(-1);
    // The drawing keeps clear of the title and the frame, with or without them.
    CRect area = PrintedPageArea(dc);
    dc->DPtoLP(&area);
    info->m_rectDraw = area;
    dc->IntersectClipRect(area);
}
