/*
 * Turns a view point into a 3D point and snaps it to a place on the element that was hit. Pick
 * takes the first box in scene order that catches the point, and stops there when the caller
 * passes no mode. Otherwise SnapToElement tries link ends, outlets, points along the link,
 * connection points and supports. These stages share one Snap record: each reads what the one
 * before left and may replace its element, slot, point, code and box. The code returned tells what
 * was found, and the mode limits what is accepted.
 */
#include "document/CElementType.h"
#include "document/CScenePicker.h"
#include "document/CBox.h"

#include "document/CBoxOwner.h"
#include "document/CBoxPositionCache.h"
#include "document/CScene3D.h"
#include "document/PlaneGeometry.h"
#include "document/Ports.h"
#include "platform/base/NumberText.h"
#include "ranges/CRangeModelTraits.h"

#include <cmath>
#include <string>

namespace {

constexpr int kAnyMode = 1;       // every box hittable, one retry with kElementMode
constexpr int kElementMode = 2;
constexpr int kOutletMode = 10;   // and above: outlets only
// Codes 1 to 8 and 30 to 41 are corners or connection points, 9 is the reference point and outlets
// start at 10 or 20; a point along a link carries a signed distance instead.
constexpr int kReferenceCode = 9;
constexpr int kSupportCode = 100000000;
constexpr int kBodyToTry = 100;   // a body whose connection points are tried
constexpr double kPlanePickRadius = 800.0;

// The low byte is the subtype and the next four bits the variant: code 0x314 gives subtype 20 and
// variant 3.
int Subtype(const CBoxOwner& e) { return static_cast<int>(e.GetCode() & 0xFF); }
int PickedVariant(const CBoxOwner& e) { return static_cast<int>((e.GetCode() >> 8) & 0xF); }

std::wstring PickedRunText(const CBoxOwner& e, std::wstring_view name)
{
    const std::wstring* value = e.GetRunProp(name);
    return value ? *value : std::wstring();
}

double Length(const C3DPoint& v) { return std::sqrt(CScene3D::DotProduct(v, v)); }

// Whether the view point can lie strictly inside one of the box's projected
// faces (their corners are truncated, so within one unit of the bounds).
bool MayHit(const CBox& box, CPoint view)
{
    // This only saves calls to HitTest, so it must not reject a box that HitTest would accept.
    // Bounds of 10 and 20 let whole coordinates 10 to 20 through and stop 9 and 21.
    return view.x > box.m_ProjMin.m_x - 1 && view.x < box.m_ProjMax.m_x + 1 && view.y > box.m_ProjMin.m_y - 1 &&
           view.y < box.m_ProjMax.m_y + 1;
}

} // namespace

// With a mode, both outputs are written only when the snap succeeds. When no point is found on a
// box, the mode stays as it was and the box receives what FrontPoint left in `last`.
std::optional<C3DPoint> CScenePicker::Pick(CPoint view, int* mode, CBox** box)
{
    const int m = mode ? *mode : 0;
    CBox* last = nullptr;
    const std::optional<C3DPoint> plane = FrontPoint(view, mode && m > kAnyMode, last);
    if (!mode || !plane) {
        if (box)
            *box = last;
        return plane;
    }
    int code = 0;
    CBox* snapped = nullptr;
    const std::optional<C3DPoint> point = SnapToElement(view, m, *last, *plane, code, snapped);
    if (point) {
        *mode = code;
        if (box)
            *box = snapped;
    }
    return point;
}

