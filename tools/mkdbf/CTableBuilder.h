#pragma once
// Writes a CSV table source as a dBASE table (and its CDX index when the
// source declares tags). Texts are stored through the OEM page, the page
// the program reads table texts through.

#include <string>

class CCsvTable;

class CTableBuilder {
public:
    // Returns false with a description in *problem.
    static bool Build(const CCsvTable& source, const std::wstring& tablePath, std::string* problem);

    // A cell as the field's bytes: texts padded, numbers right-aligned with
    // the field's decimals, logicals T/F, dates YYYYMMDD, integers as 4 bytes.
    static bool FieldBytes(char type, int length, int decimals, const std::string& cell, std::string& bytes,
                           std::string* problem);
};
