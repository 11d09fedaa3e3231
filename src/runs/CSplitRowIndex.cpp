/*
 * Build finds the reference position that is cheapest to sort by and files each row number under
 * the plain character its pattern has there, or in every list when it has none. Find looks among
 * the remembered answers first; otherwise Search runs MatchWildcard over the one list Candidates
 * picks and Find stores the outcome. Find is const yet writes that store, so concurrent calls on
 * one index need locking outside it.
 */
#include "runs/CSplitRowIndex.h"

#include "services/TextUtilities.h"

#include <limits>

namespace {

// A pattern character that only the same character of a reference matches.
bool IsPlain(wchar_t c) { return c != L'#' && c != L'?' && c != L'*'; }

bool IsPlainAt(const std::wstring& pattern, std::size_t position)
{
    return position < pattern.size() && IsPlain(pattern[position]);
}

// The work of the look-ups at a position when every row is sought as often:
// a row sought scans the list it falls into.
double Cost(const std::vector<CSplitRow>& rows, std::size_t position)
{
    std::unordered_map<wchar_t, double> counts;
    double open = 0;
    for (const CSplitRow& row : rows) {
        if (IsPlainAt(row.m_strPartRef, position))
            counts[row.m_strPartRef[position]] += 1;
        else
            open += 1;
    }
    // A plain row scans its own list and the open rows in it. With two "A" rows, one "B" row and
    // one open row the cost is 1 + 2 * 3 + 1 * 2 = 9.
    double cost = open * open;
    for (const auto& [c, n] : counts)
        cost += n * (n + open);
    return cost;
}

} // namespace

void CSplitRowIndex::Build(const std::shared_ptr<const void>& source, std::vector<CSplitRow> rows)
{
    m_rows = std::move(rows);
    m_source = source;
    m_built = true;
    // Kept answers are positions in the old rows, so they must not outlive them.
    m_answers.clear();
    m_lists.clear();
    m_open.clear();

    std::size_t longest = 0;
    for (const CSplitRow& row : m_rows)
        longest = std::max(longest, row.m_strPartRef.size());
    m_position = 0;
    double best = std::numeric_limits<double>::max();
    for (std::size_t position = 0; position < longest; ++position) {
        const double cost = Cost(m_rows, position);
        // On a tie the leftmost position stays.
        if (cost < best) {
            best = cost;
            m_position = position;
        }
    }

    // Every list must exist before the rows are filed: an open row standing before the first "A"
    // row would otherwise miss the "A" list, and a later row could win.
    for (const CSplitRow& row : m_rows)
        if (IsPlainAt(row.m_strPartRef, m_position))
            m_lists.try_emplace(row.m_strPartRef[m_position]);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const std::wstring& pattern = m_rows[i].m_strPartRef;
        const auto number = static_cast<std::uint32_t>(i);
        if (IsPlainAt(pattern, m_position)) {
            m_lists[pattern[m_position]].push_back(number);
            continue;
        }
        m_open.push_back(number);
        for (auto& [c, list] : m_lists)
            list.push_back(number);
    }
}

bool CSplitRowIndex::IsBuiltFrom(const std::shared_ptr<const void>& source) const
{
    // Ownership is compared, not addresses, and this works after the source has gone. m_built
    // tells an index built from null from one never built.
    return m_built && !m_source.owner_before(source) && !source.owner_before(m_source);
}

const std::vector<std::uint32_t>& CSplitRowIndex::Candidates(std::wstring_view reference) const
{
    // A reference that is too short, or whose character no row names, can match open rows only.
    if (m_position < reference.size())
        if (const auto list = m_lists.find(reference[m_position]); list != m_lists.end())
            return list->second;
    return m_open;
}

const CSplitRow* CSplitRowIndex::Find(std::wstring_view reference) const
{
    for (const CAnswer& answer : m_answers)
        if (answer.m_strReference == reference)
            return answer.m_nRow < 0 ? nullptr : &m_rows[static_cast<std::size_t>(answer.m_nRow)];
    const CSplitRow* row = Search(reference);
    if (m_answers.size() >= kMaxAnswers)
        m_answers.clear();
    // Misses are kept too, as -1, so a reference without a row is not searched again.
    m_answers.push_back({std::wstring(reference), row ? static_cast<int>(row - m_rows.data()) : -1});
    return row;
}

const CSplitRow* CSplitRowIndex::Search(std::wstring_view reference) const
{
    for (const std::uint32_t i : Candidates(reference))
        if (MatchWildcard(m_rows[i].m_strPartRef, reference))
            return &m_rows[i];
    return nullptr;
}
