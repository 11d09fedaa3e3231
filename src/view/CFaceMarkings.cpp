/*
 * Draws the marks that stand off a box: outlets, the arrow on the neutral side with its letters or
 * plate, and the flag of a start element. Draw works in two passes. Pass 1 picks the faces and
 * draws the marks on those turned away from the viewer; the later pass adds the outlets and
 * whatever is still pending. Between the passes the faces are held in the shared CDrawingState,
 * and each drawing method clears its own entry, so a mark appears once. Everything else is read
 * afresh from the owner in each pass.
 */
#include "view/CFaceMarkings.h"

#include "services/TextUtilities.h"
#include "bom/CDxfRecorder.h"
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CElementType.h"
#include "document/CScene3D.h"
#include "document/Ports.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CFont.h"
#include "platform/framework/CPen.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CElementFacts.h"
#include "runs/CPhaseOrder.h"
#include "runs/TextNumber.h"
#include "view/CDrawingState.h"
#include "view/COutletPainter.h"
#include "view/DrawingLayers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr COLORREF kMarkingBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);
// Slot of the body box, used to test this box and to fetch the owner's body.
constexpr int kBody = 6;
// The run flag that shows the standard phase order too.
constexpr std::uint32_t kShowStandardOrder = 8;
// On a start element it moves the flag to connection side 3; on the others it selects which end's
// neighbour is asked.
constexpr std::uint32_t kSideBit = 0x1000;
// Changes the flag's side on slot 7 boxes and reverses the order of the four strokes.
constexpr std::uint32_t kToggleBit = 0x4000;
// The arrow: stem, tip, head and the anchor of the text beyond it.
constexpr double kStem = 300, kTip = 600, kHeadBack = 225, kHeadHalf = 75, kAnchor = 135;
// The text: one character every 150 units, "PE" takes 60 more.
constexpr int kTextHeight = 150;
constexpr double kCharStep = 150, kWideStep = 60;
// The neutral plate around the anchor.
constexpr double kPlateHalfLength = 150, kPlateHalfWidth = 37.5;
// The flag: pole (where it stands on one), pictogram strokes, the letter and
// the cloth.
constexpr double kFlagPole = 200, kFlagSize = 100, kFlagDepth = 80;
constexpr int kLetterHeight = 120;

std::wstring MarkingText(const std::wstring* text) { return text ? *text : std::wstring(); }

} // namespace

CFaceMarkings::CFaceMarkings(CBox& box, CDC& dc, const CElementFacts& facts)
    : m_box(box), m_dc(dc), m_facts(facts), m_pOwner(box.m_pOwner)
{
}

// Earth is a single P in the result, so that each mark is one character; WritePhaseText writes it
// out as PE.
CFaceMarkings::CPhaseText CFaceMarkings::PhaseText(const std::wstring& neutral, bool neutralCountsBars, int order,
                                                   int orderBack, std::uint32_t runFlags)
{
    CPhaseText result;
    const int n = qlm::TextToInt(neutral);
    result.text = n == 3 ? L"" : L"N";
    // Holds for text that reads as 4 but is more than the bare digit.
    if (neutralCountsBars && n == 4 && neutral != L"4")
        result.text = L"4";
    // Orders 0 and 1 add no letters unless the run asks for them, so with a neutral of 3 the text
    // stays empty and nothing is written.
    if ((order == 0 || order == 1) && (runFlags & kShowStandardOrder) == 0)
        return result;
    const bool backwards = (order & CPhaseOrder::kInverted) != 0;
    order &= ~CPhaseOrder::kInverted;
    result.text += CPhaseOrder::Text(order);
    // The N turns with the rest: an order text of 123 gives N123 and then 321N.
    if (backwards)
        std::reverse(result.text.begin(), result.text.end());
    // P is added after the reversal, and its end depends on orderBack, not on order.
    if (neutralCountsBars && n == 5)
        result.text = (orderBack & CPhaseOrder::kInverted) ? result.text + L"P" : L"P" + result.text;
    // The inverted bit is already removed, so an inverted order 1 is not red.
    result.red = order >= 2;
    return result;
}

CPoint CFaceMarkings::Project(const C3DPoint& point) const
{
    // Without a scene the depth is dropped and x and y are truncated.
    return m_pScene ? m_pScene->Project(point) : CPoint(static_cast<int>(point.m_x), static_cast<int>(point.m_y));
}

C3DPoint CFaceMarkings::FaceCentre(const CBox& box, int face) const
{
    return (box.GetCorner(CBox::kFaceCorners[face][0]) + box.GetCorner(CBox::kFaceCorners[face][2])) / 2.0;
}

