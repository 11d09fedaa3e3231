// The geometry of dimension and distance labels: the plane a dimension lies
// in, the ends of a measured distance, and the text it shows.

#include "view/CLabelFigure.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CDimension.h"
#include "document/CEquipmentBox.h"
#include "document/CLabelEx.h"
#include "document/CPavinDoc.h"
#include "document/CScene3D.h"
#include "platform/base/NumberText.h"
#include "platform/framework/CDC.h"
#include "ranges/CRangeDrawTraits.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CLabelRefresh.h"
#include "view/ElementLabelGeometry.h"
#include "view/LabelDrawSteps.h"
#include "view/LabelStyles.h"
#include "view/LabelTexts.h"

#include <algorithm>
#include <cmath>

namespace {

// Limit for each component of the cross product of two unit directions; 0.01 accepts an angle of
// about half a degree.
constexpr double kParallel = 0.01;
// Cosine beyond which a measured line counts as seen end-on, within about 8 degrees of the view
// direction.
constexpr double kEndOn = 0.99;
// This selector names no slot, which is why the slot selectors above it are one too high: 17
// stands for slot 16.
constexpr int kSelectorByKind = 16;
constexpr int kAnchorPlainKind = 4;
constexpr int kAlongNormal = 100;
constexpr int kSupportCode = 100000000;
constexpr int kOutletCodes = 10;
constexpr int kOutletSlot = 7;
constexpr int kConnectionPoints = 20;
constexpr double kFeedReach = 519.0;
constexpr double kNeutralShift = 36.0;

double Axis(const C3DPoint& p, int axis) { return axis == 0 ? p.m_x : axis == 1 ? p.m_y : p.m_z; }

C3DPoint UnitAxis(int axis, double sign)
{
    return C3DPoint(axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0);
}

// The offset direction of a distance measured along an axis, by side.
C3DPoint AxisOffset(int axis, int side)
{
    // The two sides give the two world axes perpendicular to the measured one. For x, side 2 gives
    // y and the other side gives z.
    switch (axis) {
    case 0: return side == 2 ? C3DPoint(0, 1, 0) : C3DPoint(0, 0, 1);
    case 1: return side == 2 ? C3DPoint(1, 0, 0) : C3DPoint(0, 0, 1);
    default: return side == 2 ? C3DPoint(0, 1, 0) : C3DPoint(1, 0, 0);
    }
}

// The box of a distance's end: a slot of the element (selectors above 16
// one lower), or by selector 16 the last equipment box of the element of
// the kind kept for that end.
CBox* EndBox(const CLabelEx& label, int end)
{
    const CDev* element = label.m_pEnd[static_cast<std::size_t>(end)];
    if (!element)
        return nullptr;
    const int selector = label.m_nEndBox[static_cast<std::size_t>(end)];
    if (selector == kSelectorByKind) {
        // Each end has its own byte: end 0 uses bits 8 to 15 and end 1 bits 16 to 23. With
        // 0x060500 end 0 looks for kind 5 and end 1 for kind 6; a zero byte means kind 4.
        int kind = static_cast<int>((label.m_nOpaque >> (8 * (end + 1))) & 0xFF);
        if (kind == 0)
            kind = kAnchorPlainKind;
        CPavinDoc* doc = element->GetDocument();
        if (!doc)
            return nullptr;
        // The loop has no early exit, so among several matching boxes the last in the document's
        // list wins.
        CBox* found = nullptr;
        for (const auto& box : doc->GetEquipmentBoxes())
            if (box->m_pOwner == element && box->GetPartTag() == kind)
                found = box.get();
        return found;
    }
    if (selector < 0 || selector > CBoxOwner::kBoxSlots)
        return nullptr;
    return element->GetBox(selector > kSelectorByKind ? selector - 1 : selector);
}

std::wstring RunValue(const CDev& element, std::wstring_view name)
{
    // A missing run or property reads as an empty string, so callers can compare or parse the
    // value without a null check.
    const std::wstring* value = element.m_pRun ? element.m_pRun->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

// The feed point of a feed unit's outlet box (slot 7 of a start element of
// subtype 9, where the range has such feed units): 519 units out of the body at the direction port (inwards
// when that port is linked), and for a run with "Neutral" 7 a further 36
// units toward the neutral side.
std::optional<C3DPoint> FeedPoint(const CDev& element, const CBox& box)
{
    // Comparing the box's address with slot 7 keeps this point to ends picked on the outlet box
    // itself; other boxes of the same element fall back to their origin in EndPoint.
    if (element.m_nType != CDev::typeStart || element.GetSubtype() != 9 || element.GetBox(kOutletSlot) != &box ||
        !DrawTraitsOf(RunValue(element, L"Catalog")).feedUnitOutlet)
        return std::nullopt;
    const int port = label_geometry::DirectionPort(element);
    C3DPoint w = box.GetFaceNormal(port);
    if (element.GetNeighbour(port))
        w = w * -1.0;
    const CBox* body = label_geometry::MainBox(element);
    // Measured from the body's origin, although the direction comes from the outlet box. With the
    // origin at 0 and a unit normal along x, a free port gives x = 519 and a linked one x = -519.
    C3DPoint point = (body ? body->GetOrigin() : box.GetOrigin()) + w * kFeedReach;
    if (RunValue(element, L"Neutral") == L"7") {
        const int side = qlm::ParseIntOrZero(RunValue(element, L"COTE_NEUTRE"));
        point = point + box.GetFaceNormal(box.ConnectionSide(side, 0)) * kNeutralShift;
    }
    return point;
}

// An outlet of the box as an anchor point: code 10-19 counts on one side of
// the piece, 20-29 on the other; the number is the code's last digit, when
// the box has that many. A tap-off unit's point moves on by the connection
// point of its body named by the code (codes below 20, the body's points).
std::optional<C3DPoint> OutletPoint(const CDev& element, CBox& box, int code)
{
    // Called with the full code, GetAnchorPoint supplies a count in m_x instead of a position.
    // Code 13 has number 3, so it needs a count of at least 4.
    const int count = static_cast<int>(box.GetAnchorPoint(code, 0).m_x);
    const int number = code % 10;
    if (number >= count)
        return std::nullopt;
    C3DPoint point = box.GetAnchorPoint(number, 0);
    if (element.m_nType == CDev::typeTapOff && code < kConnectionPoints)
        if (const CBox* body = label_geometry::MainBox(element))
            point = point + (body->GetConnectionPoint(code) - body->GetOrigin());
    return point;
}

// The picked point of an end on its box by its point code; none when the
// code names no point of the box.
std::optional<C3DPoint> EndPoint(const CLabelEx& label, int end, CBox& box)
{
    const int code = label.m_nEndPoint[static_cast<std::size_t>(end)];
    // Dereferenced unchecked: callers come here only after EndBox has found a box, and it finds
    // none for an end without an element.
    const CDev& element = *label.m_pEnd[static_cast<std::size_t>(end)];
    // The largest codes are tested first, since a support code is also above kAlongNormal and
    // would otherwise be taken for a distance.
    if (code >= kSupportCode) {
        const CDesignApp* app = CDesignApp::Get();
        // With the setting absent the default "2" applies and support points stay in use; a value
        // that parses to 0 turns them off.
        if (app && qlm::ParseIntOrZero(app->GetSetting(L"Design", L"Support", L"2")) == 0)
            return std::nullopt;
        // The call with -1 as index supplies the number of support points in m_x. Code 100000002
        // means index 2 and needs a count of at least 3.
        const int count = static_cast<int>(box.GetSupportPoint(-1, -1).m_x);
        const int index = code - kSupportCode;
        return index < count ? std::optional<C3DPoint>(box.GetSupportPoint(index, -1)) : std::nullopt;
    }
    if (code >= kAlongNormal) {
        const CBox* body = label_geometry::MainBox(element);
        // For these codes the end's box selector is read as a face number, and the code itself is
        // the distance: code 250 with selector 2 lies 250 along the normal of face 2 from the
        // element's position.
        const int face = label.m_nEndBox[static_cast<std::size_t>(end)];
        if (!body || face < 0 || face > 5)
            return std::nullopt;
        return element.m_ptPos + body->GetFaceNormal(face) * code;
    }
    // Codes 1 to 8 are connection points 0 to 7; the block 30 to 41 further down continues with
    // points 8 to 19.
    if (code >= 1 && code <= 8)
        return box.GetConnectionPoint(code - 1);
    if (code == 9) {
        if (const std::optional<C3DPoint> feed = FeedPoint(element, box))
            return feed;
        return box.GetOrigin();
    }
    if (code >= kOutletCodes && code < kOutletCodes + 20)
        return OutletPoint(element, box, code);
    if (code >= 30 && code <= 41)
        return box.GetConnectionPoint(code - 22);
    return std::nullopt;
}

// The offset of a bend or feed unit whose outlet box (slot 7) carries a
// connection kind in bits 20-23 of the element's code: the smallest side of
// that box against its face at the direction port (the opposite face when
// that port is linked). Zero for every other element.
C3DPoint BendOffset(const CDev& element)
{
    const CBox* outlet = element.GetBox(kOutletSlot);
    // A code of 0x300000 has kind 3. Kind 0 means no connection, so nothing is moved.
    const unsigned kind = (element.m_nCode >> 20) & 0xF;
    if (!outlet || kind == 0 || !element.m_pRun)
        return C3DPoint();
    const std::wstring* catalog = element.m_pRun->GetProp(L"Catalog");
    const OutletOffset offset = DrawTraitsOf(catalog ? std::wstring_view(*catalog) : std::wstring_view()).outletOffset;
    const int type = element.m_nType;
    // Elbows move for any catalog with an outlet offset, branches only where the catalog names
    // both. A five-way type must also have connection kind 3.
    const bool branch = type == CDev::typeBranch2 || (type == CDev::typeBranch5 && kind == 3);
    const bool moves = (offset != OutletOffset::kNone && type == CDev::typeElbow) ||
                       (offset == OutletOffset::kElbowsAndBranches && branch);
    if (!moves)
        return C3DPoint();
    const int port = label_geometry::DirectionPort(element);
    C3DPoint normal = outlet->GetFaceNormal(port);
    if (element.GetNeighbour(port))
        normal = normal * -1.0;
    const int side = std::min({outlet->GetLength(), outlet->GetWidth(), outlet->GetHeight()});
    // The minus sign moves the point back against the chosen normal. A 120 x 80 x 60 box with its
    // normal along +x gives -60 in x, or +60 when the port is linked.
    return normal * -static_cast<double>(side);
}

} // namespace

C3DPoint CLabelFigure::DistanceEnd(const CLabel& label, int index)
{
    const auto* ex = dynamic_cast<const CLabelEx*>(&label);
    const CDev* element = ex ? ex->m_pEnd[static_cast<std::size_t>(index & 1)] : nullptr;
    // A label of another class, or an end without an element, has nothing to rebuild from, so its
    // stored anchor is used.
    if (!element)
        return label.m_ptAnchor[static_cast<std::size_t>(index & 1)];
    // The element's place rebuilt from its run's start element along the
    // lengths of the path.
    C3DPoint base = element->m_ptPos;
    // Adding up the lengths makes the measured value follow the elements' lengths rather than
    // their stored positions. If the start is not reached, or a body is missing on the way, the
    // stored position is kept.
    if (const CDev* start = element->m_pRun ? element->m_pRun->GetOrigin() : nullptr) {
        C3DPoint rebuilt = start->m_ptPos;
        const CDev* at = element;
        const std::size_t limit = element->m_pRun->GetElements().size() + 1;
        bool reached = false;
        for (std::size_t n = 0; at && n < limit; ++n) {
            // Tested before the step is added, so the start element's own length does not count.
            if (at == start) {
                reached = true;
                break;
            }
            const CBox* body = label_geometry::MainBox(*at);
            if (!body)
                break;
            // The normal at the parent port faces the parent, so subtracting it steps away from
            // the parent. With that normal at -x and a length of 1000, the step is +1000 in x.
            rebuilt = rebuilt - body->GetFaceNormal(at->GetParentPort()) * at->m_nLength;
            at = at->GetParent();
        }
        if (reached)
            base = rebuilt;
    }
    CBox* box = EndBox(*ex, index & 1);
    const std::optional<C3DPoint> point = box ? EndPoint(*ex, index & 1, *box) : std::nullopt;
    if (!point)
        return base;
    // The picked point is reduced to its distance from the stored position and then carried over
    // to the rebuilt one, so both must refer to the same element.
    return base + (*point - element->m_ptPos) + BendOffset(*element);
}

std::wstring CLabelFigure::DisplayText(const CLabel& label, bool forDialog)
{
    if (label.m_nKind != CLabel::kindDist)
        return label.m_strText;
    const std::size_t at = label.m_strText.find(L"<Length>");
    CPavinDoc* doc = label.GetDocument();
    if (at == std::wstring::npos || !doc)
        return label.m_strText;
    const C3DPoint a = DistanceEnd(label, 0);
    const C3DPoint b = DistanceEnd(label, 1);
    // Bits 6 and 7 choose the measure: 0 is the straight distance, 1 to 3 the difference along x,
    // y or z.
    const int quantity = static_cast<int>((label.m_nFlags >> 6) & 3);
    const double value = quantity == 0 ? label_draw::Norm(b - a) : Axis(b, quantity - 1) - Axis(a, quantity - 1);
    // The fraction is cut off, not rounded, and the sign dropped: -1234.7 shows as 1234.
    const double whole = std::fabs(std::trunc(value));
    const bool symbol = forDialog || (label_styles::Flags(CLabel::kindDist) & 2);
    std::wstring text = label.m_strText;
    // Replaces the 8 characters of the first placeholder only; the text around it stays, and the
    // label's own string is not changed.
    text.replace(at, 8, label_texts::Length(*doc, whole, symbol));
    return text;
}

// Finds the plane the label lies in and the point of that plane under a screen position. Mode 0
// moves the label by dx and dy, mode 1 starts on the other side, and mode 2 tries the present
// side, then the other. In negative modes dx and dy are the screen position itself and the label
// is left unchanged. The result tells whether a frame was found.
bool CLabelFigure::ComputeAnchors(int dx, int dy, int mode, CLabelFrame* frame)
{
    CLabel& label = m_label;
    // Applied before any check, so the drawing offset moves even when the 3D position cannot be
    // worked out and the result is false.
    if (mode == 0) {
        label.m_nOffsetX += dx;
        label.m_nOffsetY += dy;
    }
    CPavinDoc* doc = label.GetDocument();
    if (label.m_nKind == CLabel::kindBusbar) {
        if (mode == 0 && doc)
            AlignSections(*doc, label);
        return false;
    }
    if (!doc ||
        (label.m_nKind != CLabel::kindBranch && label.m_nKind != CLabel::kindDim && label.m_nKind != CLabel::kindDist))
        return false;
    const auto* distance = dynamic_cast<const CLabelEx*>(&label);
    const CDev* element =
        label.m_nKind == CLabel::kindDist ? (distance ? distance->m_pEnd[0] : nullptr) : label.GetElement();
    if (!element)
        return false;
    const CBox* body = label_geometry::MainBox(*element);
    const CScene3D& scene = doc->GetScene();
    const bool query = mode < 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Connection 0 with flag 0x8, else 2, the reverse of PlaceBranch: here the side gives the
        // normal of the label's plane, there the direction in which the label is pushed. Because
        // the values are 0 and 2, 2 - side switches between them.
        int side = (label.m_nFlags & 0x8) ? 0 : 2;
        if (mode == 1)
            side = 2 - side;
        if (attempt == 1)
            side = 2 - side;
        C3DPoint m = body ? body->GetFaceNormal(label_geometry::DirectionPort(*element)) : C3DPoint(1, 0, 0);
        C3DPoint n;
        if (label.m_nKind == CLabel::kindDist) {
            const C3DPoint& a = label.m_ptAnchor[0];
            const C3DPoint& b = label.m_ptAnchor[1];
            const auto alongAxis = [&](int axis) {
                m = UnitAxis(axis, Axis(b, axis) >= Axis(a, axis) ? 1.0 : -1.0);
                n = AxisOffset(axis, side);
            };
            const int quantity = static_cast<int>((label.m_nFlags >> 6) & 3);
            if (quantity > 0) {
                // Ends no more than one unit apart give no usable direction: m becomes zero, so c
                // does too, and only n is filled in by the fallback below.
                alongAxis(quantity - 1);
            } else if (label_draw::Norm(b - a) > 1.0) {
                const C3DPoint t = label_draw::Unit(b - a);
                const C3DPoint cross = label_draw::Cross(t, m);
                const bool parallel = std::fabs(cross.m_x) <= kParallel && std::fabs(cross.m_y) <= kParallel &&
                                      std::fabs(cross.m_z) <= kParallel;
                const int zeros = (t.m_x == 0) + (t.m_y == 0) + (t.m_z == 0);
                // A line parallel to the body keeps the body's direction as m and leaves n zero,
                // so the body's connection side supplies the normal below.
                if (parallel) {
                } else if (zeros == 2) {
                    alongAxis(t.m_x != 0 ? 0 : t.m_y != 0 ? 1 : 2);
                } else {
                    m = t;
                    // Takes from the y axis its part along m, leaving a perpendicular. For m =
                    // (0.6, 0.8, 0) this is (-0.48, 0.36, 0), of unit form (-0.8, 0.6, 0). Side 0
                    // then turns it to (0, 0, -1). A line along y itself never gets here, so n
                    // does not vanish.
                    n = C3DPoint(0, 1, 0) - m * label_draw::Dot(C3DPoint(0, 1, 0), m);
                    if (side == 0)
                        n = label_draw::Cross(n, m);
                    n = label_draw::Unit(n);
                }
            } else {
                m = C3DPoint();
            }
        }
        // Branch and element dimensions take their normal here on each attempt; distances do so
        // only when no normal was set above.
        if (label_draw::Norm(n) == 0.0)
            n = body ? body->GetFaceNormal(body->ConnectionSide(side, 0)) : C3DPoint(0, 0, 1);
        const C3DPoint c = label_draw::Cross(m, n);
        CPoint screen(dx, dy);
        if (!query) {
            C3DPoint reference = label.m_ptAnchor[0] + label.m_ptPosition;
            // A moved distance starts from its stored steps along m and c, not from m_ptPosition,
            // so it keeps its place beside the line when the ends have moved.
            if (label.m_nKind == CLabel::kindDist && mode == 0)
                reference = label.m_ptAnchor[0] + m * label.m_ptAnchor[2].m_x + c * label.m_ptAnchor[2].m_y;
            const CPoint p = scene.Project(reference);
            screen = CPoint(p.x + dx, p.y + dy);
        }
        const std::optional<C3DPoint> found = scene.IntersectPlane(screen, label.m_ptAnchor[0], n);
        if (found && !query) {
            label.m_ptPosition = *found - label.m_ptAnchor[0];
            if (label.m_nKind == CLabel::kindDist) {
                // The third anchor is not a point: x holds the label's distance along m and y its
                // distance along c, both from the first anchor.
                label.m_ptAnchor[2].m_x = label_draw::Dot(label.m_ptPosition, m);
                label.m_ptAnchor[2].m_y = label_draw::Dot(label.m_ptPosition, c);
            }
            // In mode 2 the flag flips only when the second side was the one that worked; mode 0
            // leaves it alone.
            if (mode == 1 || (mode == 2 && attempt == 1))
                label.m_nFlags ^= 0x8;
        }
        // Mode -2 wants only the directions, so it succeeds without an intersection and hands back
        // a default point.
        if (found || mode == -2) {
            if (frame)
                *frame = CLabelFrame{found.value_or(C3DPoint()), n, m, c};
            return true;
        }
        // Only element dimensions and mode 2 get a second attempt on the other side; queries never
        // do.
        if (attempt == 0 && !query && (label.m_nKind == CLabel::kindDim || mode == 2))
            continue;
        return false;
    }
    return false;
}

