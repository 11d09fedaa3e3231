#pragma once
// The [MSG] texts of a language file, read once: looking a text up costs a
// search in memory rather than a reading of the file.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class CLanguageMessages {
public:
    // Reads the [MSG] section of the file at `path`; a missing or unreadable
    // file gives no texts.
    explicit CLanguageMessages(const std::wstring& path);

    // The text of a message number, as the language file's reader gives it
    // with a buffer of bufferSize characters: the key "%05d", then for
    // 32115-32124 "S1".."S10" and for 32125-32164 "IT01".."IT40" when that
    // text is empty or missing; empty when there is none.
    std::wstring Find(long number, std::size_t bufferSize) const;

private:
    std::optional<std::wstring> Value(std::wstring_view key) const;

    // Keys in small letters, as the reader folds them; the first of two
    // equal keys holds.
    std::unordered_map<std::wstring, std::wstring> m_texts;
};
