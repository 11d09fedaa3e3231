#pragma once
// The scene's display list: the listed boxes in drawing order (rear-most
// first) and the depth relations found between them. An edge X -> Y means
// that X lies in front of Y, so Y stands before X; the edges never form a
// cycle. A box has at most two nodes.
//
// Insertion compares the new box only with the nodes whose view rectangles
// can overlap it (a spatial index finds them), in list order, and then moves
// the new node, with the nodes behind it that stand later, to just before the
// first node in front of it. List positions are kept as ordered labels, so
// that "stands before" is a comparison rather than a walk.

#include "document/CBoxSlotMap.h"
#include "document/CSceneGrid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class CBox;
class CDepthCompare;

class CDisplayList {
public:
    static constexpr int kNone = -1;
    static constexpr int kSecondNode = 2; // node flag: the box's second node

    // > 0: a lies in front of b; < 0: behind; 0: no order needed.
    using Compare = std::function<int(const CBox& a, const CBox& b, int flagsA, int flagsB)>;

    int CountNodes(const CBox* box) const;
    // A new node for the box (its second when it has one), ordered against
    // the listed nodes; the box's view bounds must be up to date. A box with
    // two nodes gets no third.
    void Insert(CBox* box, const Compare& compare);
    // The same with the scene's depth order, called directly: candidates
    // whose view rectangles miss the box's are passed over before sorting.
    void Insert(CBox* box, const CDepthCompare& compare);
    // Takes every node of the box out, with every edge to or from them.
    void Remove(const CBox* box);
    void Clear();

    bool IsEmpty() const { return m_head == kNone; }
    int Size() const { return m_size; }
    int Head() const { return m_head; }
    int Tail() const { return m_tail; }
    int Next(int node) const { return m_nodes[Index(node)].next; }
    int Prev(int node) const { return m_nodes[Index(node)].prev; }
    CBox* BoxAt(int node) const { return m_nodes[Index(node)].box; }
    int FlagsAt(int node) const { return m_nodes[Index(node)].flags; }
    // The nodes of a box, first node first.
    std::vector<int> NodesOf(const CBox* box) const;
    // The boxes in list order (a box with two nodes twice).
    std::vector<CBox*> Boxes() const;
    // Calls f(box) for every node, in no particular order.
    template <class F>
    void ForEachNodeBox(F f) const
    {
        for (std::size_t i = 0; i < m_nNodesInUse; ++i)
            if (m_nodes[i].box)
                f(m_nodes[i].box);
    }
    // Whether the edge from -> to exists (from lies in front of to).
    bool HasEdge(int from, int to) const;
    // Checks the invariants: labels rise along the list, every edge points
    // backward, edge lists agree in both directions.
    bool IsConsistent() const;

private:
    struct Node {
        CBox* box = nullptr;
        int flags = 0;
        std::uint64_t label = 0;
        int prev = kNone;
        int next = kNone;
        std::vector<int> out; // edge targets; the last pushed comes first
        std::vector<int> in;  // edge sources
        std::uint64_t visit = 0;
        std::uint64_t behind = 0; // stamp of the nodes found behind the new one
    };

    static std::size_t Index(int node) { return static_cast<std::size_t>(node); }
    Node& At(int node) { return m_nodes[Index(node)]; }
    const Node& At(int node) const { return m_nodes[Index(node)]; }

    // Insert's work: keep(r) is false for a candidate node r that needs no
    // order with the new node (its compare would give 0); order(node, r)
    // compares the new node with r.
    template <class Keep, class Order>
    void InsertWith(CBox* box, const Keep& keep, const Order& order);
    int NewNode(CBox* box, int flags);
    void FreeNode(int node);
    void Append(int node);
    void Unlink(int node);
    // Moves the nodes, in this order, to just before `before`.
    void MoveBefore(const std::vector<int>& nodes, int before);
    void MakeRoomBefore(int before, std::uint64_t count);
    void Relabel();
    std::uint64_t NextStamp();
    void AddEdge(int from, int to);
    // Whether `from` reaches a node stamped `behind` through edges, looking
    // only at nodes labelled `floor` or more.
    bool ReachesBehind(int from, std::uint64_t floor, std::uint64_t behind);
    void MoveBehindBefore(int node, int front);

    // Nodes past the first m_nNodesInUse are free; Clear frees them all at
    // once, keeping their room (edge lists and all) for the next fill.
    std::vector<Node> m_nodes;
    std::vector<CSceneGrid::Cells> m_cells; // where each node is filed, beside the nodes
    std::size_t m_nNodesInUse = 0;
    std::vector<int> m_free; // free nodes among the first m_nNodesInUse
    int m_head = kNone;
    int m_tail = kNone;
    int m_size = 0;
    bool m_bCleared = true; // no node made since the last Clear
    std::uint64_t m_stamp = 0;
    CBoxSlotMap m_byBox;
    CSceneGrid m_grid;
    std::vector<int> m_candidates;
    std::vector<std::pair<int, int>> m_stack;
    std::vector<int> m_moved;
};
