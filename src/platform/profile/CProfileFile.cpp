/*
 * Reads and edits INI text as a list of lines, so that an edit touches the lines concerned and the
 * rest goes back as it was. Reading methods go through Read, which hands them either the live
 * batch's document or the cached parse, with search functions to match. Writing methods load a
 * copy, change its lines and pass it to Save, which stores it in the batch or encodes it, replaces
 * the file and refreshes the cache. A line index is valid only for the document it was found in.
 */
#include "platform/profile/CProfileFile.h"

#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/profile/CProfileCache.h"
#include "platform/profile/CProfileWriteBatch.h"

#include <cerrno>

namespace qlm {

namespace {

std::wstring StripQuotes(std::wstring value)
{
    // The size check keeps a value that is a single quote mark from matching itself as a pair.
    // Unequal marks at the two ends stay.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool CProfileFile::ParseSectionHeader(std::wstring_view line, std::wstring& name)
{
    const std::wstring trimmed = TrimLeft(line);
    if (trimmed.empty() || trimmed[0] != L'[')
        return false;
    // The last bracket closes the name: "[a]b] x" gives "a]b", with the text after it ignored.
    // Without a closing bracket the rest of the line is the name.
    const std::size_t close = trimmed.rfind(L']');
    name = Trim(close == std::wstring::npos || close == 0 ? std::wstring_view(trimmed).substr(1)
                                                          : std::wstring_view(trimmed).substr(1, close - 1));
    return true;
}

bool CProfileFile::ParseKeyLine(std::wstring_view line, std::wstring& key, std::wstring& value)
{
    const std::wstring trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == L';' || trimmed[0] == L'[')
        return false;
    // The first '=' splits the line, so "a=b=c" has the key "a" and the value "b=c". A line
    // without one is a key with an empty value.
    const std::size_t eq = trimmed.find(L'=');
    if (eq == std::wstring::npos) {
        key = trimmed;
        value.clear();
    } else {
        key = Trim(std::wstring_view(trimmed).substr(0, eq));
        value = Trim(std::wstring_view(trimmed).substr(eq + 1));
    }
    return true;
}

CProfileFile::Document CProfileFile::Parse(const std::string& bytes)
{
    Document doc;
    doc.exists = true;
    doc.utf16 = HasUtf16Bom(bytes);
    const std::wstring text = doc.utf16 ? DecodeUtf16LE(bytes, true) : AnsiToWideText(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t pos = start;
        while (pos < text.size() && text[pos] != L'\r' && text[pos] != L'\n')
            ++pos;
        Line line;
        line.text = text.substr(start, pos - start);
        if (pos < text.size()) {
            // A "\r\n" pair is one ending, while a lone '\r' or '\n' ends a line by itself.
            // "a\r\nb" gives two lines, the second with no ending; text that finishes with a line
            // end gets no extra empty line, so joining text and endings restores the input.
            if (text[pos] == L'\r' && pos + 1 < text.size() && text[pos + 1] == L'\n')
                line.ending = L"\r\n";
            else
                line.ending = std::wstring(1, text[pos]);
        }
        start = pos + line.ending.size();
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

CProfileFile::Document CProfileFile::Load() const
{
    // A live batch comes before the disk, since it may hold changes not yet written. Either way
    // the caller gets a copy, and its edits count only once saved.
    if (const CProfileWriteBatch* batch = CProfileWriteBatch::Find(m_path))
        return batch->m_doc;
    return CProfileCache::Get(m_path)->Doc();
}

bool CProfileFile::Save(const Document& doc) const
{
    // What was not read must not be written over with only the new key.
    if (doc.unreadable)
        return false;
    if (CProfileWriteBatch* batch = CProfileWriteBatch::Find(m_path)) {
        // True here means that the batch took the change; whether it reaches the disk is known
        // when the batch commits.
        batch->m_doc = doc;
        return true;
    }
    std::wstring text;
    for (const auto& line : doc.lines)
        text += line.text + line.ending;
    bool utf16 = doc.utf16;
    std::string bytes;
    if (!utf16) {
        bool lossy = false;
        bytes = CCodePage::Ansi().FromWide(text, &lossy);
        utf16 = lossy;
    }
    if (utf16)
        bytes = EncodeUtf16LE(text, true);
    if (!WriteFileAtomically(m_path, bytes)) {
        CProfileCache::Forget(m_path);
        return false;
    }
    // The encoding may have turned to UTF-16 above, and the kept document must state the one that
    // went to disk.
    Document written = doc;
    written.utf16 = utf16;
    CProfileCache::Written(m_path, written, std::move(bytes));
    return true;
}

// Calls visit(document, section finder, key finder): the batch's copy with
// plain searches, or the kept parsed file with its tables.
template <typename Visit>
auto CProfileFile::Read(Visit visit) const
{
    // The batch's lines change between look-ups, which would leave tables of line indexes out of
    // date, so it is searched line by line.
    if (const CProfileWriteBatch* batch = CProfileWriteBatch::Find(m_path)) {
        const Document& doc = batch->m_doc;
        return visit(
            doc, [&](std::wstring_view section) { return FindSection(doc, section); },
            [&](const SectionRange& range, std::wstring_view key) { return FindKeyLine(doc, range, key); });
    }
    // This pointer keeps the entry alive during the visit, even if the cache drops it meanwhile.
    const std::shared_ptr<CProfileCache::Entry> entry = CProfileCache::Get(m_path);
    return visit(
        entry->Doc(), [&](std::wstring_view section) { return entry->Section(section); },
        [&](const SectionRange& range, std::wstring_view key) { return entry->Key(range, key); });
}

std::optional<CProfileFile::SectionRange> CProfileFile::FindSection(const Document& doc, std::wstring_view section)
{
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        std::wstring name;
        if (ParseSectionHeader(doc.lines[i].text, name) && EqualsNoCase(name, section)) {
            SectionRange range{i, i + 1};
            std::wstring other;
            while (range.end < doc.lines.size() && !ParseSectionHeader(doc.lines[range.end].text, other))
                ++range.end;
            return range;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CProfileFile::FindKeyLine(const Document& doc, const SectionRange& range,
                                                     std::wstring_view key)
{
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        std::wstring name, value;
        if (ParseKeyLine(doc.lines[i].text, name, value) && EqualsNoCase(name, key))
            return i;
    }
    return std::nullopt;
}

std::wstring CProfileFile::LineEnding(const Document& doc)
{
    // The first line end present decides for added lines, even in a file that mixes them; a file
    // without one gets "\r\n".
    for (const auto& line : doc.lines)
        if (!line.ending.empty())
            return line.ending;
    return L"\r\n";
}

std::optional<std::wstring> CProfileFile::Find(std::wstring_view section, std::wstring_view key) const
{
    return Read([&](const Document& doc, auto findSection, auto findKey) -> std::optional<std::wstring> {
        auto range = findSection(section);
        if (!range)
            return std::nullopt;
        auto line = findKey(*range, key);
        if (!line)
            return std::nullopt;
        std::wstring name, value;
        ParseKeyLine(doc.lines[*line].text, name, value);
        return StripQuotes(value);
    });
}

std::wstring CProfileFile::GetString(std::wstring_view section, std::wstring_view key,
                                     std::wstring_view defaultValue, std::size_t bufferSize) const
{
    std::wstring value = Find(section, key).value_or(std::wstring(defaultValue));
    // The cut applies to the default as well: a bufferSize of 5 leaves at most 4 characters, and 1
    // leaves an empty string.
    if (bufferSize > 0 && value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

int CProfileFile::GetInt(std::wstring_view section, std::wstring_view key, int defaultValue) const
{
    auto value = Find(section, key);
    if (!value || value->empty())
        return defaultValue;
    return static_cast<int>(ParseLongPrefix(*value));
}

std::vector<std::wstring> CProfileFile::GetSectionNames() const
{
    return Read([&](const Document& doc, auto, auto) {
        std::vector<std::wstring> names;
        for (const auto& line : doc.lines) {
            std::wstring name;
            // Repeated sections are listed as often as they occur, though look-ups reach only the
            // first.
            if (ParseSectionHeader(line.text, name))
                names.push_back(name);
        }
        return names;
    });
}

std::vector<std::pair<std::wstring, std::wstring>> CProfileFile::GetSection(std::wstring_view section) const
{
    return Read([&](const Document& doc, auto findSection, auto) {
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        auto range = findSection(section);
        if (!range)
            return entries;
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            std::wstring name, value;
            // Repeated keys are all returned here, unlike in Find, which stops at the first.
            if (ParseKeyLine(doc.lines[i].text, name, value))
                entries.emplace_back(name, StripQuotes(value));
        }
        return entries;
    });
}

bool CProfileFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    // An unreadable file loads as a document without lines; the edit then goes ahead on the copy,
    // and Save turns it down.
    Document doc = Load();
    const std::wstring ending = LineEnding(doc);
    auto range = FindSection(doc, section);
    if (!range) {
        // Without this the new header would run on directly after the text of an unterminated last
        // line.
        if (!doc.lines.empty() && doc.lines.back().ending.empty())
            doc.lines.back().ending = ending;
        doc.lines.push_back({L"[" + std::wstring(section) + L"]", ending});
        doc.lines.push_back({std::wstring(key) + L"=" + std::wstring(value), ending});
        return Save(doc);
    }
    if (auto line = FindKeyLine(doc, *range, key)) {
        std::wstring name, old;
        ParseKeyLine(doc.lines[*line].text, name, old);
        // The key keeps the spelling it has in the file, but blanks around it and around '=' are
        // dropped, as are quotes round the old value.
        doc.lines[*line].text = name + L"=" + std::wstring(value);
        return Save(doc);
    }
    // After the section's last non-blank line.
    std::size_t insertAt = range->end;
    while (insertAt > range->header + 1 && Trim(doc.lines[insertAt - 1].text).empty())
        --insertAt;
    if (doc.lines[insertAt - 1].ending.empty())
        doc.lines[insertAt - 1].ending = ending;
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                     Line{std::wstring(key) + L"=" + std::wstring(value), ending});
    return Save(doc);
}

bool CProfileFile::DeleteKey(std::wstring_view section, std::wstring_view key)
{
    Document doc = Load();
    auto range = FindSection(doc, section);
    // Nothing to delete counts as success when the file was read, and as failure when it is
    // missing or unreadable.
    if (!range)
        return doc.exists;
    auto line = FindKeyLine(doc, *range, key);
    if (!line)
        return true;
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(*line));
    return Save(doc);
}

bool CProfileFile::DeleteSection(std::wstring_view section)
{
    Document doc = Load();
    auto range = FindSection(doc, section);
    if (!range)
        return doc.exists;
    // Comments and blank lines up to the next header go too. A later section of the same name then
    // becomes the one look-ups find.
    doc.lines.erase(doc.lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    doc.lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    return Save(doc);
}

} // namespace qlm
