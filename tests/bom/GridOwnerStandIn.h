#pragma once
// A bill-of-materials view as a grid sees it, for grids tested on their
// own: it records what the grids ask and owns none of them.

#include "bom/CBOMGrid.h"
#include "bom/CBomGridOwner.h"

#include <utility>
#include <vector>

namespace qlm::test {

struct CGridOwnerStandIn : CBomGridOwner {
    CBOMGrid* GetProjectGrid() override { return &m_project; }
    void UpdateTotals(bool details, bool skip) override { m_asked.emplace_back(details, skip); }
    void SyncColumns(CBOMGrid& /*from*/) override { ++m_nSyncs; }
    void ForgetGrid(CBOMGrid* /*grid*/) override {}

    CBOMGrid m_project;
    std::vector<std::pair<bool, bool>> m_asked;
    int m_nSyncs = 0;
};

} // namespace qlm::test
