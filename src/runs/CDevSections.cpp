// An element's cross-section and the link boxes between it and its parent:
// the section a child derives from its parent, section changes along the
// run, and the realignment of a subtree.

#include "runs/CDev.h"

#include "document/CBox.h"
#include "document/CDesignApp.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDevStateContext.h"
#include "runs/CRun.h"
#include "runs/ElementPrefetch.h"
#include "runs/TextNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// How a child at a port turns its parent's outgoing section, by the
// parent's entry port (row) and the child's port (column).
constexpr int kTurnCases[6][6] = {{4, 1, 6, 5, 7, 0}, {0, 4, 2, 3, 1, 7}, {5, 2, 4, 7, 6, 3},
                                  {6, 3, 7, 4, 5, 2}, {7, 0, 5, 6, 4, 1}, {1, 7, 2, 3, 0, 4}};

// The world axis (0 x, 1 y, 2 z) and direction of a port.
constexpr int kPortAxis[6] = {0, 2, 1, 1, 0, 2};
constexpr int kPortSign[6] = {-1, -1, 1, -1, 1, 1};

int SignLike(int value, int model) { return model < 0 ? -std::abs(value) : std::abs(value); }

double Coordinate(const C3DPoint& point, int axis) { return axis == 0 ? point.m_x : axis == 1 ? point.m_y : point.m_z; }

void SetCoordinate(C3DPoint& point, int axis, double value)
{
    (axis == 0 ? point.m_x : axis == 1 ? point.m_y : point.m_z) = value;
}

// The walk over a subtree misses the cache on nearly every element and box
// it meets, one after another. Where it goes next is known a step ahead:
// the next element's boxes (ports and body; painting, placing and
// projecting them touches all their lines) are fetched while the element
// before it is worked on, and, as the slots are read from the next
// element's own lines, the elements hanging below it a step earlier still.

// The element's lines that the walk reads: from its start through the body's
// slot.
[[gnu::always_inline]] inline void PrefetchElement(const CDev& dev)
{
    const char* const first = reinterpret_cast<const char*>(&dev);
    const char* const end = reinterpret_cast<const char*>(&dev.m_pBox[CDev::kBodySlot + 1]);
    qlm::PrefetchLines(first, static_cast<std::size_t>(end - first));
}

[[gnu::always_inline]] inline void PrefetchWalkStep(const CDev& next)
{
    for (int slot = 0; slot <= CDev::kBodySlot; ++slot)
        if (const CBox* box = next.m_pBox[static_cast<std::size_t>(slot)].get())
            qlm::PrefetchLines<1>(box, sizeof(CBox));
    for (const CDev* neighbour : next.m_pNeighbour)
        if (neighbour)
            PrefetchElement(*neighbour);
}

// The options that depend on the section, by kind: 4 (a start element's
// bars), 1 (feed and kit options), 2 (JT and JS element options).
void RemoveSectionOptions(CDev& dev, int kind)
{
    if (kind == 4) {
        if (dev.m_nType == CDev::typeStart) {
            dev.SetProp(L"ENTRAX", L"");
            dev.SetProp(L"BARS", L"");
        }
        kind = 1;
    }
    if (kind == 1) {
        dev.SetProp(L"DISJ", L"");
        dev.SetProp(L"KVA", L"");
        if (dev.m_nType == CDev::typeKit)
            dev.SetProp(L"PLUG1", L"");
        if (const std::wstring* cover = dev.GetProp(L"CAPOT"); cover && qlm::TextToInt(*cover) >= 16)
            dev.SetProp(L"CAPOT", L"");
        kind = 2;
    }
    if (kind == 2)
        for (const wchar_t* option : {L"EH44", L"ED31", L"ETFT", L"INV"})
            dev.SetProp(option, L"");
}

void FocusIfCurrent(CDev& dev)
{
    if (dev.m_pRun && dev.m_pRun->GetCurrentElement() == &dev)
        if (CPavinDoc* doc = dev.GetDocument())
            doc->SetFocus(dev.m_ptPos);
}

} // namespace

int CDev::GetTurnCase(int port) const
{
    if (port < 0 || port >= kPorts || m_nEntryPort < 0 || m_nEntryPort >= kPorts)
        return 7;
    return kTurnCases[m_nEntryPort][port];
}

