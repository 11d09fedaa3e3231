#pragma once
// A walk over the records of one table that satisfy a filter expression,
// in record order or sorted by a list of fields ("ID", "ID,SUBID"). Each
// step positions the table on the record; freeing the relation leaves the
// table open where it stands.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CDbfExpression;
class CDbfTable;

class CDbfRelation {
public:
    explicit CDbfRelation(CDbfTable& table);
    ~CDbfRelation();
    CDbfRelation(const CDbfRelation&) = delete;
    CDbfRelation& operator=(const CDbfRelation&) = delete;

    CDbfTable& Table() const { return m_table; }

    // The filter; empty selects every record. A text that is not a
    // condition over the table's fields is reported (kErrExpression) and
    // returned, and the walk then gives nothing.
    int SetQuery(std::string_view expression);
    // Sort fields separated by commas (ties keep record order); empty for
    // record order. Reported and returned like SetQuery.
    int SetSort(std::string_view expression);

    // First matching record: 0, kEof when there is none, or an error.
    int Top();
    // Next (or previous) matching record: 0, kEof past the last, kBof
    // before the first.
    int Skip(long count = 1);

private:
    int Fail(int code, std::string_view detail);

    CDbfTable& m_table;
    std::unique_ptr<CDbfExpression> m_query;
    std::vector<std::unique_ptr<CDbfExpression>> m_sort;
    int m_error = 0;
    std::vector<long> m_matches;
    std::size_t m_position = 0;
    bool m_started = false;
};

} // namespace qlm
