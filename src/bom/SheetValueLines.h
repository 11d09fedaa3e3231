#pragma once
// The line writers of the exported files: the named-value lines of the
// spreadsheet helper's values file (shared by the bill-of-materials export and
// the pricing windows), the cleaning of a grid cell's text, the user's decimal
// separator, the quoting of fields and the split of a reference at its
// parameters. Lines are appended to a text; SaveUtf16File and SaveUtf8File
// write the finished text through a safe save.
//
// Values-file fields: a quoted field has its double quotes doubled; a bare
// field that holds a double quote is quoted; CR and LF become blanks in
// both, so that a value never breaks its line. Text without such characters
// is written as it stands.

#include <string>
#include <string_view>
#include <vector>

class CSafeSave;

// Appends one named-value line (ending with CR LF); nothing for an empty
// name. The name is put between double quotes unless it already begins (or
// ends) with one. Type letters: '@' "NAME","@","VALUE"; 'L' "NAME","VALUE";
// 'l' "NAME",VALUE; 'N' or 'B' "NAME","",VALUE; any other "NAME","","VALUE".
void WriteNamedValue(std::wstring& out, std::wstring_view name, std::wstring_view value, wchar_t type);

// A copy of the text without carriage returns, each separator character
// replaced by '.'; line feeds stay.
std::wstring CleanCellText(std::wstring_view text, wchar_t separator);

// A number text with each '.' replaced by the first character of the user's
// decimal separator, when the text reads as a number other than 0 or begins
// with "0"; any other text, and an empty one, comes back unchanged.
std::wstring LocaliseDecimal(std::wstring_view text);
// The same with a given separator (empty: the text is returned unchanged).
std::wstring LocaliseDecimal(std::wstring_view text, std::wstring_view separator);

// A values-file field between double quotes.
std::wstring QuotedValue(std::wstring_view text);
// A values-file field written bare, unless it holds a double quote.
std::wstring BareValue(std::wstring_view text);
// A CSV field: quoted (inner quotes doubled) when it holds CR, LF or '"'.
std::wstring CsvField(std::wstring_view text);
// A field of an unquoted comma-separated file (the CPQ file): CR and LF
// become blanks; a field holding '"' is quoted with its quotes doubled.
std::wstring PlainField(std::wstring_view text);

// A reference split before its parameters: when "=" stands at an index n > 0
// and a blank before it at an index p > 0 (the last blank before n), the
// head is the first p characters and the tail the rest from p on.
struct CRefSplit {
    std::wstring m_strHead;
    std::wstring m_strTail;
    bool m_bSplit = false;
};
CRefSplit SplitAtParameters(std::wstring_view reference);

// The first `count` lines of a multi-line text (a comment): cut at each line
// feed (a carriage return before it goes with it); once the text has run out
// each further line is one blank, as is an empty line.
std::vector<std::wstring> CommentLines(std::wstring_view text, int count);

// Write the text as UTF-16LE after the byte-order mark, or as UTF-8 without
// one, through a safe save (the target is replaced only when the whole file
// was written). Throw CFileException when the file cannot be written.
void SaveUtf16File(const std::wstring& path, std::wstring_view text);
void SaveUtf8File(const std::wstring& path, std::wstring_view text);
// The bytes as they stand, through the same safe save.
void SaveByteFile(const std::wstring& path, const std::string& bytes);
// Writes the bytes into the safe save's temporary file and puts it in the
// target's place; throws CFileException when either fails.
void WriteSafeSave(CSafeSave& target, const std::string& bytes);
