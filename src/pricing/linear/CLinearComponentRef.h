#pragma once
// Turns a component name of the catalogue formulas into the catalogue
// reference that fits a line: the first LIN_REF record of that exact name
// for the line's range (or its range letter) whose ratings ("CAL") and
// conductor patterns ("POL") admit the line, with the "?" positions of its
// reference template filled from the line (variant letter, conductor digit,
// rating code). Ratings and patterns are matched as substrings, as the
// catalogue writes several in one field.

#include <optional>
#include <string>

class CLinearLine;
class CLinearTables;

class CLinearComponentRef {
public:
    CLinearComponentRef(const CLinearLine& line, CLinearTables& tables) : m_line(line), m_tables(tables) {}

    // The reference of a component name (trimmed); none when no record
    // admits the line or the template cannot be filled for it.
    std::optional<std::wstring> Find(const std::wstring& name) const;

    // The conductor pattern a record's "POL" must contain; empty when the
    // line's code has none for its range.
    static std::wstring ConductorPattern(int range, int conductors);
    // Fills a template for a line; lastBuilt is the text the record test
    // built last. None when the template asks for a rating code that the
    // line's range and rating do not have.
    static std::optional<std::wstring> FillTemplate(const CLinearLine& line, std::wstring ref,
                                                    const std::wstring& lastBuilt);

private:
    const CLinearLine& m_line;
    CLinearTables& m_tables;
};
