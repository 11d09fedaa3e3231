#include "pricing/shared/CArticleImportStaging.h"

#include "platform/base/PathUtil.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <optional>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagedTable = "ARTICLE.DBU";
constexpr const char* kStagedIndex = "ARTICLE.CDX";
// The old index, linked here while it is replaced, to be put back on undo.
constexpr const char* kKeptIndex = "KEPT.CDX";
// The mark of a replacement under way: the names of the table and the
// index replaced, and whether an old index was kept.
constexpr const char* kReplaceMark = "REPLACE";
// The mark of a replacement being undone.
constexpr const char* kUndoMark = "UNDO";

bool Sync(const fs::path& path, bool folder)
{
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes a small file whole or not at all, flushed to disk with its folder.
bool WriteDurably(const fs::path& path, const std::string& text)
{
    fs::path part = path;
    part += ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    std::error_code ec;
    if (written)
        fs::rename(part, path, ec);
    return written && !ec && Sync(path.parent_path(), true);
}

// A file name of the article folder as the mark holds it: one plain name.
bool PlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

struct Mark {
    fs::path table;
    fs::path index;
    bool keptIndex = false;
};

std::optional<Mark> ReadMark(const fs::path& dir)
{
    std::ifstream in(dir / kReplaceMark, std::ios::binary);
    std::string table, index, kept;
    if (!in || !std::getline(in, table) || !std::getline(in, index) || !std::getline(in, kept))
        return std::nullopt;
    if (!PlainName(table) || !PlainName(index) || (kept != "kept" && kept != "none"))
        return std::nullopt;
    return Mark{dir.parent_path() / table, dir.parent_path() / index, kept == "kept"};
}

// Puts the old index back (or removes the new one when there was none);
// done again from the start when interrupted.
bool Undo(const fs::path& dir, const Mark& mark)
{
    std::error_code ec;
    if (!fs::exists(dir / kUndoMark, ec) && !WriteDurably(dir / kUndoMark, {}))
        return false;
    if (mark.keptIndex) {
        if (fs::exists(dir / kKeptIndex, ec))
            fs::rename(dir / kKeptIndex, mark.index, ec);
    } else {
        fs::remove(mark.index, ec);
    }
    Sync(dir.parent_path(), true);
    return !ec;
}

// Renames the staged files still in the staging folder into place; undoes
// the replacement when the table cannot take its place.
void Finish(const fs::path& dir, const Mark& mark)
{
    std::error_code ec;
    if (fs::exists(dir / kUndoMark, ec)) {
        Undo(dir, mark);
        return;
    }
    if (fs::exists(dir / kStagedIndex, ec))
        fs::rename(dir / kStagedIndex, mark.index, ec);
    if (!ec && fs::exists(dir / kStagedTable, ec))
        fs::rename(dir / kStagedTable, mark.table, ec);
    if (ec)
        Undo(dir, mark);
    else
        Sync(dir.parent_path(), true);
}

} // namespace

CArticleImportStaging::CArticleImportStaging(const std::wstring& folder)
{
    std::string pattern = (qlm::ToFsPath(folder) / (std::string(kPrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()))
        m_dir = pattern;
}

CArticleImportStaging::~CArticleImportStaging()
{
    std::error_code ec;
    if (!m_dir.empty())
        fs::remove_all(m_dir, ec);
}

std::wstring CArticleImportStaging::TablePath() const { return qlm::FromFsPath(m_dir / kStagedTable); }

fs::path CArticleImportStaging::IndexPath() const { return m_dir / kStagedIndex; }

bool CArticleImportStaging::Replace(const fs::path& table, const fs::path& index,
                                    const std::function<void(Step)>& reached)
{
    std::error_code ec;
    const fs::path stagedTable = m_dir / kStagedTable;
    if (!Sync(stagedTable, false) || !Sync(IndexPath(), false))
        return false;
    const bool hadIndex = fs::exists(index, ec);
    if (hadIndex) {
        fs::create_hard_link(index, m_dir / kKeptIndex, ec);
        if (ec)
            fs::copy_file(index, m_dir / kKeptIndex, ec);
        if (ec || !Sync(m_dir / kKeptIndex, false))
            return false;
    }
    if (!Sync(m_dir, true))
        return false;
    reached(Step::Staged);

    const Mark mark{table, index, hadIndex};
    std::ostringstream text;
    text << table.filename().string() << '\n' << index.filename().string() << '\n' << (hadIndex ? "kept" : "none") << '\n';
    if (!WriteDurably(m_dir / kReplaceMark, text.str()))
        return false;
    reached(Step::Marked);

    fs::rename(IndexPath(), index, ec);
    if (ec) {
        fs::remove(m_dir / kReplaceMark, ec);
        return false;
    }
    reached(Step::IndexReplaced);
    fs::rename(stagedTable, table, ec);
    if (ec) {
        Undo(m_dir, mark);
        return false;
    }
    reached(Step::TableReplaced);
    Sync(m_dir.parent_path(), true);
    return true;
}

void CArticleImportStaging::Recover(const std::wstring& folder)
{
    std::error_code ec;
    const std::string prefix = kPrefix;
    const auto now = fs::file_time_type::clock::now();
    std::vector<fs::path> staging;
    for (const fs::directory_entry& entry : fs::directory_iterator(qlm::ToFsPath(folder), ec)) {
        const std::string name = entry.path().filename().string();
        // Only folders named as an import names them, not links to elsewhere.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            !entry.is_symlink(ec) && entry.is_directory(ec))
            staging.push_back(entry.path());
    }
    for (const fs::path& dir : staging) {
        if (std::optional<Mark> mark = ReadMark(dir)) {
            Finish(dir, *mark);
        } else {
            const auto written = fs::last_write_time(dir, ec);
            if (ec || now - written < kStaleAge)
                continue;
        }
        std::error_code removed;
        fs::remove_all(dir, removed);
    }
}
