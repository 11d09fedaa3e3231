/*
 * Finds nodes whose view rectangles may overlap by filing each node under the square cells its
 * rectangle touches. Cells are grouped in tiles reached through a hash table with linear probing;
 * each cell heads a chain through one shared entry array. Rectangles over too many cells go to a
 * plain list that each query returns. Query appends candidates, not tested overlaps, and names a
 * node once for each shared cell, so repeats are possible. Remove needs the same cells Add used.
 * Clear usually keeps the tiles and moves to a new fill number, which makes their old chains count
 * as empty.
 */
#include "document/CSceneGrid.h"
#include "document/SpreadHash.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellSize = 1024.0; // view units (millimetres of the drawing)
constexpr std::int64_t kMaxCellsAcross = 48;
constexpr double kMaxCoordinate = 1e12;
constexpr std::size_t kFirstSlots = 64;

// The cell index of a view coordinate within kMaxCoordinate: the floor of
// v / kCellSize, by truncation (exact here: the quotient is far below 2^53).
std::int64_t CellIndex(double v)
{
    const double q = v / kCellSize;
    const auto t = static_cast<std::int64_t>(q);
    // Truncation rounds a negative quotient up, which the step back corrects: -100 gives about
    // -0.098, truncated to 0, and so cell -1; 2500 gives cell 2.
    return static_cast<double>(t) > q ? t - 1 : t;
}

void Erase(std::vector<int>& nodes, int node)
{
    const auto it = std::find(nodes.begin(), nodes.end(), node);
    if (it != nodes.end()) {
        *it = nodes.back();
        nodes.pop_back();
    }
}

} // namespace

CSceneGrid::Cells CSceneGrid::CellsOf(double minX, double minY, double maxX, double maxY)
{
    Cells cells;
    // Not a number, infinite or beyond reach: the list of large ones.
    if (!(std::abs(minX) <= kMaxCoordinate && std::abs(minY) <= kMaxCoordinate &&
          std::abs(maxX) <= kMaxCoordinate && std::abs(maxY) <= kMaxCoordinate)) {
        cells.large = true;
        return cells;
    }
    cells.x0 = CellIndex(minX);
    cells.y0 = CellIndex(minY);
    cells.x1 = CellIndex(maxX);
    cells.y1 = CellIndex(maxY);
    // At most 48 cells across either way are filed: from 0 to 49151 is cells 0 to 47, while 49152
    // falls in cell 48 and makes the rectangle large.
    cells.large = cells.x1 - cells.x0 >= kMaxCellsAcross || cells.y1 - cells.y0 >= kMaxCellsAcross;
    return cells;
}

std::uint64_t CSceneGrid::Key(std::int64_t tx, std::int64_t ty)
{
    // Cell indices stay below 1e9 in size, so each tile coordinate fits in 32 bits. The cast of ty
    // keeps the sign bits of a negative one out of the half that holds tx.
    return (static_cast<std::uint64_t>(tx) << 32) ^ static_cast<std::uint32_t>(ty);
}

template <class F>
void CSceneGrid::ForEachTile(const Cells& cells, F f)
{
    // The shift rounds down for negative cells too. The first and last tile get part spans: were a
    // tile 4 cells wide, cells 2..9 would give 2..3 in tile 0, 0..3 in tile 1 and 0..1 in tile 2.
    const std::int64_t tx0 = cells.x0 >> kTileShift, tx1 = cells.x1 >> kTileShift;
    const std::int64_t ty0 = cells.y0 >> kTileShift, ty1 = cells.y1 >> kTileShift;
    for (std::int64_t tx = tx0; tx <= tx1; ++tx) {
        const int x0 = tx == tx0 ? static_cast<int>(cells.x0 & kTileMask) : 0;
        const int x1 = tx == tx1 ? static_cast<int>(cells.x1 & kTileMask) : kTileMask;
        for (std::int64_t ty = ty0; ty <= ty1; ++ty) {
            const int y0 = ty == ty0 ? static_cast<int>(cells.y0 & kTileMask) : 0;
            const int y1 = ty == ty1 ? static_cast<int>(cells.y1 & kTileMask) : kTileMask;
            f(Key(tx, ty), Span{x0, x1, y0, y1});
        }
    }
}

