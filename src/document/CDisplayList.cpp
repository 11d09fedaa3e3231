#include "document/CDisplayList.h"

#include "document/CBox.h"
#include "document/CDepthCompare.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kLabelGap = std::uint64_t{1} << 32;
constexpr int kEdgesAdded = 256;

// Appends kEdgesAdded free edges chained in the order they lie, the last
// ending the chain, and returns the first. Out of line, so that adding an
// edge only ever takes a free one: a few instructions, nothing to grow.
template <class Edge>
[[gnu::noinline]] int AppendFreeEdges(std::vector<Edge>& edges, int none)
{
    const int first = static_cast<int>(edges.size());
    edges.resize(edges.size() + kEdgesAdded);
    for (int e = first; e < first + kEdgesAdded; ++e)
        edges[static_cast<std::size_t>(e)].nextOut = e + 1 < first + kEdgesAdded ? e + 1 : none;
    return first;
}

} // namespace

int CDisplayList::CountNodes(const CBox* box) const
{
    const CBoxSlotMap::Slots* slots = m_byBox.Find(box);
    if (!slots)
        return 0;
    return ((*slots)[0] != kNone) + ((*slots)[1] != kNone);
}

std::vector<int> CDisplayList::NodesOf(const CBox* box) const
{
    std::vector<int> nodes;
    if (const CBoxSlotMap::Slots* slots = m_byBox.Find(box))
        for (int node : *slots)
            if (node != kNone)
                nodes.push_back(node);
    return nodes;
}

std::vector<CBox*> CDisplayList::Boxes() const
{
    std::vector<CBox*> boxes;
    boxes.reserve(static_cast<std::size_t>(m_size));
    for (int node = m_head; node != kNone; node = At(node).next)
        boxes.push_back(At(node).box);
    return boxes;
}

bool CDisplayList::HasEdge(int from, int to) const
{
    for (int e = At(from).out; e != kNone; e = m_edges[Index(e)].nextOut)
        if (m_edges[Index(e)].to == to)
            return true;
    return false;
}

std::uint64_t CDisplayList::NextStamp() { return ++m_stamp; }

int CDisplayList::NewNode(CBox* box, int flags)
{
    int node;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
    } else {
        if (m_nInUse == m_nodes.size()) {
            m_nodes.emplace_back();
            m_cells.emplace_back();
        }
        node = static_cast<int>(m_nInUse++);
    }
    m_bCleared = false;
    Node& n = At(node);
    n.box = box;
    n.flags = flags;
    n.prev = n.next = kNone;
    n.out = n.in = kNone;
    return node;
}

void CDisplayList::FreeNode(int node)
{
    At(node).box = nullptr;
    m_free.push_back(node);
}

void CDisplayList::Append(int node)
{
    Node& n = At(node);
    n.prev = m_tail;
    n.next = kNone;
    if (m_tail == kNone) {
        m_head = node;
        n.label = kLabelGap;
    } else {
        if (At(m_tail).label > std::numeric_limits<std::uint64_t>::max() - kLabelGap)
            Relabel();
        At(m_tail).next = node;
        n.label = At(m_tail).label + kLabelGap;
    }
    m_tail = node;
    ++m_size;
}

void CDisplayList::Unlink(int node)
{
    Node& n = At(node);
    (n.prev == kNone ? m_head : At(n.prev).next) = n.next;
    (n.next == kNone ? m_tail : At(n.next).prev) = n.prev;
    n.prev = n.next = kNone;
    --m_size;
}

void CDisplayList::Relabel()
{
    std::uint64_t label = 0;
    for (int node = m_head; node != kNone; node = At(node).next)
        At(node).label = label += kLabelGap;
}

void CDisplayList::AddEdge(int from, int to)
{
    Node& f = At(from);
    Node& t = At(to);
    const Edge edge{from, to, f.out, t.in};
    int index = m_freeEdge;
    if (index == kNone)
        index = AppendFreeEdges(m_edges, kNone);
    m_freeEdge = m_edges[Index(index)].nextOut;
    m_edges[Index(index)] = edge;
    f.out = t.in = index;
}

void CDisplayList::RemoveEdges(Node& n)
{
    const auto unlink = [&](int* at, int edge, int Edge::*next) {
        for (; *at != kNone; at = &(m_edges[Index(*at)].*next))
            if (*at == edge) {
                *at = m_edges[Index(edge)].*next;
                return;
            }
    };
    for (int e = n.in; e != kNone; e = m_edges[Index(e)].nextIn)
        unlink(&At(m_edges[Index(e)].from).out, e, &Edge::nextOut);
    for (int e = n.out; e != kNone; e = m_edges[Index(e)].nextOut)
        unlink(&At(m_edges[Index(e)].to).in, e, &Edge::nextIn);
    const auto release = [&](int edge) {
        m_edges[Index(edge)].nextOut = m_freeEdge;
        m_freeEdge = edge;
    };
    for (int e = n.in; e != kNone;) {
        const int next = m_edges[Index(e)].nextIn;
        release(e);
        e = next;
    }
    for (int e = n.out; e != kNone;) {
        const int next = m_edges[Index(e)].nextOut;
        release(e);
        e = next;
    }
    n.in = n.out = kNone;
}

