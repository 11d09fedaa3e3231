#include "document/CSceneGrid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellSize = 1024.0; // view units (millimetres of the drawing)
constexpr std::int64_t kMaxCellsAcross = 48;
constexpr double kMaxCoordinate = 1e12;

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
    for (double v : {minX, minY, maxX, maxY})
        if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate) {
            cells.large = true;
            return cells;
        }
    cells.x0 = static_cast<std::int64_t>(std::floor(minX / kCellSize));
    cells.y0 = static_cast<std::int64_t>(std::floor(minY / kCellSize));
    cells.x1 = static_cast<std::int64_t>(std::floor(maxX / kCellSize));
    cells.y1 = static_cast<std::int64_t>(std::floor(maxY / kCellSize));
    cells.large = cells.x1 - cells.x0 >= kMaxCellsAcross || cells.y1 - cells.y0 >= kMaxCellsAcross;
    return cells;
}

std::uint64_t CSceneGrid::Key(std::int64_t x, std::int64_t y)
{
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
}

CSceneGrid::Cells CSceneGrid::Add(int node, double minX, double minY, double maxX, double maxY)
{
    const Cells cells = CellsOf(minX, minY, maxX, maxY);
    if (cells.large) {
        m_large.push_back(node);
        return cells;
    }
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y)
            m_cells[Key(x, y)].push_back(node);
    return cells;
}

void CSceneGrid::Remove(int node, const Cells& cells)
{
    if (cells.large) {
        Erase(m_large, node);
        return;
    }
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y) {
            const auto it = m_cells.find(Key(x, y));
            if (it == m_cells.end())
                continue;
            Erase(it->second, node);
            if (it->second.empty())
                m_cells.erase(it);
        }
}

void CSceneGrid::Clear()
{
    // The cells keep their room for the nodes of the next rebuild; only a
    // grid far larger than its last use is let go.
    std::size_t used = 0;
    for (auto& [key, nodes] : m_cells) {
        used += nodes.empty() ? 0 : 1;
        nodes.clear();
    }
    if (m_cells.size() > 4 * used + 1024)
        m_cells.clear();
    m_large.clear();
}

void CSceneGrid::Query(double minX, double minY, double maxX, double maxY, std::vector<int>& out) const
{
    out.insert(out.end(), m_large.begin(), m_large.end());
    const Cells cells = CellsOf(minX, minY, maxX, maxY);
    if (cells.large) {
        // A rectangle too large for the cells meets every node.
        for (const auto& [key, nodes] : m_cells)
            out.insert(out.end(), nodes.begin(), nodes.end());
        return;
    }
    for (std::int64_t x = cells.x0; x <= cells.x1; ++x)
        for (std::int64_t y = cells.y0; y <= cells.y1; ++y) {
            const auto it = m_cells.find(Key(x, y));
            if (it != m_cells.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
        }
}
