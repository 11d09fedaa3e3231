#include "document/CDisplayList.h"

#include "document/CBox.h"
#include "document/CDepthCompare.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kLabelGap = std::uint64_t{1} << 32;

void EraseFirstFromBack(std::vector<int>& nodes, int node)
{
    const auto it = std::find(nodes.rbegin(), nodes.rend(), node);
    if (it != nodes.rend())
        nodes.erase(std::next(it).base());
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
    const std::vector<int>& out = At(from).out;
    return std::find(out.begin(), out.end(), to) != out.end();
}

std::uint64_t CDisplayList::NextStamp() { return ++m_stamp; }

int CDisplayList::NewNode(CBox* box, int flags)
{
    int node;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
    } else {
        node = static_cast<int>(m_nNodesInUse++);
        if (m_nNodesInUse > m_nodes.size()) {
            m_nodes.emplace_back();
            m_cells.emplace_back();
        }
    }
    m_bCleared = false;
    Node& n = At(node);
    n.box = box;
    n.flags = flags;
    n.prev = n.next = kNone;
    n.out.clear();
    n.in.clear();
    return node;
}

void CDisplayList::FreeNode(int node)
{
    // The edge lists keep their room for the next node made here.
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
    At(from).out.push_back(to);
    At(to).in.push_back(from);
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
        for (int target : At(node).out) {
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
    m_stack.emplace_back(node, static_cast<int>(At(node).out.size()));
    At(node).visit = visit;
    while (!m_stack.empty()) {
        auto& [current, edge] = m_stack.back();
        if (edge > 0) {
            const int target = At(current).out[static_cast<std::size_t>(--edge)];
            Node& t = At(target);
            if (t.visit != visit && t.label > At(front).label) {
                t.visit = visit;
                m_stack.emplace_back(target, static_cast<int>(t.out.size()));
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
        Node& n = At(node);
        for (int source : n.in)
            EraseFirstFromBack(At(source).out, node);
        for (int target : n.out)
            EraseFirstFromBack(At(target).in, node);
        m_grid.Remove(node, m_cells[Index(node)]);
        Unlink(node);
        FreeNode(node);
    }
    m_byBox.Erase(box);
}

void CDisplayList::Clear()
{
    // A calculation clears the scene several times before it fills it
    // again: a list cleared and left unused keeps its free nodes and the
    // grid's cells as they are. The nodes are made again from the first
    // on, as if freed from the last; a node made anew is written whole
    // but for its stamps, which only ever rise.
    if (m_bCleared)
        return;
    m_free.clear();
    m_nNodesInUse = 0;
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
        for (int target : n.out) {
            const std::vector<int>& in = At(target).in;
            if (At(target).label >= n.label || std::count(in.begin(), in.end(), node) != 1)
                return false;
        }
        if (static_cast<std::size_t>(std::count_if(n.in.begin(), n.in.end(), [&](int s) { return HasEdge(s, node); })) !=
            n.in.size())
            return false;
        ++count;
    }
    return count == m_size && (m_tail == kNone || At(m_tail).next == kNone);
}