// Refreshes the anchors of a distance and fills the first two layout points. The result is 2, the
// number of points set, or -1 when the label is not to be drawn.
int CLabelFigure::PlaceDistance(CDC& /*dc*/, LabelLayout& layout)
{
    CLabel& label = m_label;
    auto* ex = dynamic_cast<CLabelEx*>(&label);
    CPavinDoc* doc = label.GetDocument();
    if (!ex || !doc)
        return -1;
    CBox* boxes[2] = {EndBox(*ex, 0), EndBox(*ex, 1)};
    if (!boxes[0] || !boxes[1]) {
        // Its ends are gone: the label leaves the list for good.
        auto& labels = doc->GetLabels();
        for (auto it = labels.begin(); it != labels.end(); ++it)
            if (it->get() == &label) {
                // The erase may destroy this label and invalidates the iterator, hence the
                // immediate break; after -1 the caller must not rely on the label still existing.
                labels.erase(it);
                break;
            }
        return -1;
    }
    for (int end = 0; end < 2; ++end) {
        const bool byKind = ex->m_nEndBox[static_cast<std::size_t>(end)] == kSelectorByKind;
        // A box that is not in the list only skips the drawing; the label itself stays in the
        // document. Equipment boxes found by kind are exempt.
        if (!byKind && !boxes[end]->IsInList())
            return -1;
        // An end whose code names no point keeps the anchor it had.
        if (const std::optional<C3DPoint> point = EndPoint(*ex, end, *boxes[end]))
            label.m_ptAnchor[static_cast<std::size_t>(end)] =
                *point + BendOffset(*ex->m_pEnd[static_cast<std::size_t>(end)]);
    }
    CLabelFrame frame;
    // Has to follow the loop, since the frame is built from the anchors just refreshed. Mode -2
    // leaves the label unchanged.
    if (!ComputeAnchors(0, 0, -2, &frame))
        return -1;
    const double c = label_draw::Cosine(frame.m, doc->GetScene().GetViewDirection());
    // Seen along its own direction the measured line would shrink to almost a point, so it is not
    // drawn.
    if (c < -kEndOn || c > kEndOn)
        return -1;
    const CScene3D& scene = doc->GetScene();
    layout[0] = scene.Project(label.m_ptAnchor[0]);
    // The label's place from its steps in the plane: with (500, 200) it lies 500 along m and 200
    // along c from the first end.
    layout[1] =
        scene.Project(label.m_ptAnchor[0] + frame.m * label.m_ptAnchor[2].m_x + frame.c * label.m_ptAnchor[2].m_y);
    return 2;
}