// `last` becomes null only when the walk runs out of boxes, so a returned point always comes with
// a box and Pick may dereference it.
std::optional<C3DPoint> CScenePicker::FrontPoint(CPoint view, bool restrict, CBox*& last)
{
    for (CBox* box = m_scene.Iterate(0); box; box = m_scene.Iterate(1)) {
        last = box;
        if (MayHit(*box, view)) {
            // HitTest returns the face index plus one: 0 is a miss and 3 means face 2.
            if (const int hit = box->HitTest(view.x, view.y, restrict ? 1 : 0)) {
                const int face = hit - 1;
                return m_scene.IntersectPlane(view, box->GetCorner(CBox::kFaceCorners[face][0]),
                                              CScene3D::FaceNormal(*box, face));
            }
        }
        if (box->GetPartTag() == 7) {
            // A marker part also catches the point near it on its top plane.
            const auto onPlane = m_scene.IntersectPlane(view, box->m_Centre, box->GetFaceNormal(2));
            if (!onPlane)
                return std::nullopt;
            if (Length(*onPlane - box->m_Centre) < kPlanePickRadius)
                return onPlane;
        }
    }
    last = nullptr;
    return std::nullopt;
}

// A box without an element skips the snapping stages and keeps the plain point with code 0, which
// a support can still replace.
std::optional<C3DPoint> CScenePicker::SnapToElement(CPoint view, int mode, CBox& hit, const C3DPoint& at, int& code,
                                                    CBox*& box)
{
    Snap snap{hit.m_pOwner, hit.GetSlot(), at, 0, &hit};
    if (snap.element) {
        bool toBody = snap.slot == CBoxOwner::kBodySlot;
        if (snap.slot < CBoxOwner::kBodySlot)
            SnapToLink(mode, at, snap, toBody);
        bool tryConnections = snap.slot > CBoxOwner::kBodySlot && snap.slot != kBodyToTry && !toBody;
        C3DPoint reference;
        if (toBody) {
            HandToElementAtSamePlace(snap);
            // The centre is kept in `reference` as well, because the connection point search
            // overwrites snap.point even when its best candidate is too far away.
            snap.point = reference = snap.box->m_Centre;
            snap.code = kReferenceCode;
            const int type = snap.element->GetType();
            if (type == CElementType::typeKit || type == CElementType::typeSpecial || type == CElementType::typeJoint ||
                type == CElementType::typeTapOff) {
                // Slot 100 also records that there is a reference point to fall back on if the
                // search below fails.
                snap.slot = kBodyToTry;
                tryConnections = true;
            }
        }
        if (tryConnections) {
            const int nearest = SnapToConnectionPoint(hit.GetPartTag(), at, snap);
            if (nearest < 0 || nearest > 100) {
                if (mode != kAnyMode)
                    return std::nullopt;
                // Only mode 1 gets this far, and the nested pick runs with mode 2, so it cannot
                // retry in its turn.
                int retryMode = kElementMode;
                CBox* retryBox = nullptr;
                if (const auto retried = m_scene.Pick(view, &retryMode, &retryBox)) {
                    code = retryMode;
                    box = retryBox;
                    return retried;
                }
                if (snap.slot == kBodyToTry) {
                    snap.point = reference;
                    snap.code = kReferenceCode;
                }
                const CBoxOwner& e = *snap.element;
                // The feed point is considered only beyond 200 units or when there is no
                // candidate; from 101 to 200, after a failed retry, the nearest connection point
                // stands.
                const bool feedBox = (nearest < 0 || nearest > 200) && snap.slot == 7 &&
                                     e.GetType() == CElementType::typeStart && Subtype(e) == 9;
                if (const int reach = feedBox ? ModelTraitsOf(PickedRunText(e, L"Catalog")).feedBoxPointReach : 0;
                    reach > 0) {
                    // The feed point of a feed box that has one.
                    const int entry = e.GetEntryPort();
                    C3DPoint w = snap.box->GetFaceNormal(entry);
                    // With a neighbour at the entry port the direction is reversed, so the reach
                    // is laid off on the other side of the body.
                    if (e.GetNeighbour(entry))
                        w = w * -1.0;
                    const CBox* body = e.GetBox(CBoxOwner::kBodySlot);
                    snap.point = (body ? body->m_Centre : snap.box->m_Centre) + w * static_cast<double>(reach);
                    snap.code = kReferenceCode;
                    if (PickedRunText(e, L"Neutral") == L"7") {
                        const int side = qlm::ParseIntOrZero(PickedRunText(e, L"COTE_NEUTRE"));
                        snap.point = snap.point + snap.box->GetFaceNormal(snap.box->ConnectionSide(side, 0)) * 36.0;
                    }
                }
            }
        }
    }
    // Codes 9 to 29 outrank supports, while a connection point such as code 4 or 35 gives way to a
    // support in range.
    if (m_scene.GetShowSupports() && mode < kOutletMode && (snap.code < kReferenceCode || snap.code > 29))
        SnapToSupport(at, hit, snap);
    // The outlet modes have no fallback: any result other than an outlet counts as nothing picked.
    if (mode >= kOutletMode && (snap.code < 10 || snap.code > 29))
        return std::nullopt;
    code = snap.code;
    box = snap.box;
    return snap.point;
}

