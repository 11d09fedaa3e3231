#pragma once
// A spatial index of view rectangles for the display list: each node is
// filed under the square cells its projected bounds cover, so that an
// insertion meets only the nodes that can overlap it on screen.

#include <cstddef>
#include <cstdint>
#include <vector>

class CSceneGrid {
public:
    // The cells a node was filed under (or the list of large rectangles).
    struct Cells {
        std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool large = false;
    };

    // The cells a rectangle covers.
    static Cells CellsOf(double minX, double minY, double maxX, double maxY);

    // Files `node` under the rectangle and returns where it went.
    Cells Add(int node, double minX, double minY, double maxX, double maxY);
    void Add(int node, const Cells& cells);
    void Remove(int node, const Cells& cells);
    void Clear();
    // Appends every node filed in a cell the rectangle covers, and every
    // large one; a node may appear more than once.
    void Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const;
    void Query(const Cells& cells, std::vector<int>& out) const;
    // Query, then Add: each cell is looked up once for both.
    void QueryAndAdd(int node, const Cells& cells, std::vector<int>& out);

private:
    // A cell met so far: its key, the index of its node list and the fill
    // that last filed a node there. The cells sit in an open-addressing
    // table (linear probing, at most half full); a cell, once met, stays
    // until Clear lets the table go. A cell of an earlier fill counts as
    // empty: Clear starts a fill instead of emptying every list.
    struct Slot {
        std::uint64_t key = 0;
        int list = -1; // -1: the slot is free
        std::uint32_t fill = 0;
    };

    static std::uint64_t Key(std::int64_t x, std::int64_t y);
    std::size_t Home(std::uint64_t key) const;
    // The index of the cell's node list; -1 for a cell not met yet or
    // empty since Clear.
    int ListOf(std::uint64_t key) const;
    std::vector<int>& FindOrAdd(std::uint64_t key);
    void Grow();

    std::vector<Slot> m_slots;
    std::vector<std::vector<int>> m_lists;
    int m_nShift = 64;
    std::vector<int> m_large;
    std::uint32_t m_nFill = 0;
    std::size_t m_nFilled = 0; // cells filed under in this fill
};
