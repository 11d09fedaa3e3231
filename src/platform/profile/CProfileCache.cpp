/*
 * Keeps parsed profile files in a per-thread list ordered by last use and checks an entry against
 * the disk before handing it out. A look-up stats the path first, lets the kept entry judge
 * whether it still matches, and otherwise reads and parses anew; a write replaces the entry with
 * the document just saved. The section and key tables are filled lazily and hold line indexes into
 * the entry's document, which therefore must not change once they exist.
 */
#include "platform/profile/CProfileCache.h"

#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace qlm {

namespace {

// A file whose modification time lies closer than this to the moment it
// was read may have changed again without its time showing it.
constexpr long long kTimeResolution = 1'000'000'000;

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

long long Now()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Nanoseconds(t);
}

// The files kept, the one used last at the end.
std::vector<std::shared_ptr<CProfileCache::Entry>>& Kept()
{
    thread_local std::vector<std::shared_ptr<CProfileCache::Entry>> kept;
    return kept;
}

} // namespace

std::optional<CProfileCache::Entry::Stamp> CProfileCache::Entry::StampOf(const std::wstring& path, int* error)
{
    struct stat info {};
    if (::stat(ToFsPath(path).c_str(), &info) != 0) {
        *error = errno;
        return std::nullopt;
    }
    Stamp stamp;
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    stamp.size = static_cast<long long>(info.st_size);
    stamp.modified = Nanoseconds(info.st_mtim);
    stamp.changed = Nanoseconds(info.st_ctim);
    return stamp;
}

bool CProfileCache::Entry::Holds(const Stamp& stamp)
{
    if (!(stamp == m_stamp))
        return false;
    // Read at 10.0 s with the last change at 8.5 s, the gap of 1.5 s lets the times alone decide;
    // with a change at 9.4 s the bytes are compared.
    if (m_readAt - std::max(stamp.modified, stamp.changed) > kTimeResolution)
        return true;
    // Taken before the read, so a change made during it still counts as recent. Storing it after a
    // match lets the byte comparisons end once the file has aged enough.
    const long long now = Now();
    const std::optional<std::string> bytes = ReadFileBytes(m_path);
    if (!bytes || *bytes != m_bytes)
        return false;
    m_readAt = now;
    return true;
}

std::optional<CProfileFile::SectionRange> CProfileCache::Entry::Section(std::wstring_view name)
{
    if (!m_sectionsBuilt) {
        m_sectionsBuilt = true;
        const auto& lines = m_doc.lines;
        std::wstring folded;
        CProfileFile::SectionRange* open = nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::wstring header;
            if (!CProfileFile::ParseSectionHeader(lines[i].text, header))
                continue;
            if (open)
                open->end = i;
            open = nullptr;
            auto [at, added] = m_sections.try_emplace(ToLower(header), CProfileFile::SectionRange{i, lines.size()});
            if (added)
                open = &at->second;
        }
    }
    const auto found = m_sections.find(ToLower(name));
    if (found == m_sections.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::size_t> CProfileCache::Entry::Key(const CProfileFile::SectionRange& range, std::wstring_view key)
{
    // The table is cached under the header line alone, so the range must come from this entry's
    // own Section.
    auto [keys, first] = m_keys.try_emplace(range.header);
    if (first) {
        for (std::size_t i = range.header + 1; i < range.end; ++i) {
            std::wstring name, value;
            if (CProfileFile::ParseKeyLine(m_doc.lines[i].text, name, value))
                keys->second.try_emplace(ToLower(name), i);
        }
    }
    const auto found = keys->second.find(ToLower(key));
    if (found == keys->second.end())
        return std::nullopt;
    return found->second;
}

std::shared_ptr<CProfileCache::Entry> CProfileCache::Get(const std::wstring& path)
{
    auto& kept = Kept();
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e->m_path == path; });
    std::shared_ptr<Entry> entry;
    if (it != kept.end()) {
        // Taken out here and put back at the end when it still holds, which keeps the list in
        // order of use; a stale entry simply stays out.
        entry = *it;
        kept.erase(it);
    }
    int error = 0;
    const std::optional<Entry::Stamp> stamp = Entry::StampOf(path, &error);
    if (entry && stamp && entry->Holds(*stamp)) {
        kept.push_back(entry);
        return entry;
    }
    // The stamp comes before the bytes: a change in between shows at the
    // next look-up.
    entry = std::make_shared<Entry>();
    entry->m_path = path;
    const long long now = Now();
    std::optional<std::string> bytes;
    if (stamp)
        bytes = ReadFileBytes(path, &error);
    if (!bytes) {
        // A missing file leaves the document neither existing nor unreadable, so a write may
        // create it; with other errors Save refuses to write.
        entry->m_doc.unreadable = error != ENOENT;
        return entry;
    }
    entry->m_stamp = *stamp;
    entry->m_readAt = now;
    entry->m_doc = CProfileFile::Parse(*bytes);
    entry->m_bytes = std::move(*bytes);
    kept.push_back(entry);
    if (kept.size() > kMaxFiles)
        kept.erase(kept.begin());
    return entry;
}

void CProfileCache::Written(const std::wstring& path, const CProfileFile::Document& doc, std::string bytes)
{
    Forget(path);
    int error = 0;
    // Read before the stat, so a change that follows the write closely leads to a byte comparison
    // at the next look-up.
    const long long now = Now();
    const std::optional<Entry::Stamp> stamp = Entry::StampOf(path, &error);
    if (!stamp)
        return;
    auto entry = std::make_shared<Entry>();
    entry->m_path = path;
    entry->m_stamp = *stamp;
    entry->m_readAt = now;
    entry->m_doc = doc;
    entry->m_doc.exists = true;
    entry->m_bytes = std::move(bytes);
    auto& kept = Kept();
    kept.push_back(std::move(entry));
    if (kept.size() > kMaxFiles)
        kept.erase(kept.begin());
}

void CProfileCache::Forget(const std::wstring& path)
{
    auto& kept = Kept();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const auto& e) { return e->m_path == path; }), kept.end());
}

} // namespace qlm
