#include "document/CBox.h"
#include "document/CDisplayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The display list as a plain linked list of nodes with edge lists: every
// insertion compares with every node, every edge checks for a cycle from
// scratch, and the reordering pass walks the whole list.
class PlainDisplayList {
public:
    void Insert(CBox* box, const CDisplayList::Compare& compare)
    {
        const int count = static_cast<int>(std::count_if(m_list.begin(), m_list.end(), [&](const Node* n) { return n->box == box; }));
        if (count >= 2)
            return;
        m_nodes.push_back(std::make_unique<Node>(Node{box, count == 1 ? CDisplayList::kSecondNode : 0, {}, false, false}));
        Node* node = m_nodes.back().get();
        for (Node* r : m_list) {
            const int order = compare(*box, *r->box, node->flags, r->flags);
            if (order > 0)
                AddEdge(node, r);
            else if (order < 0)
                AddEdge(r, node);
            r->visited = false;
        }
        m_list.push_back(node);
        for (auto it = m_list.begin(); it != m_list.end(); ++it)
            Reorder(*it, *it);
    }

    void Remove(const CBox* box)
    {
        for (auto it = m_list.begin(); it != m_list.end();) {
            Node* node = *it;
            if (node->box != box) {
                ++it;
                continue;
            }
            for (Node* other : m_list) {
                const auto edge = std::find(other->edges.begin(), other->edges.end(), node);
                if (edge != other->edges.end())
                    other->edges.erase(edge);
            }
            it = m_list.erase(it);
        }
    }

    std::vector<CBox*> Boxes() const
    {
        std::vector<CBox*> boxes;
        for (const Node* n : m_list)
            boxes.push_back(n->box);
        return boxes;
    }

private:
    struct Node {
        CBox* box;
        int flags;
        std::list<Node*> edges; // newest first
        bool visited = false;
        bool marked = false;
    };

    void AddEdge(Node* x, Node* y)
    {
        for (Node* n : m_list)
            n->marked = false;
        if (!Reaches(x, y))
            x->edges.push_front(y);
    }
    bool Reaches(Node* x, Node* y)
    {
        for (Node* t : y->edges) {
            if (t == x)
                return true;
            if (t->marked)
                continue;
            t->marked = true;
            if (Reaches(x, t))
                return true;
        }
        return false;
    }
    void Reorder(Node* p, Node* q)
    {
        if (p->visited)
            return;
        p->visited = true;
        for (Node* t : p->edges)
            Reorder(t, q);
        if (p != q) {
            m_list.remove(p);
            m_list.insert(std::find(m_list.begin(), m_list.end(), q), p);
        }
    }

    std::vector<std::unique_ptr<Node>> m_nodes;
    std::list<Node*> m_list;
};

// Overlapping boxes and a random order relation between them (rings
// included); a box's second node lies behind its first.
struct RandomOrder {
    RandomOrder(int count, std::mt19937& random) : boxes(static_cast<std::size_t>(count))
    {
        for (CBox& box : boxes) {
            box.m_ProjMin = C3DPoint(0, 0, 0);
            box.m_ProjMax = C3DPoint(100, 100, 0);
        }
        std::uniform_int_distribution<int> pick(0, 2);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const int order = pick(random) - 1;
                relation[{&boxes[i], &boxes[j]}] = order;
                relation[{&boxes[j], &boxes[i]}] = -order;
            }
    }
    CDisplayList::Compare Compare() const
    {
        return [this](const CBox& a, const CBox& b, int flagsA, int) {
            if (&a == &b)
                return (flagsA & CDisplayList::kSecondNode) ? 1 : -1;
            return relation.at({&a, &b});
        };
    }

    std::vector<CBox> boxes;
    std::map<std::pair<const CBox*, const CBox*>, int> relation;
};

// Random operations with a random order relation (rings included) give the
// same list as the plain one.
TEST(CDisplayList, OrdersAsThePlainListDoes)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        constexpr int kBoxes = 24;
        RandomOrder order(kBoxes, random);
        std::vector<CBox>& boxes = order.boxes;
        const CDisplayList::Compare compare = order.Compare();

        CDisplayList fast;
        PlainDisplayList plain;
        std::uniform_int_distribution<int> which(0, kBoxes - 1), action(0, 9);
        for (int step = 0; step < 600; ++step) {
            CBox* box = &boxes[static_cast<std::size_t>(which(random))];
            if (action(random) < 7) {
                fast.Insert(box, compare);
                plain.Insert(box, compare);
            } else {
                fast.Remove(box);
                plain.Remove(box);
            }
            ASSERT_TRUE(fast.IsConsistent()) << "seed " << seed << " step " << step;
            ASSERT_EQ(fast.Boxes(), plain.Boxes()) << "seed " << seed << " step " << step;
        }
    }
}

