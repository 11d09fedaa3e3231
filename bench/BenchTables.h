#pragma once
// What the table benchmarks share: a scratch folder removed afterwards, and
// a field written as its bytes, blank-padded to the field's length.

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qlm::bench {

inline void PutField(qlm::CDbfTable& table, const char* name, const std::string& value)
{
    qlm::CDbfColumn* c = table.Field(name);
    std::string bytes(static_cast<std::size_t>(c->Length()), ' ');
    bytes.replace(0, std::min(value.size(), bytes.size()), value);
    std::memcpy(c->Ptr(), bytes.data(), bytes.size());
    table.Changed();
}

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder as the program names folders: ending with '/'.
    std::wstring Folder() const { return qlm::FromUtf8(m_path.string() + "/"); }
    std::wstring File(const char* name) const { return qlm::FromUtf8((m_path / name).string()); }

private:
    std::filesystem::path m_path;
};

} // namespace qlm::bench
