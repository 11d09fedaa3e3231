#pragma once
// A private-profile (INI) file: sections of "key=value" lines.
//
// Sections and keys compare without regard to letter case; the first section
// of a name is the one used, and within it the first key of a name. Values are
// trimmed, and one pair of matching surrounding quotes is removed. Lines
// beginning with ';' are comments.
//
// The file is UTF-16LE when it begins with the byte-order mark, else 8-bit
// text in the ANSI code page. The file is parsed once and kept while it is
// unchanged on disk (CProfileCache); a write reads it as it is on disk at
// that moment. A write keeps every other line byte for byte and
// keeps the file's encoding; a new file is 8-bit. When a value cannot be held
// by the 8-bit page, the file is rewritten as UTF-16LE with the mark rather
// than lose the text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm {

class CProfileFile {
public:
    explicit CProfileFile(std::wstring path) : m_path(std::move(path)) {}

    const std::wstring& Path() const { return m_path; }

    // The value, or nothing when the file, the section or the key is missing.
    std::optional<std::wstring> Find(std::wstring_view section, std::wstring_view key) const;

    // As the system reader with a buffer of bufferSize characters: the value
    // cut to bufferSize - 1 characters (0: no cut), or the default when the
    // key is missing.
    std::wstring GetString(std::wstring_view section, std::wstring_view key, std::wstring_view defaultValue,
                           std::size_t bufferSize = 0) const;
    // The leading decimal integer of the value (0 when the value has none);
    // the default when the key is missing or its value empty.
    int GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const;

    std::vector<std::wstring> GetSectionNames() const;
    // The key=value pairs of the first section of that name, in file order.
    std::vector<std::pair<std::wstring, std::wstring>> GetSection(std::wstring_view section) const;

    // Creates the file, the section and the key as needed. Returns false when
    // the file cannot be written; a file that exists but cannot be read, or
    // may not be written (read-only), is left as it is.
    bool WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    bool DeleteKey(std::wstring_view section, std::wstring_view key);
    bool DeleteSection(std::wstring_view section);

private:
    friend class CProfileWriteBatch; // holds a Document while it gathers writes
    friend class CProfileCache;      // keeps parsed Documents between look-ups

    struct Line {
        std::wstring text;   // without its line end
        std::wstring ending; // "\r\n", "\n", "\r" or empty for the last line
    };
    struct Document {
        bool exists = false;
        bool unreadable = false; // there, but it could not be read
        bool utf16 = false;
        std::vector<Line> lines;
    };
    struct SectionRange {
        std::size_t header = 0; // line index of "[name]"
        std::size_t end = 0;    // one past its last line
    };

    // The file's text as lines.
    static Document Parse(const std::string& bytes);
    // The file as it is now (as a live batch holds it), to be changed.
    Document Load() const;
    bool Save(const Document& doc) const;
    static bool ParseSectionHeader(std::wstring_view line, std::wstring& name);
    // A look-up's section and key line, through the parsed file kept
    // between look-ups (or the batch's copy).
    template <typename Visit>
    auto Read(Visit visit) const;
    static std::optional<SectionRange> FindSection(const Document& doc, std::wstring_view section);
    static std::optional<std::size_t> FindKeyLine(const Document& doc, const SectionRange& range,
                                                  std::wstring_view key);
    static bool ParseKeyLine(std::wstring_view line, std::wstring& key, std::wstring& value);
    static std::wstring LineEnding(const Document& doc);

    std::wstring m_path;
};

} // namespace qlm