// Restates the hit as a link from `upstream` to `downstream`, then tries the nearer body, the
// outlets and a point along the link, in that order. If either body is missing it returns with the
// point unmoved and the code still 0.
void CScenePicker::SnapToLink(int mode, const C3DPoint& at, Snap& snap, bool& toBody)
{
    // The link between the upstream element and its child at port `port`.
    const CBoxOwner* upstream = snap.element;
    int port = snap.slot;
    if (port == OppositePort(upstream->GetEntryPort()) && upstream->GetNeighbour(port)) {
        upstream = upstream->GetNeighbour(port);
        port = OppositePort(port);
    }
    snap.element = upstream;
    snap.slot = OppositePort(port);
    const CBoxOwner* downstream = upstream->GetNeighbour(port);
    const CBox* upBody = upstream->GetBox(CBoxOwner::kBodySlot);
    const CBox* downBody = downstream ? downstream->GetBox(CBoxOwner::kBodySlot) : nullptr;
    if (!upBody || !downBody)
        return;
    const C3DPoint axis = upBody->GetFaceNormal(port);
    // Both distances are positive between the bodies. With bodies 1000 apart and the point 930
    // along the axis, t1 is 930 and t2 is 70, so the downstream body is taken; a tie goes
    // upstream.
    const double t1 = CScene3D::DotProduct(at - upBody->m_Centre, axis);
    const double t2 = -CScene3D::DotProduct(at - downBody->m_Centre, axis);
    if (mode < kOutletMode && (t1 <= 100 || t2 <= 100)) {
        // Near one end: the element whose body is nearer.
        snap.element = t2 < t1 ? downstream : upstream;
        snap.slot = CBoxOwner::kBodySlot;
        snap.box = snap.element->GetBox(CBoxOwner::kBodySlot);
        toBody = true;
        return;
    }
    // The outlets of the piece under the point belong to the joint that
    // ends it downstream: the first joint met from the downstream element
    // back toward the upstream one.
    const CBoxOwner* joint = downstream;
    while (joint && joint->GetType() != CElementType::typeJoint)
        joint = joint->GetNeighbour(snap.slot);
    const bool onOutlet = joint && SnapToOutlet(mode, at, *joint, snap.slot, axis, snap);
    if (!onOutlet && mode < kOutletMode) {
        // A point along the link, measured from the body of the first
        // element downstream that is not an in-line piece, or one of the
        // link's corners when nearer.
        const CBoxOwner* e = downstream;
        // The walk stays on the last element when none of the wanted types turns up, so `e` is
        // never null.
        while (e->GetType() < CElementType::typeStart || e->GetType() > CElementType::typeSpecial) {
            const CBoxOwner* next = e->GetNeighbour(port);
            if (!next)
                break;
            e = next;
        }
        snap.element = e;
        if (const CBox* body = e->GetBox(CBoxOwner::kBodySlot)) {
            // The offset is signed: a point 350 units before the body gives -350, which becomes
            // the code and also places snap.point on the axis through the body centre.
            const int along = TruncateToInt(CScene3D::DotProduct(at - body->m_Centre, axis));
            snap.point = body->m_Centre + axis * static_cast<double>(along);
            snap.code = along;
        }
        // The box may be null or no longer the one hit, because SnapToOutlet stores the joint's
        // link box even when it finds no outlet.
        if (snap.box)
            for (int c = 0; c < 8; ++c) {
                // Each corner that wins sets the distance the next one must beat, so the nearest
                // remains. Without a body snap.point still equals `at`, and no corner can be
                // nearer.
                const C3DPoint corner = snap.box->GetConnectionPoint(c);
                if (corner.Distance(at) < snap.point.Distance(at)) {
                    snap.point = corner;
                    snap.code = c + 1;
                }
            }
    }
    // A corner code keeps the box its corner was read from; otherwise the box must follow the
    // element and slot chosen above.
    if (snap.code < 1 || snap.code > 8)
        snap.box = snap.element->GetBox(snap.slot);
}

