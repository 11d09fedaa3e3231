/*
 * Turns names, values, cell texts and references into the pieces of exported files, and writes
 * finished text to disk. WriteNamedValue appends to the caller's string, joining a quoted name
 * with a quoted or bare value, while the other text functions return new strings. The three Save
 * functions encode where needed and meet in SaveBytes, which hands the bytes to WriteSafeSave; a
 * failure to open or write the file is thrown to the caller.
 */
#include "bom/SheetValueLines.h"

#include "services/TextUtilities.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/base/UserLocale.h"
#include "platform/base/Utf16.h"
#include "platform/core/CSafeSave.h"

namespace {

bool IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// CR and LF as blanks, and double quotes doubled when `doubleQuotes`.
std::wstring OnOneSheetLine(std::wstring_view text, bool doubleQuotes)
{
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        if (IsLineBreak(c))
            result += L' ';
        else if (c == L'"' && doubleQuotes)
            result += L"\"\"";
        else
            result += c;
    }
    return result;
}

// The name of a named-value line, quoted unless its own quotes are there.
std::wstring QuotedName(std::wstring_view name)
{
    // Taking the first character needs a non-empty name, which WriteNamedValue checks beforehand.
    const bool opens = name.front() == L'"';
    // The size test makes a lone quote count as the opening one only, so it is not stripped twice
    // and gives an empty quoted name.
    const bool closes = name.size() > (opens ? 1u : 0u) && name.back() == L'"';
    std::wstring_view inner = name.substr(opens ? 1 : 0);
    if (closes)
        inner.remove_suffix(1);
    return L"\"" + OnOneSheetLine(inner, true) + L"\"";
}

void SaveBytes(const std::wstring& path, const std::string& bytes)
{
    CSafeSave target(path);
    WriteSafeSave(target, bytes);
}

} // namespace

void WriteSafeSave(CSafeSave& target, const std::string& bytes)
{
    CFile file;
    CFileException error;
    if (!file.Open(target.GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error))
        throw error;
    try {
        file.Write(bytes.data(), bytes.size());
        // Sync and Close come before Commit, so that the data is flushed and the handle released
        // by the time the temporary file takes the target's place. If either throws, Commit is
        // skipped.
        file.Sync();
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        throw;
    }
    target.Commit();
}

void WriteNamedValue(std::wstring& out, std::wstring_view name, std::wstring_view value, wchar_t type)
{
    if (name.empty())
        return;
    out += QuotedName(name);
    switch (type) {
    case L'@':
        out += L",\"@\"," + QuotedValue(value);
        break;
    case L'L':
        out += L"," + QuotedValue(value);
        break;
    case L'l':
        out += L"," + BareValue(value);
        break;
    case L'N':
    case L'B':
        out += L",\"\"," + BareValue(value);
        break;
    default:
        out += L",\"\"," + QuotedValue(value);
        break;
    }
    out += L"\r\n";
}

std::wstring CleanCellText(std::wstring_view text, wchar_t separator)
{
    std::wstring result;
    result.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\r')
            continue;
        result += c == separator ? L'.' : c;
    }
    return result;
}

std::wstring LocaliseDecimal(std::wstring_view text)
{
    return LocaliseDecimal(text, qlm::UserDecimalSeparator());
}

std::wstring LocaliseDecimal(std::wstring_view text, std::wstring_view separator)
{
    std::wstring result(text);
    if (result.empty() || separator.empty())
        return result;
    // A result of 0 can mean a real zero or text that is no number, and the first character
    // decides. With "," as separator "0.00" becomes "0,00", while "n.a." stays as it is.
    if (StrToDouble(text) == 0.0 && text.front() != L'0')
        return result;
    for (wchar_t& c : result)
        if (c == L'.')
            c = separator.front();
    return result;
}

std::wstring QuotedValue(std::wstring_view text)
{
    return L"\"" + OnOneSheetLine(text, true) + L"\"";
}

std::wstring BareValue(std::wstring_view text)
{
    if (text.find(L'"') != std::wstring_view::npos)
        return QuotedValue(text);
    return OnOneSheetLine(text, false);
}

std::wstring CsvField(std::wstring_view text)
{
    if (text.find_first_of(L"\r\n\"") == std::wstring_view::npos)
        return std::wstring(text);
    // Line breaks stay inside the quotes here, unlike in QuotedValue, which turns them into
    // blanks.
    std::wstring result = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            result += L'"';
        result += c;
    }
    return result + L"\"";
}

std::wstring PlainField(std::wstring_view text)
{
    return BareValue(text);
}

CRefSplit SplitAtParameters(std::wstring_view reference)
{
    CRefSplit split;
    split.m_strHead = reference;
    const std::size_t equals = reference.find(L'=');
    if (equals == std::wstring_view::npos || equals == 0)
        return split;
    // The search for the blank stops before the first "=", so later parameters stay in the tail:
    // "AB 12 L=300 H=50" gives "AB 12" and " L=300 H=50". The tail keeps its leading blank, so
    // head and tail joined give the reference again.
    const std::size_t blank = reference.substr(0, equals).rfind(L' ');
    if (blank == std::wstring_view::npos || blank == 0)
        return split;
    split.m_strHead = reference.substr(0, blank);
    split.m_strTail = reference.substr(blank);
    split.m_bSplit = true;
    return split;
}

std::vector<std::wstring> CommentLines(std::wstring_view text, int count)
{
    std::vector<std::wstring> lines;
    std::wstring rest(text);
    for (int i = 0; i < count; ++i) {
        std::wstring line;
        const std::size_t feed = rest.find(L'\n');
        if (feed != std::wstring::npos) {
            line = rest.substr(0, feed);
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            rest.erase(0, feed + 1);
        } else {
            line = rest;
            // A blank stands in for the used-up text, so the remaining passes yield one each:
            // "a\r\nb" with a count of 4 gives "a", "b", " " and " ".
            rest = L" ";
        }
        lines.push_back(line.empty() ? std::wstring(L" ") : line);
    }
    return lines;
}

void SaveUtf16File(const std::wstring& path, std::wstring_view text)
{
    SaveBytes(path, qlm::EncodeUtf16LE(text, true));
}

void SaveUtf8File(const std::wstring& path, std::wstring_view text)
{
    SaveBytes(path, qlm::ToUtf8(text));
}

void SaveByteFile(const std::wstring& path, const std::string& bytes)
{
    SaveBytes(path, bytes);
}