template <class Keep, class Order>
void CDisplayList::InsertWith(CBox* box, const Keep& keep, const Order& order)
{
    CBoxSlotMap::Slots& slots = m_byBox.FindOrAdd(box, {kNone, kNone});
    if (slots[1] != kNone)
        return;
    const int first = slots[0];
    const int node = NewNode(box, first == kNone ? 0 : kSecondNode);
    slots[first == kNone ? 0 : 1] = node;

    const CBox& b = *box;
    const CSceneGrid::Cells cells =
        CSceneGrid::CellsOf(b.m_ProjMin.m_x, b.m_ProjMin.m_y, b.m_ProjMax.m_x, b.m_ProjMax.m_y);
    // The listed nodes that can overlap on screen; the new node is filed
    // with them at once.
    m_candidates.clear();
    m_grid.QueryAndAdd(node, cells, m_candidates);
    m_cells[Index(node)] = cells;
    if (m_head != kNone) {
        // In list order.
        if (first != kNone)
            m_candidates.push_back(first);
        // Each node once, and only those that need an order: the others
        // leave no trace below (no edge, no stamp, no move).
        const std::uint64_t seen = NextStamp();
        std::erase_if(m_candidates, [&](int r) {
            Node& n = At(r);
            if (n.visit == seen)
                return true;
            n.visit = seen;
            return !keep(r);
        });
        std::sort(m_candidates.begin(), m_candidates.end(),
                  [&](int x, int y) { return At(x).label < At(y).label; });

        // Edges: the new node in front of r unless r already reaches it
        // (which would close a cycle); r in front of the new node always
        // fits, as nothing stands after the new node yet.
        const std::uint64_t behind = NextStamp();
        int firstFront = kNone; // the first node in front of the new one
        for (int r : m_candidates) {
            const int result = order(node, r);
            if (result > 0) {
                if (firstFront == kNone || !ReachesBehind(r, At(firstFront).label, behind))
                    AddEdge(node, r);
            } else if (result < 0) {
                AddEdge(r, node);
                At(r).behind = behind;
                if (firstFront == kNone)
                    firstFront = r;
            }
        }
        Append(node);
        if (firstFront != kNone)
            MoveBehindBefore(node, firstFront);
    } else {
        Append(node);
    }
}

void CDisplayList::Insert(CBox* box, const Compare& compare)
{
    InsertWith(
        box, [](int) { return true; },
        [&](int node, int r) { return compare(*At(node).box, *At(r).box, At(node).flags, At(r).flags); });
}

void CDisplayList::Insert(CBox* box, const CDepthCompare& compare)
{
    // The new box's slot holds for the whole insertion: it is asked once,
    // and only when a candidate overlaps.
    int slot = 0;
    bool slotKnown = false;
    InsertWith(
        box,
        [&](int r) { return At(r).box == box || CDepthCompare::ViewBoundsOverlap(*box, *At(r).box); },
        [&](int node, int r) {
            const Node& n = At(node);
            const Node& o = At(r);
            if (o.box == box)
                return compare.Compare(*box, *box, n.flags, o.flags);
            if (!slotKnown) {
                slot = box->GetSlot();
                slotKnown = true;
            }
            return compare.CompareOverlapping(*box, slot, *o.box, n.flags, o.flags);
        });
}

bool CDisplayList::ReachesBehind(int from, std::uint64_t floor, std::uint64_t behind)
{
    // Edges point to earlier nodes, so nothing below `floor` leads to a
    // node stamped `behind`.
    const std::uint64_t visit = NextStamp();
    m_stack.clear();
    m_stack.emplace_back(from, 0);
    At(from).visit = visit;
    while (!m_stack.empty()) {
        const int node = m_stack.back().first;
        m_stack.pop_back();
        for (int e = At(node).out; e != kNone; e = m_edges[Index(e)].nextOut) {
            const int target = m_edges[Index(e)].to;
            Node& t = At(target);
            if (t.behind == behind)
                return true;
            if (t.visit == visit || t.label < floor)
                continue;
            t.visit = visit;
            m_stack.emplace_back(target, 0);
        }
    }
    return false;
}

