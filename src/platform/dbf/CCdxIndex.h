#pragma once
// An index of an open table: the tags of one CDX file, or tags built in
// memory for a table without one. A file index whose keys went stale by
// writes is written again when the table is closed.

#include "platform/dbf/CCdxTag.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CDbfTable;

class CCdxIndex {
public:
    // An index without a file (tags built in memory).
    explicit CCdxIndex(CDbfTable& table) : m_table(table) {}

    // Reads a CDX file. Nothing, with a description, when it is damaged.
    static std::unique_ptr<CCdxIndex> Read(CDbfTable& table, const std::wstring& path, std::string* problem);
    // Builds the tags from the table and writes the file.
    static std::unique_ptr<CCdxIndex> Create(CDbfTable& table, const std::wstring& path,
                                             const std::vector<CCdxTagDef>& tags, std::string* problem);

    const std::wstring& Path() const { return m_path; }
    bool InMemory() const { return m_path.empty(); }
    const std::vector<std::unique_ptr<CCdxTag>>& Tags() const { return m_tags; }
    // Tag by name, letter case ignored.
    CCdxTag* Tag(std::string_view name) const;
    CCdxTag* AddTag(CCdxTagImage image);

    bool Dirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }
    // Builds stale tags again and, for a file index, writes the file.
    bool Save(std::string* problem);

private:
    CDbfTable& m_table;
    std::wstring m_path;
    std::vector<std::unique_ptr<CCdxTag>> m_tags;
    bool m_dirty = false;
};

} // namespace qlm
