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
    cells.large = cells.x1 - cells.x0 >= kMaxCellsAcross || cells.y1 - cells.y0 >= kMaxCellsAcross;
    return cells;
}

std::uint64_t CSceneGrid::Key(std::int64_t x, std::int64_t y)
{
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
}

std::size_t CSceneGrid::Home(std::uint64_t key) const
{
    return qlm::spread::Home(key, m_nShift);
}

int CSceneGrid::ListOf(std::uint64_t key) const
{
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.list < 0)
            return -1;
        if (slot.key == key)
            return slot.fill == m_nFill ? slot.list : -1;
    }
}

std::vector<int>& CSceneGrid::FindOrAdd(std::uint64_t key)
{
    // The table grows only for a cell met for the first time, before it
    // takes the cell: a cell met before is found without counting.
    const auto probe = [&] {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = Home(key);
        while (m_slots[at].list >= 0 && m_slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    };
    std::size_t i = m_slots.empty() ? 0 : probe();
    if (m_slots.empty() || m_slots[i].list < 0) {
        if (2 * (m_lists.size() + 1) > m_slots.size()) {
            Grow();
            i = probe();
        }
        Slot& slot = m_slots[i];
        slot.key = key;
        slot.list = static_cast<int>(m_lists.size());
        m_lists.emplace_back();
    } else if (m_slots[i].fill == m_nFill) {
        return m_lists[static_cast<std::size_t>(m_slots[i].list)];
    }
    // A cell new to this fill: the nodes of an earlier one go.
    Slot& slot = m_slots[i];
    slot.fill = m_nFill;
    ++m_nFilled;
    std::vector<int>& nodes = m_lists[static_cast<std::size_t>(slot.list)];
    nodes.clear();
    return nodes;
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
        if (slot.list < 0)
            continue;
        std::size_t i = Home(slot.key);
        while (m_slots[i].list >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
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
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y)
            FindOrAdd(Key(x, y)).push_back(node);
}

void CSceneGrid::Remove(int node, const Cells& cells)
{
    if (cells.large) {
        Erase(m_large, node);
        return;
    }
    // An emptied cell keeps its list for the nodes that come next.
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y)
            if (const int list = ListOf(Key(x, y)); list >= 0)
                Erase(m_lists[static_cast<std::size_t>(list)], node);
}

void CSceneGrid::Clear()
{
    // The cells keep their room for the nodes of the next rebuild, which
    // empties each as it files the first node there; only a grid far larger
    // than its last use is let go, and so is every cell when the count of
    // fills comes round to the marks they carry.
    if (m_lists.size() > 4 * m_nFilled + 1024 || m_nFill + 1 == 0) {
        m_lists.clear();
        m_slots.clear();
        m_nShift = 64;
    }
    ++m_nFill;
    m_nFilled = 0;
    m_large.clear();
}

void CSceneGrid::Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const
{
    Query(CellsOf(minX, minY, maxX, maxY), out);
}

void CSceneGrid::Query(const Cells& cells, std::vector<int>& out) const
{
    out.insert(out.end(), m_large.begin(), m_large.end());
    if (cells.large) {
        // A rectangle too large for the cells meets every node.
        for (const Slot& slot : m_slots)
            if (slot.list >= 0 && slot.fill == m_nFill) {
                const std::vector<int>& nodes = m_lists[static_cast<std::size_t>(slot.list)];
                out.insert(out.end(), nodes.begin(), nodes.end());
            }
        return;
    }
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y)
            if (const int list = ListOf(Key(x, y)); list >= 0) {
                const std::vector<int>& nodes = m_lists[static_cast<std::size_t>(list)];
                out.insert(out.end(), nodes.begin(), nodes.end());
            }
}

void CSceneGrid::QueryAndAdd(int node, const Cells& cells, std::vector<int>& out)
{
    if (cells.large) {
        Query(cells, out);
        Add(node, cells);
        return;
    }
    out.insert(out.end(), m_large.begin(), m_large.end());
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y) {
            std::vector<int>& nodes = FindOrAdd(Key(x, y));
            out.insert(out.end(), nodes.begin(), nodes.end());
            nodes.push_back(node);
        }
}