void CDisplayList::MoveBehindBefore(int node, int front)
{
    // Depth-first from the new node through the nodes behind it that stand
    // after `front`; they go to just before `front` in the order they are
    // finished, so the deepest come first. Edges are followed newest first.
    const std::uint64_t visit = NextStamp();
    m_moved.clear();
    m_stack.clear();
    m_stack.emplace_back(node, At(node).out);
    At(node).visit = visit;
    while (!m_stack.empty()) {
        auto& [current, edge] = m_stack.back();
        if (edge != kNone) {
            const int target = m_edges[Index(edge)].to;
            edge = m_edges[Index(edge)].nextOut;
            Node& t = At(target);
            if (t.visit != visit && t.label > At(front).label) {
                t.visit = visit;
                m_stack.emplace_back(target, t.out);
            }
            continue;
        }
        m_moved.push_back(current);
        m_stack.pop_back();
    }
    MoveBefore(m_moved, front);
}

void CDisplayList::MoveBefore(const std::vector<int>& nodes, int before)
{
    for (int node : nodes)
        Unlink(node);
    const std::uint64_t count = nodes.size();
    const auto lower = [&] { return At(before).prev == kNone ? 0 : At(At(before).prev).label; };
    if ((At(before).label - lower()) / (count + 1) == 0)
        MakeRoomBefore(before, count);
    const std::uint64_t low = lower();
    const std::uint64_t step = (At(before).label - low) / (count + 1);
    std::uint64_t label = low;
    for (int node : nodes) {
        Node& n = At(node);
        n.label = label += step;
        n.prev = At(before).prev;
        n.next = before;
        (n.prev == kNone ? m_head : At(n.prev).next) = node;
        At(before).prev = node;
        ++m_size;
    }
}

void CDisplayList::MakeRoomBefore(int before, std::uint64_t count)
{
    // Spread the labels of a window of nodes around `before` evenly over the
    // labels around it, doubling the window until `count` labels fit before
    // `before` with room to spare; the whole list when nothing smaller does.
    constexpr std::uint64_t kSpare = 1024;
    int first = before, last = before;
    std::uint64_t size = 1;
    for (std::uint64_t reach = 1;; reach *= 2) {
        for (std::uint64_t i = 0; i < reach && At(first).prev != kNone; ++i, ++size)
            first = At(first).prev;
        for (std::uint64_t i = 0; i < reach && At(last).next != kNone; ++i, ++size)
            last = At(last).next;
        if (At(first).prev == kNone && At(last).next == kNone) {
            Relabel();
            return;
        }
        if (At(last).next == kNone && At(last).label > std::numeric_limits<std::uint64_t>::max() - kLabelGap)
            continue;
        const std::uint64_t low = At(first).prev == kNone ? 0 : At(At(first).prev).label;
        const std::uint64_t high = At(last).next == kNone ? At(last).label + kLabelGap : At(At(last).next).label;
        const std::uint64_t step = (high - low) / (size + 1);
        if (step / (count + 1) < kSpare)
            continue;
        std::uint64_t label = low;
        for (int node = first;; node = At(node).next) {
            At(node).label = label += step;
            if (node == last)
                return;
        }
    }
}

void CDisplayList::Remove(const CBox* box)
{
    const CBoxSlotMap::Slots* slots = m_byBox.Find(box);
    if (!slots)
        return;
    for (int node : *slots) {
        if (node == kNone)
            continue;
        RemoveEdges(At(node));
        m_grid.Remove(node, m_cells[Index(node)]);
        Unlink(node);
        FreeNode(node);
    }
    m_byBox.Erase(box);
}

void CDisplayList::Clear()
{
    // A calculation clears the scene several times before it fills it
    // again: a list cleared and left unused keeps the grid's cells as they
    // are. The nodes are not touched: they are handed out again from the
    // first, as a free list of all of them would.
    if (m_bCleared)
        return;
    m_free.clear();
    m_nInUse = 0;
    m_edges.clear();
    m_freeEdge = kNone;
    m_byBox.Clear();
    m_grid.Clear();
    m_head = m_tail = kNone;
    m_size = 0;
    m_bCleared = true;
}

bool CDisplayList::IsConsistent() const
{
    int count = 0;
    std::uint64_t last = 0;
    for (int node = m_head; node != kNone; node = At(node).next) {
        const Node& n = At(node);
        if (n.label <= last || (n.next != kNone && At(n.next).prev != node))
            return false;
        last = n.label;
        for (int e = n.out; e != kNone; e = m_edges[Index(e)].nextOut) {
            const int target = m_edges[Index(e)].to;
            int sources = 0;
            for (int back = At(target).in; back != kNone; back = m_edges[Index(back)].nextIn)
                sources += m_edges[Index(back)].from == node;
            if (m_edges[Index(e)].from != node || At(target).label >= n.label || sources != 1)
                return false;
        }
        for (int e = n.in; e != kNone; e = m_edges[Index(e)].nextIn)
            if (m_edges[Index(e)].to != node || !HasEdge(m_edges[Index(e)].from, node))
                return false;
        ++count;
    }
    return count == m_size && (m_tail == kNone || At(m_tail).next == kNone);
}
