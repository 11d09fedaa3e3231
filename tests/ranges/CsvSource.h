/*
 * Reads a whole comma-separated table into memory when constructed and answers from that copy
 * afterwards. The first line that is neither empty nor a # line gives the column names, and the
 * later ones become rows of text cells. Callers take a row from Rows or Count and hand it back to
 * Cell with a column name, so they need no column positions. A source that cannot be opened simply
 * has no columns and no rows.
 */
#pragma once
// Counting rows of the sample catalogue's text sources (data/DBF/*.csv), so
// that the range tests compare what a range loads with what the catalogue
// holds.

#include "support/TestFolders.h"

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qlm::test {

// One source: its column names (from the NAME:TYPE:LEN header) and rows.
class CCsvSource {
public:
    explicit CCsvSource(const std::string& table)
    {
        std::ifstream in(qlm::test::TestSourceDir() + "/../data/DBF/" + table + ".csv");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> cells = SplitCells(line);
            if (m_columns.empty()) {
                // A heading such as CODE:C:10 is stored as CODE; one without a colon is kept
                // whole, because find then gives npos.
                for (std::size_t i = 0; i < cells.size(); ++i)
                    m_columns[cells[i].substr(0, cells[i].find(':'))] = i;
                continue;
            }
            m_rows.push_back(std::move(cells));
        }
    }

    bool HasColumn(const std::string& name) const { return m_columns.count(name) != 0; }
    std::string Cell(const std::vector<std::string>& row, const std::string& name) const
    {
        const auto it = m_columns.find(name);
        // An unknown column and a row too short to reach it both read as empty text, so HasColumn
        // is the way to tell a missing column.
        return it == m_columns.end() || it->second >= row.size() ? std::string() : row[it->second];
    }
    const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

    // The rows for which `keep` holds.
    std::size_t Count(const std::function<bool(const std::vector<std::string>&)>& keep) const
    {
        std::size_t n = 0;
        for (const auto& row : m_rows)
            n += keep(row) ? 1 : 0;
        return n;
    }

private:
    static std::vector<std::string> SplitCells(const std::string& line)
    {
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            // Must come before the plain quote test: inside quotes a doubled quote is one literal
            // quote, so "a""b",c gives a"b and c.
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                cells.emplace_back();
            } else if (c != '\r') {
                cells.back() += c;
            }
        }
        return cells;
    }

    std::map<std::string, std::size_t> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace qlm::test
