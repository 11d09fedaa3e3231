#pragma once
// A spatial index of view rectangles for the display list: each node is
// filed under the square cells its projected bounds cover, so that an
// insertion meets only the nodes that can overlap it on screen.

#include <array>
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
    // large one; a node may appear more than once, in no particular order.
    void Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const;
    void Query(const Cells& cells, std::vector<int>& out) const;
    // Query, then Add: each cell is looked up once for both.
    void QueryAndAdd(int node, const Cells& cells, std::vector<int>& out);

private:
    // The cells go by tiles of 4 x 4: neighbouring cells, which a run's
    // boxes fill one after another, share a tile, found by one look-up,
    // and the heads of their node lists share a cache line.
    static constexpr int kTileShift = 2;
    static constexpr std::int64_t kTileMask = (std::int64_t{1} << kTileShift) - 1;
    static constexpr int kTileCells = 1 << (2 * kTileShift);

    // The first entry of each cell's node list (-1: none).
    struct alignas(64) Tile {
        std::array<int, kTileCells> heads;
    };
    // One node filed in one cell; the entries of a cell are linked newest
    // first, all of them in one array that Clear empties at once.
    struct Entry {
        int node;
        int next;
    };
    // A tile met so far: its key, its index among the tiles and the fill
    // that last filed a node there. The tiles sit in an open-addressing
    // table (linear probing, at most half full); a tile, once met, stays
    // until Clear lets the table go. A tile of an earlier fill counts as
    // empty: Clear starts a fill instead of emptying every list.
    struct Slot {
        std::uint64_t key = 0;
        int tile = -1; // -1: the slot is free
        std::uint32_t fill = 0;
    };
    // The part of a rectangle's cells that lies in one tile, as offsets
    // within the tile.
    struct Span {
        int x0, x1, y0, y1;
    };

    static std::uint64_t Key(std::int64_t tx, std::int64_t ty);
    // Calls f(key, span) for each tile the cells meet.
    template <class F>
    static void ForEachTile(const Cells& cells, F f);
    static int CellIn(int x, int y) { return (x << kTileShift) | y; }
    std::size_t Home(std::uint64_t key) const;
    // The tile's index; -1 for a tile not met yet or empty since Clear.
    int TileOf(std::uint64_t key) const;
    // The tile's index, emptied first when it is new to this fill.
    int FindOrAdd(std::uint64_t key);
    void Grow();
    // An entry filing `node` ahead of `next`.
    int NewEntry(int node, int next);
    void Collect(int head, std::vector<int>& out) const;

    std::vector<Slot> m_slots;
    std::vector<Tile> m_tiles;
    std::vector<Entry> m_entries;
    int m_freeEntry = -1; // entries removed, linked through `next`
    int m_nShift = 64;
    std::vector<int> m_large;
    std::uint32_t m_nFill = 0;
    std::size_t m_nFilled = 0; // tiles filed under in this fill
};
