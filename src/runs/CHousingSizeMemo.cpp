/*
 * Keeps housing sizes by rating in a short list searched in order, valid for one tables object and
 * one neutral choice. Find tries the last hit first; Keep appends without looking for the rating,
 * so Find comes before it.
 */
#include "runs/CHousingSizeMemo.h"

bool CHousingSizeMemo::IsFor(const std::shared_ptr<const CRangeTables>& tables, bool neutral) const
{
    // Neither owner ordering before the other means the same control block, which the weak pointer
    // keeps distinct even after the tables are gone.
    return !m_entries.empty() && m_bNeutral == neutral && !m_source.owner_before(tables) &&
           !tables.owner_before(m_source);
}

const CHousingSizeMemo::CSize* CHousingSizeMemo::Find(const std::shared_ptr<const CRangeTables>& tables, bool neutral,
                                                       const std::wstring& rating) const
{
    if (!IsFor(tables, neutral))
        return nullptr;
    if (m_nLast < m_entries.size() && m_entries[m_nLast].m_strRating == rating)
        return &m_entries[m_nLast].m_size;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].m_strRating == rating) {
            m_nLast = i;
            return &m_entries[i].m_size;
        }
    return nullptr;
}

void CHousingSizeMemo::Keep(const std::shared_ptr<const CRangeTables>& tables, bool neutral, const std::wstring& rating,
                            CSize size)
{
    if (!IsFor(tables, neutral) || m_entries.size() >= kMaxRatings) {
        m_entries.clear();
        m_source = tables;
        m_bNeutral = neutral;
    }
    // Taken before the append, so it is the new entry's index.
    m_nLast = m_entries.size();
    m_entries.push_back({rating, size});
}
