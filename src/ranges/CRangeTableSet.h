#pragma once
// One table set of a busway range: the catalogue tables that every live run
// of the set shares. The first run of the set loads them, each run holds
// them for its life, and the last run to go frees them, so that the next
// run of the set reads them again. A run keeps the tables of the set it was
// counted into, whatever its catalogue code becomes later.
//
// The sets are file-scope objects of the range classes, used on the
// user-interface thread only.

#include "runs/CRangeTables.h"

#include <functional>
#include <memory>

class CRangeTableSet {
public:
    using Loader = std::function<void(CRangeTables&)>;

    // The tables of the live runs of the set, or, when there is none, new
    // tables that `load` fills.
    std::shared_ptr<const CRangeTables> Acquire(const Loader& load);

    // The number of live runs holding the tables; 0 when they are freed.
    long LiveRuns() const { return m_tables.use_count(); }
    // How many times the set has been loaded since the program started.
    int LoadCount() const { return m_nLoads; }

private:
    std::weak_ptr<const CRangeTables> m_tables;
    int m_nLoads = 0;
};