void CDev::DeriveSection()
{
    CDev* parent = GetParent();
    if (!parent)
        return;
    const auto [x, y, z] = parent->m_nSectionOut;
    switch (parent->GetTurnCase(m_nEntryPort)) {
    case 0: m_nSection = {z, y, -x}; break;
    case 1: m_nSection = {-z, y, x}; break;
    case 2: m_nSection = {x, z, -y}; break;
    case 3: m_nSection = {x, -z, y}; break;
    case 4: m_nSection = {x, y, z}; break;
    case 5: m_nSection = {-y, x, z}; break;
    case 6: m_nSection = {y, -x, z}; break;
    default: break;
    }
    m_nSectionOut = m_nSection;
    m_nOrientation = parent->GetNeighbourOrientation(m_nEntryPort);
    m_bModified = 1;
}

void CDev::SetSectionDims(int width, int height)
{
    auto& s = m_nSectionOut;
    const bool upright = m_nOrientation == 16 || m_nOrientation == 64;
    switch (m_nEntryPort) {
    case 1:
    case 5:
        s[0] = SignLike(upright ? width : height, s[0]);
        s[1] = SignLike(upright ? height : width, s[1]);
        break;
    case 0:
    case 4:
        s[1] = SignLike(upright ? height : width, s[1]);
        s[2] = SignLike(upright ? width : height, s[2]);
        break;
    case 2:
    case 3:
        s[0] = SignLike(upright ? width : height, s[0]);
        s[2] = SignLike(upright ? height : width, s[2]);
        break;
    default:
        break;
    }
}

void CDev::SetSection(int width, int height, int kind)
{
    SetSectionDims(width, height);
    m_nSection = m_nSectionOut;
    m_bModified = 1;
    UpdateBoxes(1);
    FocusIfCurrent(*this);
    RemoveSectionOptions(*this, kind);
    SetSectionAlongRun(width, height, 1, kind + 1024);
}

void CDev::SetSectionAlongRun(int width, int height, int start, int flags)
{
    // The type at which the walk stops, for this walk only.
    const int filter = start < 0 ? -start : 0;
    CDev* top = this;
    if (start != 0) {
        if (!(flags & 1024)) {
            bool passing = start < 0;
            std::size_t up = GetWalkBound();
            while (top && (passing || top->m_nType != filter)) {
                top = up-- > 0 ? top->GetParent() : nullptr;
                passing = false;
            }
            if (!top)
                return; // no element of the filter type upstream
        }
        top->SetSectionDims(width, height);
        top->m_bModified = 1;
    }
    const std::uint32_t marked =
        (CDesignApp::Get() ? CDesignApp::Get()->GetElementColor(13) : 0u) + kMarkedBit;
    // Every element below the top derives its section from its parent, the
    // walk going no further than an element of the filter type.
    std::vector<CDev*> pending;
    std::size_t left = GetWalkBound();
    auto pushChildren = [&pending, &left](CDev& dev) {
        const int parentPort = dev.GetParentPort();
        for (int port = kPorts; port-- > 0;)
            if (port != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(port)] && left > 0) {
                --left;
                pending.push_back(dev.m_pNeighbour[static_cast<std::size_t>(port)]);
            }
    };
    if (start != 0)
        pushChildren(*top);
    else
        pending.push_back(this);
    while (!pending.empty()) {
        CDev& dev = *pending.back();
        pending.pop_back();
        dev.DeriveSection();
        if (dev.HasBody())
            dev.UpdateBoxes(1);
        CDev* parent = dev.GetParent();
        if (parent) {
            ComputeConnection(*parent, dev);
            if (flags & 2048) {
                if (CElementType::IsBend(dev.m_nType) && dev.HasBody())
                    dev.m_pBox[kBodySlot]->m_nStyle = marked;
                if (CBox* link = dev.GetBox(dev.GetParentPort()))
                    link->m_nStyle = marked;
                if (CBox* link = parent->GetBox(dev.m_nEntryPort))
                    link->m_nStyle = marked;
            }
        }
        FocusIfCurrent(dev);
        RemoveSectionOptions(dev, flags & 0xFF);
        if (dev.m_nType != filter)
            pushChildren(dev);
    }
}