// Points through the entry port towards the neighbour, or the other way when no neighbour is
// there.
C3DPoint CFaceMarkings::DirectionNormal() const
{
    const C3DPoint normal = m_box.GetFaceNormal(m_nDirection);
    return m_pOwner->GetNeighbour(m_nDirection) ? normal : normal * -1.0;
}

void CFaceMarkings::Line(const C3DPoint& from, const C3DPoint& to)
{
    m_dc.MoveTo(Project(from));
    m_dc.LineTo(Project(to));
}

void CFaceMarkings::Quad(const C3DPoint& a, const C3DPoint& b, const C3DPoint& c, const C3DPoint& d)
{
    const std::array<CPoint, 4> points = {Project(a), Project(b), Project(c), Project(d)};
    m_dc.Polygon(points.data(), 4);
}

void CFaceMarkings::Draw(int pass)
{
    // Cleared ahead of the returns below, so that a skipped box does not inherit the faces of the
    // one before it.
    CDrawingState& state = CDrawingState::Get();
    if (pass == 1)
        state.m_nNeutralFace = state.m_nFlagFace = -1;
    if (!m_pOwner)
        return;
    m_pScene = m_facts.Scene(*m_pOwner);
    const std::wstring* catalog = m_pOwner->GetRunProp(L"Catalog");
    m_bHasCatalog = catalog && !catalog->empty();
    m_traits = DrawTraitsOf(catalog ? std::wstring_view(*catalog) : std::wstring_view());
    m_nSlot = std::min(m_box.GetSlot(), 8);
    m_nType = m_pOwner->GetType();
    m_nCode = m_pOwner->GetCode();
    m_nDirection = m_pOwner->GetEntryPort();
    m_nNeutralSide = CDrawingState::Get().m_nNeutralSide;
    if (m_nDirection < 0 || m_nDirection > 5)
        return;
    if (pass == 1) {
        Decide();
        return;
    }
    DrawOutlets();
    if (state.m_nNeutralFace >= 0)
        DrawNeutral();
    if (state.m_nFlagFace >= 0)
        DrawFlag();
}

// Only start elements with a catalog, and joints or branches of ranges that ask for it, can carry
// the arrow. The flag is settled separately and needs no neutral side.
void CFaceMarkings::Decide()
{
    CDrawingState& state = CDrawingState::Get();
    state.m_nNeutralFace = state.m_nFlagFace = -1;
    const bool start = m_nType == CElementType::typeStart;
    const bool sideBit = (m_nCode & kSideBit) != 0;
    const bool candidate =
        (start && m_nSlot < 6 && m_bHasCatalog) ||
        (m_traits.neutralArrowOnJoints && m_pOwner->GetRunCalcState() != 0 && m_pOwner->IsPlaced() &&
         ((m_nType == CElementType::typeJoint && m_nSlot == kBody) ||
          (m_nType == CElementType::typeBranch2 && m_nSlot == 7)));
    if (candidate && m_nNeutralSide >= 0 && m_nNeutralSide <= 3) {
        int face = m_box.ConnectionSide(m_nNeutralSide, 0);
        if (!start && face >= 0) {
            // With the side bit clear, the box must be the one at the entry port or belong to a
            // branch, and the entry neighbour is asked. With it set, the box must be another one
            // and the opposite neighbour is asked. For typeBranch2 away is always false, so a set
            // side bit leaves it unmarked.
            const bool away = m_pOwner->GetBox(m_nDirection) != &m_box && m_nType != CElementType::typeBranch2;
            const CBoxOwner* next = m_pOwner->GetNeighbour(sideBit ? OppositePort(m_nDirection) : m_nDirection);
            if ((m_box.GetFaceFlags(face) & CBox::kDrawBit) == 0 || sideBit != away || !next ||
                next->GetType() != CElementType::typeStart)
                face = -1;
        }
        state.m_nNeutralFace = face;
    }
    // Slots up to 5 follow the side bit and slot 7 the toggle bit: code 0x4009 has low byte 9 and
    // the toggle set, so it takes connection side 3.
    if (start && m_traits.flagAtStartEnds && m_nSlot <= 5)
        state.m_nFlagFace = m_box.ConnectionSide(sideBit ? 3 : 2, 0);
    else if (start && m_nSlot == 7 && (m_nCode & 0xFF) == 9 && m_traits.feedUnitOutlet)
        state.m_nFlagFace = m_box.ConnectionSide((m_nCode & kToggleBit) ? 3 : 2, 0);

    // A mark on a face turned away is drawn now and lies beneath whatever is painted next; one on
    // a facing side stays pending.
    if (state.m_nNeutralFace >= 0 && !m_box.IsFacing(state.m_nNeutralFace))
        DrawNeutral();
    if (state.m_nFlagFace >= 0 && !m_box.IsFacing(state.m_nFlagFace))
        DrawFlag();
}

