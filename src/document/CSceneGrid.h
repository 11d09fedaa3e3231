#pragma once
// A spatial index of view rectangles for the display list: each node is
// filed under the square cells its projected bounds cover, so that an
// insertion meets only the nodes that can overlap it on screen.

#include <cstdint>
#include <unordered_map>
#include <vector>

class CSceneGrid {
public:
    // The cells a node was filed under (or the list of large rectangles).
    struct Cells {
        std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool large = false;
    };

    // Files `node` under the rectangle and returns where it went.
    Cells Add(int node, double minX, double minY, double maxX, double maxY);
    void Remove(int node, const Cells& cells);
    void Clear();
    // Appends every node filed in a cell the rectangle covers, and every
    // large one; a node may appear more than once.
    void Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const;

private:
    static Cells CellsOf(double minX, double minY, double maxX, double maxY);
    static std::uint64_t Key(std::int64_t x, std::int64_t y);

    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_large;
};