void CDev::ComputeConnection(CDev& parent, CDev& child)
{
    const int p = child.m_nEntryPort;
    const int q = OppositePort(p);
    if (q < 0)
        return;
    // Both ports are 0..5 here: the slots are read in place.
    CBox* parentBody = parent.m_pBox[kBodySlot].get();
    CBox* childBody = child.m_pBox[kBodySlot].get();
    CBox* parentLink = parent.m_pBox[static_cast<std::size_t>(p)].get();
    CBox* childLink = child.m_pBox[static_cast<std::size_t>(q)].get();
    if (!parentBody || !childBody || !parentLink || !childLink)
        return;
    CPavinDoc* doc = child.GetDocument();
    if (doc) {
        doc->RemoveFromScene(parentLink);
        doc->RemoveFromScene(childLink);
    }
    const int axis = kPortAxis[p];
    const int sign = kPortSign[p];
    // A body's bound on the link's axis, from its corners (this runs for
    // every element of every calculation). On an axis grid each corner's
    // coordinate is corner 0's or corner 7's and the walk starts at corner
    // 0: it ends where a walk over corners 0 and 7 does.
    auto bound = [axis](const CBox& box, bool upper) {
        const auto extreme = [upper](double value, double c) {
            return upper ? std::max(value, c) : std::min(value, c);
        };
        if (box.IsAxisGrid())
            return std::trunc(extreme(Coordinate(box.GetCorner(0), axis), Coordinate(box.GetCorner(7), axis)));
        const std::array<C3DPoint, 8> corners = box.Corners();
        double value = Coordinate(corners[0], axis);
        for (std::size_t corner = 1; corner < corners.size(); ++corner)
            value = extreme(value, Coordinate(corners[corner], axis));
        return std::trunc(value);
    };
    // The parent's face toward the child and the child's face toward the
    // parent.
    const double parentFace = bound(*parentBody, sign > 0);
    const double childFace = bound(*childBody, sign < 0);
    int gap = static_cast<int>(sign > 0 ? childFace - parentFace : parentFace - childFace);
    gap += 4 - gap % 4;
    const double quarter = gap / 4.0;
    const int half = gap / 2;
    const auto& section = child.m_nSection;
    const int across[3] = {std::abs(section[0]), std::abs(section[1]), std::abs(section[2])};
    auto place = [&](CBox& box, const CDev& owner, double face, int direction) {
        C3DPoint centre = owner.m_ptPos;
        SetCoordinate(centre, axis, face + direction * quarter);
        const int width = axis == 0 ? half : across[0];
        const int height = axis == 1 ? half : across[1];
        const int length = axis == 2 ? half : across[2];
        box.Set(centre, length, width, height);
    };
    place(*parentLink, parent, parentFace, sign);
    place(*childLink, child, childFace, -sign);
    if (doc) {
        doc->AddToScene(parentLink);
        doc->AddToScene(childLink);
    }
}

void CDev::RealignSubtree() { RealignSubtree(nullptr); }

void CDev::RealignSubtree(CDevStateContext* paint)
{
    std::vector<CDev*> pending{this};
    std::size_t left = GetWalkBound();
    while (!pending.empty()) {
        CDev& dev = *pending.back();
        pending.pop_back();
        // The children go on the stack before the element is worked on (the
        // work links and unlinks nothing): the element the walk takes next
        // is known, and its lines are fetched while this one is laid out.
        const int parentPort = dev.GetParentPort();
        for (int port = kPorts; port-- > 0;)
            if (port != parentPort && dev.m_pNeighbour[static_cast<std::size_t>(port)] && left > 0) {
                --left;
                pending.push_back(dev.m_pNeighbour[static_cast<std::size_t>(port)]);
            }
        if (!pending.empty()) {
            PrefetchWalkStep(*pending.back());
            if (paint)
                paint->PrefetchAnswers(*pending.back());
        }
        // Painting an element reads and writes the styles of its own boxes
        // only, which laying out the elements before it leaves alone; its
        // own layout reads them (the part boxes take the body's), so it
        // comes first.
        if (paint && dev.m_pRun == paint->GetRun() && CDevStateContext::IsSwept(dev)) {
            dev.UpdateState(0, *paint);
            paint->MarkPainted(dev);
        }
        if (dev.HasBody())
            dev.UpdateBoxes(0);
        if (parentPort >= 0 && dev.m_pBox[static_cast<std::size_t>(parentPort)])
            if (CDev* parent = dev.m_pNeighbour[static_cast<std::size_t>(parentPort)])
                ComputeConnection(*parent, dev);
    }
}

double CDev::PlaceAfterParent(int length)
{
    const CDev* parent = GetParent();
    if (!parent || m_nEntryPort < 0 || m_nEntryPort >= kPorts)
        return 0.0;
    const int axis = kPortAxis[m_nEntryPort];
    m_ptPos = parent->m_ptPos;
    SetCoordinate(m_ptPos, axis, Coordinate(m_ptPos, axis) + kPortSign[m_nEntryPort] * static_cast<double>(length));
    m_bModified = 1;
    return Coordinate(m_ptPos, axis);
}
