#pragma once
// One catalogue table of a range, open while it is read: the table named by
// catalogue code and suffix ("JTA_SPLITENGINE") is opened in the
// application's database-engine context from its file in the catalogue
// folder, read through relations (a filter, a sort, then record by record) or
// directly in table order, and closed when the reader goes.
//
// A table that cannot be opened reads as no records: the engine has
// reported why, and its fields read as empty.

#include <functional>
#include <string>
#include <string_view>

class CDesignApp;
namespace qlm {
class CDbfTable;
}

class CRangeTableReader {
public:
    CRangeTableReader(CDesignApp* app, std::wstring_view name);
    ~CRangeTableReader();
    CRangeTableReader(const CRangeTableReader&) = delete;
    CRangeTableReader& operator=(const CRangeTableReader&) = delete;

    // The open table; null when it could not be opened.
    qlm::CDbfTable* Table() const { return m_pTable; }

    // Visits the records that pass the filter (empty: all), sorted by the
    // sort fields (empty: table order). A filter or sort the engine refuses
    // is reported by it and visits nothing.
    void Visit(std::string_view filter, std::string_view sort, const std::function<void()>& visit);
    // Visits every record in table order, without a relation.
    void VisitAll(const std::function<void()>& visit);

private:
    qlm::CDbfTable* m_pTable = nullptr;
};
