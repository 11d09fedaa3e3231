#pragma once
// The private folder beside the article table in which an import makes the
// new table and its index ("ARTICLE.DBU" and "ARTICLE.CDX"), and the
// replacement of the table and its index by that pair.
//
// Two renames cannot happen at once, so the replacement is written down
// before it starts: the staged files are flushed to disk, then a mark
// naming the two files to replace is put into the staging folder, then
// the index and the table are renamed into place. Whatever moment the
// program is killed at, Recover finds the folder as one of these states:
// without the mark the old pair is whole and the folder is only left over;
// with it, the staged files still there are renamed into place, so that
// table and index again belong together.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class CArticleImportStaging {
public:
    // The moments of a replacement, for tests that stop an import there.
    enum class Step { Staged, Marked, IndexReplaced, TableReplaced };

    // Staging folders are named this followed by six characters.
    static constexpr const char* kPrefix = ".article-import-";
    // A staging folder without the mark, untouched for this long, is left
    // from an import that was killed.
    static constexpr std::chrono::hours kStaleAge{1};

    // Makes a staging folder in `folder`; Ok() tells whether it could.
    explicit CArticleImportStaging(const std::wstring& folder);
    // Removes the staging folder and whatever it still holds.
    ~CArticleImportStaging();
    CArticleImportStaging(const CArticleImportStaging&) = delete;
    CArticleImportStaging& operator=(const CArticleImportStaging&) = delete;

    bool Ok() const { return !m_dir.empty(); }
    std::wstring TablePath() const;
    std::filesystem::path IndexPath() const;

    // Puts the staged table and index in place of `table` and `index` (both
    // in the folder of the staging folder); false when it could not, the
    // old pair being then as it was. `reached` is told each step.
    bool Replace(const std::filesystem::path& table, const std::filesystem::path& index,
                 const std::function<void(Step)>& reached);

    // Finishes (or, when the staged table cannot take its place, undoes) a
    // replacement that was interrupted, and removes the staging folders
    // without a mark that are older than kStaleAge. Anything else in the
    // folder is left alone.
    static void Recover(const std::wstring& folder);

private:
    std::filesystem::path m_dir;
};
