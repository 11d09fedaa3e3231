#pragma once
// The profile files parsed on this thread, each kept while the file on disk
// is still the one parsed, so that a look-up neither reads nor parses the
// file again. A file counts as unchanged while its device, inode, size,
// modification and change times are those it had when read; a file changed
// within a second of being read may not show it in its times, and is
// compared byte for byte until it is older. Sections and keys are found
// through tables built on first use.
//
// A handful of files is kept; the one used longest ago goes first.

#include "platform/profile/CProfileFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {

class CProfileCache {
public:
    static constexpr std::size_t kMaxFiles = 16;

    class Entry {
    public:
        const CProfileFile::Document& Doc() const { return m_doc; }
        // The first section of a name, letter case ignored.
        std::optional<CProfileFile::SectionRange> Section(std::wstring_view name);
        // The first key line of a name within a section found by Section.
        std::optional<std::size_t> Key(const CProfileFile::SectionRange& range, std::wstring_view key);

    private:
        friend class CProfileCache;
        struct Stamp {
            unsigned long long device = 0, inode = 0;
            long long size = 0, modified = 0, changed = 0; // times in nanoseconds
            bool operator==(const Stamp&) const = default;
        };
        static std::optional<Stamp> StampOf(const std::wstring& path, int* error);
        // Whether the file with this stamp is the one parsed.
        bool Holds(const Stamp& stamp);

        std::wstring m_path;
        Stamp m_stamp;
        long long m_readAt = 0; // when it was read, in nanoseconds
        std::string m_bytes;
        CProfileFile::Document m_doc;
        bool m_sectionsBuilt = false;
        std::unordered_map<std::wstring, CProfileFile::SectionRange> m_sections; // by folded name
        std::unordered_map<std::size_t, std::unordered_map<std::wstring, std::size_t>> m_keys; // by header line
    };

    // The file as parsed, read again only when it changed on disk. A file
    // that is missing or cannot be read gives a document saying so, not kept.
    static std::shared_ptr<Entry> Get(const std::wstring& path);
    // The file was just written with these bytes, parsed as `doc`.
    static void Written(const std::wstring& path, const CProfileFile::Document& doc, std::string bytes);
    // Forgets a file (after a write that may have failed half-way).
    static void Forget(const std::wstring& path);
};

} // namespace qlm