void CFaceMarkings::DrawOutlets()
{
    if (m_pOwner->GetRunCalcState() == 0 || m_nSlot == kBody ||
        (m_nType != CElementType::typeJoint && m_nType != CElementType::typeKit))
        return;
    const CBoxOwner* piece = m_pOwner;
    // For the box at the entry port the neighbour's code decides, otherwise the element's own.
    // Bits 8-11 must not be zero: 0x0300 passes, 0x3000 does not.
    if (m_pOwner->GetBox(m_nDirection) == &m_box)
        piece = m_pOwner->GetNeighbour(m_nDirection);
    if (!piece || ((piece->GetCode() >> 8) & 0xF) == 0 || m_nNeutralSide < 0 || m_nNeutralSide > 3)
        return;
    const int face = m_box.ConnectionSide(m_nNeutralSide, 1);
    if (face < 0)
        return;
    COutletPainter outlets(m_box, m_facts);
    // At most one of the two faces is painted; the last argument is 1 when it is the opposite one.
    if (m_box.IsFacing(face))
        outlets.Run(m_dc, face, 0);
    else if (m_box.IsFacing(OppositePort(face)))
        outlets.Run(m_dc, OppositePort(face), 1);
}

void CFaceMarkings::DrawNeutral()
{
    CDrawingState& state = CDrawingState::Get();
    const int face = state.m_nNeutralFace;
    // Cleared before the checks, so an unusable face is not tried again.
    state.m_nNeutralFace = -1;
    const bool start = m_nType == CElementType::typeStart;
    // On a start element the arrow stands on the body box, though its direction comes from this
    // box.
    const CBox* on = start ? m_pOwner->GetBox(kBody) : &m_box;
    if (!on || face < 0 || face > 5)
        return;
    const C3DPoint c = FaceCentre(*on, face);
    const C3DPoint n = m_box.GetFaceNormal(face);
    const C3DPoint d = DirectionNormal();
    const C3DPoint a = CScene3D::Cross(n, d);
    const C3DPoint tip = c + n * kTip;

    CDxfRecorder::Get().SetLayer(L"NEUTRAL", kNeutralColour);
    CPen stem(start ? PS_DOT : PS_SOLID, 0, kMarkingBlack);
    CPen* oldPen = m_dc.SelectObject(&stem);
    // Measured along n, the stem runs from 0 to 300, dotted on a start element, and a solid line
    // goes on to 600. The head begins at 600 - 225 = 375, and the anchor is at 600 + 135 = 735.
    Line(c, c + n * kStem);
    // Also releases the local stem pen, which must not be selected when it is destroyed.
    m_dc.SelectStockObject(BLACK_PEN);
    Line(c + n * kStem, tip);
    const std::array<CPoint, 3> head = {Project(tip - n * kHeadBack - a * kHeadHalf), Project(tip),
                                        Project(tip - n * kHeadBack + a * kHeadHalf)};
    m_dc.Polyline(head.data(), 3);
    const C3DPoint anchor = tip + n * kAnchor;
    // Ranges with a plate write no letters: a start element gets a plate of 300 by 75, any other
    // element the bare arrow.
    if (m_traits.neutralPlate) {
        if (start) {
            CBrush yellow;
            CBrush* oldBrush = nullptr;
            if (CDrawingState::Get().m_bBlackAndWhite) {
                oldBrush = static_cast<CBrush*>(m_dc.SelectStockObject(WHITE_BRUSH));
            } else {
                yellow.CreateSolidBrush(kYellow);
                oldBrush = m_dc.SelectObject(&yellow);
            }
            const C3DPoint along = d * kPlateHalfLength, across = a * kPlateHalfWidth;
            Quad(anchor - along - across, anchor - along + across, anchor + along + across, anchor + along - across);
            // Takes the yellow brush out of the context before it goes out of scope.
            if (oldBrush)
                m_dc.SelectObject(oldBrush);
        }
    } else {
        WritePhaseText(anchor, n);
    }
    if (oldPen)
        m_dc.SelectObject(oldPen);
}

void CFaceMarkings::WritePhaseText(const C3DPoint& anchor, const C3DPoint& normal)
{
    const CPhaseText phase = PhaseText(MarkingText(m_pOwner->GetRunProp(L"Neutral")), m_traits.neutralCountsBars,
                                       m_facts.PhaseOrder(*m_pOwner, 0), m_facts.PhaseOrder(*m_pOwner, -1),
                                       m_facts.RunFlags(*m_pOwner));
    if (phase.text.empty())
        return;
    const C3DPoint view = m_pScene ? m_pScene->GetViewDirection() : C3DPoint(0, 0, 1);
    const double facing = CScene3D::DotProduct(normal, view);
    // Within about 8 degrees of the line of sight the characters would fall almost on top of each
    // other, so none is written.
    if (facing < -0.99 || facing > 0.99)
        return;
    C3DPoint at = anchor;
    // The last character stands nearest the arrow and the first farthest out. N123 puts 3 at 735,
    // 2 at 885, 1 at 1035 and N at 1185.
    for (std::size_t i = phase.text.size(); i-- > 0;) {
        // PE needs 60 more on the side facing its neighbour. PN123 puts it at 1335 + 60 = 1395;
        // N123P puts it at 735 and the 3 at 945.
        const bool earth = phase.text[i] == L'P';
        if (earth && i == 0)
            at = at + normal * kWideStep;
        WriteCentred(earth ? std::wstring(L"PE") : std::wstring(1, phase.text[i]), at, kTextHeight, kRed,
                     phase.red);
        at = at + normal * kCharStep;
        if (earth && i != 0)
            at = at + normal * kWideStep;
    }
}