// A list cleared after insertions and removals hands its nodes and edges out
// again: it orders what follows as a list that never held a box does, and
// walks only the boxes it holds.
TEST(CDisplayList, AClearedListOrdersAsANewOne)
{
    std::mt19937 random(11);
    constexpr int kBoxes = 24;
    RandomOrder order(kBoxes, random);
    std::vector<CBox>& boxes = order.boxes;
    const CDisplayList::Compare compare = order.Compare();

    CDisplayList reused;
    std::uniform_int_distribution<int> which(0, kBoxes - 1), action(0, 9);
    // Rounds of different lengths: the nodes handed out run past those of
    // the round before and stop short of them.
    for (int steps : {120, 30, 200, 60}) {
        CDisplayList fresh;
        for (int step = 0; step < steps; ++step) {
            CBox* box = &boxes[static_cast<std::size_t>(which(random))];
            if (action(random) < 7) {
                reused.Insert(box, compare);
                fresh.Insert(box, compare);
            } else {
                reused.Remove(box);
                fresh.Remove(box);
            }
        }
        ASSERT_TRUE(reused.IsConsistent()) << steps;
        ASSERT_EQ(reused.Boxes(), fresh.Boxes()) << steps;
        std::vector<CBox*> walked;
        reused.ForEachNodeBox([&](CBox* box) { walked.push_back(box); });
        std::vector<CBox*> listed = reused.Boxes();
        std::sort(walked.begin(), walked.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(walked, listed) << steps;
        reused.Clear();
    }
}

TEST(CDisplayList, ManyNodesGoingToOnePlaceKeepTheirOrder)
{
    // Every new box lies behind every other, or between the two halves:
    // the list's positions must make room again and again at one place.
    constexpr int kBoxes = 400;
    std::vector<CBox> boxes(kBoxes);
    for (CBox& box : boxes) {
        box.m_ProjMin = C3DPoint(0, 0, 0);
        box.m_ProjMax = C3DPoint(10, 10, 0);
    }
    const auto index = [&](const CBox& b) { return static_cast<int>(&b - boxes.data()); };
    for (int split : {0, 1}) {
        // split 0: a later box lies behind; split 1: odd boxes lie in front
        // of every even one, later boxes behind those of their own parity.
        const CDisplayList::Compare compare = [&](const CBox& a, const CBox& b, int, int) {
            if (split && index(a) % 2 != index(b) % 2)
                return index(a) % 2 ? 1 : -1;
            return index(a) > index(b) ? -1 : 1;
        };
        CDisplayList list;
        for (CBox& box : boxes)
            list.Insert(&box, compare);
        ASSERT_TRUE(list.IsConsistent());
        const std::vector<CBox*> order = list.Boxes();
        ASSERT_EQ(order.size(), boxes.size());
        for (std::size_t i = 1; i < order.size(); ++i)
            ASSERT_LE(compare(*order[i - 1], *order[i], 0, 0), 0) << "split " << split << " at " << i;
    }
}

TEST(CDisplayList, MeetsOnlyBoxesThatOverlapOnScreen)
{
    std::vector<CBox> boxes(3);
    const double spots[3][4] = {{0, 0, 100, 100}, {5000, 0, 5100, 100}, {50, 50, 3000, 3000}};
    for (std::size_t i = 0; i < 3; ++i) {
        boxes[i].m_ProjMin = C3DPoint(spots[i][0], spots[i][1], 0);
        boxes[i].m_ProjMax = C3DPoint(spots[i][2], spots[i][3], 0);
    }
    std::vector<std::pair<const CBox*, const CBox*>> met;
    const CDisplayList::Compare compare = [&](const CBox& a, const CBox& b, int, int) {
        met.emplace_back(&a, &b);
        return 0;
    };
    CDisplayList list;
    for (CBox& box : boxes)
        list.Insert(&box, compare);
    EXPECT_EQ(met, (std::vector<std::pair<const CBox*, const CBox*>>{{&boxes[2], &boxes[0]}}));
}

} // namespace