std::size_t CSceneGrid::Home(std::uint64_t key) const
{
    return qlm::spread::Home(key, m_nShift);
}

int CSceneGrid::TileOf(std::uint64_t key) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.tile < 0)
            return -1;
        // A tile left from an earlier fill counts as absent, as its heads index entries that Clear
        // has dropped. The search ends because at least half the slots are free.
        if (slot.key == key)
            return slot.fill == m_nFill ? slot.tile : -1;
    }
}

int CSceneGrid::FindOrAdd(std::uint64_t key)
{
    // The table grows only for a tile met for the first time, before it
    // takes the tile: a tile met before is found without counting.
    const auto probe = [&] {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = Home(key);
        while (m_slots[at].tile >= 0 && m_slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    };
    std::size_t i = m_slots.empty() ? 0 : probe();
    if (m_slots.empty() || m_slots[i].tile < 0) {
        // Keeps at least half the slots free: with 64, the 33rd tile makes 66 > 64 and doubles the
        // table. Growing moves the slots, so the place is probed again.
        if (2 * (m_tiles.size() + 1) > m_slots.size()) {
            Grow();
            i = probe();
        }
        Slot& slot = m_slots[i];
        slot.key = key;
        slot.tile = static_cast<int>(m_tiles.size());
        m_tiles.emplace_back();
    } else if (m_slots[i].fill == m_nFill) {
        return m_slots[i].tile;
    }
    // A tile new to this fill: the nodes of an earlier one go.
    Slot& slot = m_slots[i];
    slot.fill = m_nFill;
    ++m_nFilled;
    m_tiles[static_cast<std::size_t>(slot.tile)].heads.fill(-1);
    return slot.tile;
}

void CSceneGrid::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    const std::size_t capacity = old.empty() ? kFirstSlots : 2 * old.size();
    m_slots.resize(capacity);
    m_nShift = qlm::spread::ShiftFor(capacity);
    const std::size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.tile < 0)
            continue;
        // The keys of the old table are distinct, so only a free place is looked for. The tile
        // indices stay valid, because the tiles themselves do not move.
        std::size_t i = Home(slot.key);
        while (m_slots[i].tile >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

int CSceneGrid::NewEntry(int node, int next)
{
    if (m_freeEntry >= 0) {
        const int e = m_freeEntry;
        m_freeEntry = m_entries[static_cast<std::size_t>(e)].next;
        m_entries[static_cast<std::size_t>(e)] = {node, next};
        return e;
    }
    m_entries.push_back({node, next});
    return static_cast<int>(m_entries.size() - 1);
}

void CSceneGrid::Collect(int head, std::vector<int>& out) const
{
    for (int e = head; e >= 0; e = m_entries[static_cast<std::size_t>(e)].next)
        out.push_back(m_entries[static_cast<std::size_t>(e)].node);
}

CSceneGrid::Cells CSceneGrid::Add(int node, double minX, double minY, double maxX, double maxY)
{
    const Cells cells = CellsOf(minX, minY, maxX, maxY);
    Add(node, cells);
    return cells;
}

void CSceneGrid::Add(int node, const Cells& cells)
{
    if (cells.large) {
        m_large.push_back(node);
        return;
    }
    ForEachTile(cells, [&](std::uint64_t key, const Span& span) {
        // The reference lasts through the loop: NewEntry can move the entries but not the tiles.
        Tile& tile = m_tiles[static_cast<std::size_t>(FindOrAdd(key))];
        for (int x = span.x0; x <= span.x1; ++x)
            for (int y = span.y0; y <= span.y1; ++y) {
                int& head = tile.heads[static_cast<std::size_t>(CellIn(x, y))];
                head = NewEntry(node, head);
            }
    });
}

void CSceneGrid::Remove(int node, const Cells& cells)
{
    if (cells.large) {
        Erase(m_large, node);
        return;
    }
    // A removed entry serves the next node filed anywhere.
    ForEachTile(cells, [&](std::uint64_t key, const Span& span) {
        const int t = TileOf(key);
        if (t < 0)
            return;
        Tile& tile = m_tiles[static_cast<std::size_t>(t)];
        for (int x = span.x0; x <= span.x1; ++x)
            for (int y = span.y0; y <= span.y1; ++y) {
                // Points at the link that leads to the entry, be it the cell's head or another
                // entry's next, so both are unlinked alike.
                int* link = &tile.heads[static_cast<std::size_t>(CellIn(x, y))];
                while (*link >= 0 && m_entries[static_cast<std::size_t>(*link)].node != node)
                    link = &m_entries[static_cast<std::size_t>(*link)].next;
                if (const int e = *link; e >= 0) {
                    *link = m_entries[static_cast<std::size_t>(e)].next;
                    m_entries[static_cast<std::size_t>(e)].next = m_freeEntry;
                    m_freeEntry = e;
                }
            }
    });
}

void CSceneGrid::Clear()
{
    // The tiles keep their room for the nodes of the next rebuild, which
    // empties each as it files the first node there; only a grid far larger
    // than its last use is let go, and so is every tile when the count of
    // fills comes round to the marks they carry.
    if (m_tiles.size() > 4 * m_nFilled + 1024 || m_nFill + 1 == 0) {
        // With 100 tiles used in the last fill, for example, more than 1424 kept tiles are too
        // many.
        m_tiles.clear();
        m_slots.clear();
        m_nShift = 64;
    }
    ++m_nFill;
    m_nFilled = 0;
    m_entries.clear();
    m_freeEntry = -1;
    m_large.clear();
}

void CSceneGrid::Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const
{
    Query(CellsOf(minX, minY, maxX, maxY), out);
}

void CSceneGrid::Query(const Cells& cells, std::vector<int>& out) const
{
    // Large nodes are in no cell, so they are added here once, before the cells.
    out.insert(out.end(), m_large.begin(), m_large.end());
    if (cells.large) {
        // A rectangle too large for the cells meets every node.
        for (const Slot& slot : m_slots)
            if (slot.tile >= 0 && slot.fill == m_nFill)
                for (int head : m_tiles[static_cast<std::size_t>(slot.tile)].heads)
                    Collect(head, out);
        return;
    }
    ForEachTile(cells, [&](std::uint64_t key, const Span& span) {
        const int t = TileOf(key);
        if (t < 0)
            return;
        const Tile& tile = m_tiles[static_cast<std::size_t>(t)];
        for (int x = span.x0; x <= span.x1; ++x)
            for (int y = span.y0; y <= span.y1; ++y)
                Collect(tile.heads[static_cast<std::size_t>(CellIn(x, y))], out);
    });
}

void CSceneGrid::QueryAndAdd(int node, const Cells& cells, std::vector<int>& out)
{
    if (cells.large) {
        Query(cells, out);
        Add(node, cells);
        return;
    }
    out.insert(out.end(), m_large.begin(), m_large.end());
    ForEachTile(cells, [&](std::uint64_t key, const Span& span) {
        Tile& tile = m_tiles[static_cast<std::size_t>(FindOrAdd(key))];
        for (int x = span.x0; x <= span.x1; ++x)
            for (int y = span.y0; y <= span.y1; ++y) {
                int& head = tile.heads[static_cast<std::size_t>(CellIn(x, y))];
                // Collected before the node is filed here, so a node new to the grid does not meet
                // itself, and one pass over the cells serves both steps.
                Collect(head, out);
                head = NewEntry(node, head);
            }
    });
}