bool CScenePicker::SnapToOutlet(int mode, const C3DPoint& at, const CBoxOwner& joint, int port, const C3DPoint& axis,
                                Snap& snap)
{
    // The joint's link box toward its parent shows its own piece; its box
    // ahead shows the start of the next piece, whose outlets are another's.
    CBox* link = joint.GetBox(port);
    snap.box = link;
    if (!link)
        return false;
    // Index -1 yields a descriptor instead of a point: its x is the number of outlets and its y
    // holds their flags.
    const C3DPoint descriptor = link->GetAnchorPoint(-1, 0);
    int count = static_cast<int>(descriptor.m_x);
    const int flags = static_cast<int>(descriptor.m_y);
    // Above mode 10 the excess is a mask on the flags over the low byte: mode 12 needs bit 0x200.
    // Mode 10 takes any outlet, and lower modes drop those whose upper flags exceed 0x1000.
    if (mode > kOutletMode ? !((flags >> 8) & (mode - kOutletMode)) : mode < kOutletMode && (flags & ~0xFF) > 0x1000)
        count = 0;
    // The room a single sliding outlet keeps from the joint's ends; 0 when
    // the outlets stay where they are.
    int room = 0;
    if (count == 1) {
        const CRangeModelTraits traits = ModelTraitsOf(PickedRunText(*snap.element, L"Catalog"));
        if ((flags & traits.slidingOutletFlags) && traits.slidingOutletVariant != 0 &&
            PickedVariant(joint) == traits.slidingOutletVariant)
            room = qlm::ParseDoublePrefix(PickedRunText(*snap.element, L"Calibre")) > traits.smallRatingMax
                       ? traits.slidingOutletRoom
                       : traits.slidingOutletRoomSmall;
    }
    const CBox* jointBody = joint.GetBox(CBoxOwner::kBodySlot);
    for (int t = 0; t < count && t < CBoxPositionCache::kPoints; ++t) {
        C3DPoint outlet = link->GetAnchorPoint(t, 0);
        bool accepted;
        if (room && mode >= kOutletMode && jointBody) {
            // A single outlet slides along the link to the point.
            const int shift = outlet.Distance(jointBody->m_Centre) - at.Distance(jointBody->m_Centre);
            outlet = outlet + axis * static_cast<double>(shift);
            accepted = joint.GetChainLength(-1, 0) / 2 - std::abs(shift) >= room;
        } else {
            accepted = at.Distance(outlet) < 200;
        }
        // The first outlet accepted wins, even if a later one is nearer. Outlet 3 gives code 13,
        // or 23 when the lowest flag bit is set.
        if (accepted) {
            snap.point = outlet;
            snap.code = t + ((flags & 1) ? 20 : 10);
            snap.element = &joint;
            snap.slot = port;
            return true;
        }
    }
    return false;
}

