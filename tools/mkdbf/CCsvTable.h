#pragma once
// A table source: a CSV file (UTF-8, comma-separated, double quotes around
// cells that hold commas, quotes or line breaks, "" for a quote) whose
// header cells are NAME:TYPE:LEN:DEC, preceded by directive lines:
//
//   #index TAG_NAME EXPRESSION [unique] [descending]
//   # any other text after '#' is a comment
//
// Empty lines are skipped.

#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfFieldDef.h"

#include <string>
#include <string_view>
#include <vector>

class CCsvTable {
public:
    // Returns false with a description (and line number) in *problem.
    bool Parse(std::string_view text, std::string* problem);

    const std::vector<qlm::CDbfFieldDef>& Fields() const { return m_fields; }
    const std::vector<qlm::CCdxTagDef>& Tags() const { return m_tags; }
    const std::vector<std::vector<std::string>>& Rows() const { return m_rows; }

private:
    bool ParseDirective(std::string_view line, std::string* problem);
    bool ParseHeader(const std::vector<std::string>& cells, std::string* problem);

    std::vector<qlm::CDbfFieldDef> m_fields;
    std::vector<qlm::CCdxTagDef> m_tags;
    std::vector<std::vector<std::string>> m_rows;
};
