/*
 * Shares one table set through a weak pointer, recording it only once `load` has returned.
 */
#include "ranges/CRangeTableSet.h"

std::shared_ptr<const CRangeTables> CRangeTableSet::Acquire(const Loader& load)
{
    if (auto tables = m_tables.lock())
        return tables;
    auto tables = std::make_shared<CRangeTables>();
    load(*tables);
    ++m_nLoads;
    m_tables = tables;
    return tables;
}
