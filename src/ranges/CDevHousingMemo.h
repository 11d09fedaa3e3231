#pragma once
// The device-housing row of an element key, remembered per key. A range
// looks the row up by matching every row's wildcard pattern against the key,
// the last matching row winning; while a run is calculated the same few keys
// are asked for again and again, each time with the same answer, since the
// rows of a table set never change once loaded. The memo forgets what it
// holds when it is asked about other tables (or other rows) than before.

#include <cstddef>
#include <string>
#include <unordered_map>

struct CDevHousingRow;
struct CRangeTables;

class CDevHousingMemo {
public:
    // The last row of `tables` whose pattern matches `key`; null when none.
    const CDevHousingRow* Find(const CRangeTables& tables, const std::wstring& key);

private:
    const CRangeTables* m_pTables = nullptr;
    const CDevHousingRow* m_pRows = nullptr;
    std::size_t m_nRows = 0;
    std::unordered_map<std::wstring, const CDevHousingRow*> m_found;
};
