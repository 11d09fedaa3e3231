/*
 * Collects the numbers of the records that pass a filter, sorts them if asked, and moves the table
 * along that list. SetQuery and SetSort compile the expressions and mark the walk as not started;
 * Top then scans the whole table and builds the list, and Skip only moves an index within it. The
 * list is a snapshot, so later changes to records show up only after another Top. A failure stored
 * in m_error blocks Top and Skip until SetQuery clears it.
 */
#include "platform/dbf/CDbfRelation.h"

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfExpression.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"

#include <algorithm>
#include <numeric>

namespace qlm {

using namespace dbf;

// Keeps a reference, so the table has to outlive the relation.
CDbfRelation::CDbfRelation(CDbfTable& table) : m_table(table) {}

// Defined here because destroying the unique_ptr members needs the full CDbfExpression, which the
// header only declares.
CDbfRelation::~CDbfRelation() = default;

int CDbfRelation::Fail(int code, std::string_view detail)
{
    // Remembered so that later calls to Top and Skip stop at once; the caller gets whatever Report
    // returns.
    m_error = code;
    return m_table.Context().Report(code, 0, ToUtf8(m_table.Path()) + ": " + std::string(detail));
}

int CDbfRelation::SetQuery(std::string_view expression)
{
    m_started = false;
    m_query.reset();
    m_error = 0;
    std::string_view e = expression;
    // Leading blanks are dropped, so a text of blanks alone means no filter, just like an empty
    // one.
    while (!e.empty() && e.front() == ' ')
        e.remove_prefix(1);
    if (e.empty())
        return kSuccess;
    std::string problem;
    m_query = CDbfExpression::Compile(m_table, e, &problem);
    if (!m_query)
        return Fail(kErrExpression, problem);
    if (m_query->ResultKind() != CDbfExpression::Kind::Logical) {
        m_query.reset();
        return Fail(kErrExpression, "the filter is not a condition: " + std::string(e));
    }
    return kSuccess;
}

int CDbfRelation::SetSort(std::string_view expression)
{
    m_started = false;
    m_sort.clear();
    std::size_t start = 0;
    // The <= lets an empty text, or the end after a last comma, pass through once as an empty
    // part. "ID," is therefore accepted, while "ID,,SUBID" and ",ID" are refused below.
    while (start <= expression.size()) {
        std::size_t end = expression.find(',', start);
        if (end == std::string_view::npos)
            end = expression.size();
        std::string_view part = expression.substr(start, end - start);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty()) {
            std::string problem;
            auto key = CDbfExpression::Compile(m_table, part, &problem);
            if (!key || key->ResultKind() == CDbfExpression::Kind::Logical) {
                // Keys already compiled are dropped too, so a bad list never leaves a partial
                // sort.
                m_sort.clear();
                return Fail(kErrExpression, key ? "cannot sort by a condition: " + std::string(part) : problem);
            }
            m_sort.push_back(std::move(key));
        } else if (end < expression.size()) {
            m_sort.clear();
            return Fail(kErrExpression, "empty sort field in \"" + std::string(expression) + "\"");
        }
        start = end + 1;
    }
    return kSuccess;
}

int CDbfRelation::Top()
{
    if (m_error < 0)
        return m_error;
    // Done before the list is cleared, so a failed flush leaves the earlier matches and position
    // as they were.
    if (const int rc = m_table.Flush(); rc < 0)
        return rc;
    m_matches.clear();
    const long count = m_table.RecCount();
    // Both lists get one entry per match and sort key, with a filler in the one that does not
    // apply, so a single index serves both.
    std::vector<std::string> texts;     // sort keys of text fields, per match and sort field
    std::vector<double> numbers;        // sort keys of numeric fields
    std::string scratch;
    for (long r = 1; r <= count; ++r) {
        const char* record = m_table.ReadRecord(r);
        if (!record)
            return Fail(kErrRead, "record " + std::to_string(r) + " cannot be read");
        // The deletion flag is not tested here; a filter can do that with DELETED().
        if (m_query && !m_query->Test(record))
            continue;
        m_matches.push_back(r);
        for (const auto& key : m_sort) {
            if (key->ResultKind() == CDbfExpression::Kind::Text) {
                // Stores a copy, because the view may point into scratch, which the next text key
                // reuses.
                texts.emplace_back(key->Text(record, scratch));
                numbers.push_back(0);
            } else {
                texts.emplace_back();
                numbers.push_back(key->Number(record));
            }
        }
    }
    if (!m_sort.empty()) {
        const std::size_t width = m_sort.size();
        std::vector<std::size_t> order(m_matches.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Sorts indexes rather than record numbers, because the keys are found by match index:
        // with 2 keys, key 1 of match 3 is at 3 * 2 + 1 = 7. The first differing key decides,
        // texts comparing byte by byte, and the stable sort keeps ties in record order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t k = 0; k < width; ++k) {
                const std::size_t ia = a * width + k, ib = b * width + k;
                if (m_sort[k]->ResultKind() == CDbfExpression::Kind::Text) {
                    if (const int c = texts[ia].compare(texts[ib]); c != 0)
                        return c < 0;
                } else if (numbers[ia] != numbers[ib]) {
                    return numbers[ia] < numbers[ib];
                }
            }
            return false;
        });
        std::vector<long> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order)
            sorted.push_back(m_matches[i]);
        m_matches = std::move(sorted);
    }
    m_started = true;
    m_position = 0;
    if (m_matches.empty()) {
        m_table.GoEof();
        return kEof;
    }
    return m_table.Go(m_matches.front());
}

int CDbfRelation::Skip(long count)
{
    if (m_error < 0)
        return m_error;
    // Before the first Top the count is ignored and the walk starts at the first match.
    if (!m_started)
        return Top();
    // Signed arithmetic, so a step back past the start gives a negative target instead of
    // wrapping.
    const long long target = static_cast<long long>(m_position) + count;
    if (target >= static_cast<long long>(m_matches.size())) {
        // The position rests one past the last match, so Skip(-1) returns to the last: with 3
        // matches, 3 - 1 = 2.
        m_position = m_matches.size();
        m_table.GoEof();
        return kEof;
    }
    if (target < 0) {
        // The walk stays on the first match, so a following Skip(1) goes to the second.
        m_position = 0;
        if (!m_matches.empty())
            m_table.Go(m_matches.front());
        return kBof;
    }
    m_position = static_cast<std::size_t>(target);
    return m_table.Go(m_matches[m_position]);
}

} // namespace qlm
