#pragma once
// Small tables for tests: fields as "NAME:TYPE:LEN[:DEC]" texts and rows of
// cell texts (texts left-aligned, numbers right-aligned, stored as given;
// 'I' cells as 4-byte integers). Errors of the engine are collected.

#include "platform/dbf/CCdxTagDef.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {
class CDbfContext;
class CDbfTable;
struct CDbfFieldDef;
} // namespace qlm

namespace qlm::test {

// Field bytes without the blanks that pad them.
inline std::string TrimmedBytes(std::string_view bytes)
{
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.remove_suffix(1);
    return std::string(bytes);
}

std::vector<CDbfFieldDef> ParseFields(const std::vector<std::string>& specs);

// Creates the table, appends the rows and closes it. Returns false when
// the engine refused anything.
bool WriteTable(const std::wstring& path, const std::vector<std::string>& fields,
                const std::vector<std::vector<std::string>>& rows, const std::vector<CCdxTagDef>& tags = {});

// A context that records every error report instead of showing it.
class RecordingContext {
public:
    RecordingContext();
    ~RecordingContext();
    CDbfContext& Context() { return *m_context; }
    const std::vector<int>& Codes() const { return *m_codes; }
    void ClearCodes() { m_codes->clear(); }

private:
    std::unique_ptr<CDbfContext> m_context;
    std::shared_ptr<std::vector<int>> m_codes;
};

} // namespace qlm::test