void CFaceMarkings::WriteCentred(const std::wstring& text, const C3DPoint& at, int height, COLORREF colour,
                                 bool coloured)
{
    LOGFONT logFont = TextToLogFont(L"Arial,10,0");
    logFont.lfHeight = height;
    CFont font;
    font.CreateFontIndirect(&logFont);
    // RestoreDC brings back font, background mode and colour in one step, and frees the local font
    // before it is destroyed.
    const int saved = m_dc.SaveDC();
    m_dc.SelectObject(&font);
    m_dc.SetBkMode(TRANSPARENT);
    if (coloured)
        m_dc.SetTextColor(colour);
    const CPoint point = Project(at);
    // The rectangle is empty, so centring puts the text around the point, and DT_NOCLIP keeps it
    // from being clipped away. DT_VCENTER needs DT_SINGLELINE.
    CRect rect(point.x, point.y, point.x, point.y);
    m_dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    m_dc.RestoreDC(saved);
}

// Works wholly on the body box. With flagOnPole the flag stands 200 off the face centre; otherwise
// it stands beside four strokes and the letter N.
void CFaceMarkings::DrawFlag()
{
    CDrawingState& state = CDrawingState::Get();
    const int face = state.m_nFlagFace;
    state.m_nFlagFace = -1;
    const CBox* body = m_pOwner->GetBox(kBody);
    if (!body || face < 0 || face > 5)
        return;
    const C3DPoint c = FaceCentre(*body, face);
    const C3DPoint n = body->GetFaceNormal(face);
    C3DPoint d = body->GetFaceNormal(m_nDirection);
    if (!m_pOwner->GetNeighbour(m_nDirection))
        d = d * -1.0;
    const int sideFace = body->ConnectionSide(m_nNeutralSide, 0);
    // Without a neutral face s is zero, and the four strokes fall on one line.
    const C3DPoint s = sideFace >= 0 ? body->GetFaceNormal(sideFace) : C3DPoint();

    CDxfRecorder::Get().SetLayer(L"FLAGS", kFlagsColour);
    CPen* oldPen = static_cast<CPen*>(m_dc.SelectStockObject(BLACK_PEN));
    CBrush* oldBrush = static_cast<CBrush*>(m_dc.SelectStockObject(WHITE_BRUSH));
    C3DPoint p = c;
    double pole = kFlagPole;
    if (!m_traits.flagOnPole) {
        pole = 0;
        // The strokes grow when the port opposite the entry is free; the toggle bit turns that
        // round.
        bool rising = m_pOwner->GetNeighbour(OppositePort(m_nDirection)) == nullptr;
        if (m_nCode & kToggleBit)
            rising = !rising;
        static constexpr std::array<double, 4> kRising = {200, 300, 400, 500};
        // The strokes lie 400 off the face, start 700 back along d, and sit at -225, -75, 75 and
        // 225 along s, so that they are centred on the face.
        C3DPoint stroke = c + n * 400.0 - d * 700.0 - s * 225.0;
        C3DPoint end = stroke;
        for (std::size_t j = 0; j < 4; ++j) {
            end = stroke + d * (rising ? kRising[j] : kRising[3 - j]);
            Line(stroke, end);
            stroke = stroke + s * 150.0;
        }
        // end still belongs to the fourth stroke. Growing strokes end at -700 + 500 = -200 along
        // d, which puts the letter at -80 and the flag at -300; shrinking ones end at -500, giving
        // -380 and -600.
        WriteCentred(L"N", end + d * 120.0 + n * 60.0, kLetterHeight, kMarkingBlack, false);
        p = end - d * kFlagSize;
    }
    const C3DPoint top = p + n * pole;
    if (pole != 0)
        Line(p, top);
    Quad(top, top + n * kFlagSize, top + n * kFlagSize + d * kFlagDepth, top + d * kFlagSize);
    if (oldBrush)
        m_dc.SelectObject(oldBrush);
    if (oldPen)
        m_dc.SelectObject(oldPen);
}