// Looks along the entry port first, then the opposite one, stepping over placed joints at the same
// position. Element and box change together and only when there is a body, because the caller
// reads the box's centre right afterwards.
void CScenePicker::HandToElementAtSamePlace(Snap& snap)
{
    const CBoxOwner& joint = *snap.element;
    if (joint.GetType() != CElementType::typeJoint || !joint.IsPlaced())
        return;
    const C3DPoint place = joint.GetPosition();
    for (int port : {joint.GetEntryPort(), OppositePort(joint.GetEntryPort())}) {
        const CBoxOwner* e = joint.GetNeighbour(port);
        while (e && e->GetPosition() == place && e->GetType() == CElementType::typeJoint && e->IsPlaced())
            e = e->GetNeighbour(port);
        if (!e)
            return;
        if (e->GetPosition() == place) {
            if (CBox* body = e->GetBox(CBoxOwner::kBodySlot)) {
                snap.element = e;
                snap.box = body;
            }
            return;
        }
    }
}

// Stores the nearest candidate whatever its distance, so the caller must judge the returned value
// and put the point back if it is too far.
int CScenePicker::SnapToConnectionPoint(int tag, const C3DPoint& at, Snap& snap)
{
    const CBoxOwner& e = *snap.element;
    const CBox& box = *snap.box;
    const int candidates =
        tag == 1 || tag == 2 || tag == 4 || tag == 5 || (snap.slot == 7 && Subtype(e) == 20) ? 20 : 8;
    // Tag 6: not at the ends of the edge between the two connection sides
    // the element's code bits choose.
    bool excludeEdge = false;
    C3DPoint edgeEnds[2];
    if (tag == 6) {
        const std::uint32_t code = e.GetCode();
        // With a neighbour opposite the entry port, bits 12 and 13 clear and bit 14 set, both
        // flags end up true and sides 0 and 3 are used.
        bool bit13 = code & (1u << 13), bit12 = code & (1u << 12);
        if (!e.GetNeighbour(OppositePort(e.GetEntryPort())))
            bit13 = !bit13;
        if (code & (1u << 14))
            bit13 = !bit13, bit12 = !bit12;
        const int f1 = box.ConnectionSide(bit13 ? 0 : 1, 0);
        const int f2 = box.ConnectionSide(bit12 ? 3 : 2, 0);
        const int edge = f1 >= 0 && f2 >= 0 ? CScene3D::kSharedEdge[f1][f2] : -1;
        if (edge >= 0) {
            excludeEdge = true;
            edgeEnds[0] = box.GetCorner(CBox::kFaceCorners[f1][edge]);
            // The edge runs from one face corner to the next, so edge 3 wraps round to corner 0.
            edgeEnds[1] = box.GetCorner(CBox::kFaceCorners[f1][(edge + 1) % 4]);
        }
    }
    int nearest = -1;
    for (int c = 0; c < candidates; ++c) {
        const C3DPoint p = box.GetConnectionPoint(c);
        if (excludeEdge && (Length(p - edgeEnds[0]) <= 1.0 || Length(p - edgeEnds[1]) <= 1.0))
            continue;
        const int distance = p.Distance(at);
        if (nearest < 0 || distance < nearest) {
            nearest = distance;
            snap.point = p;
            // Candidates 0 to 7 become codes 1 to 8, and 8 to 19 become 30 to 41, which leaves 9
            // to 29 to the reference point and the outlets.
            snap.code = c < 8 ? c + 1 : c + 22;
        }
    }
    return nearest;
}

// Takes the first support of the hit box within 200 units; support 3 gives code 100000003. The box
// is set back to `hit` because earlier stages may have moved the snap to another one.
void CScenePicker::SnapToSupport(const C3DPoint& at, CBox& hit, Snap& snap)
{
    const int count = static_cast<int>(hit.GetSupportPoint(-1, -1).m_x);
    for (int j = 0; j < count && j < CBoxPositionCache::kPoints; ++j) {
        const C3DPoint support = hit.GetSupportPoint(j, -1);
        if (support.Distance(at) < 200) {
            snap.point = support;
            snap.box = &hit;
            snap.code = kSupportCode + j;
            return;
        }
    }
}
