#pragma once
// Paths as wide text. Folders end with '/'. File names in catalogue folders
// mix letter cases, so look-ups inside a folder ignore case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

std::filesystem::path ToFsPath(std::wstring_view path);
std::wstring FromFsPath(const std::filesystem::path& path);

bool IsSeparator(wchar_t c); // '/' or '\\'
// Adds '/' unless the text already ends with a separator; empty stays empty.
std::wstring EnsureTrailingSlash(std::wstring_view folder);
// folder + name, with exactly one separator between them.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
std::wstring FileNamePart(std::wstring_view path);   // after the last separator
std::wstring FolderPart(std::wstring_view path);     // up to and with the last separator
std::wstring ExtensionPart(std::wstring_view path);  // from the last '.' of the name, with it; empty when none
std::wstring ReplaceExtension(std::wstring_view path, std::wstring_view extension);

bool FileExists(std::wstring_view path);
bool FolderExists(std::wstring_view path);
// Whether this process may write to the existing file.
bool IsFileWritable(std::wstring_view path);

// The entry of `folder` whose name equals `name` regardless of letter case:
// the exact name when it exists, else the first case-insensitive match in the
// folder's sorted listing. Returns the full path, or nothing.
std::optional<std::wstring> FindFileNoCase(std::wstring_view folder, std::wstring_view name);
// Resolves a full path whose file name may differ in case from the file on
// disk; returns the path unchanged when no match is found.
std::wstring ResolvePathNoCase(std::wstring_view path);

// Whole-file helpers. ReadFileBytes returns nothing when the file cannot be
// read, with the system's error number in error when given (ENOENT: there is
// no such file).
std::optional<std::string> ReadFileBytes(std::wstring_view path, int* error = nullptr);
// Replaces the file with bytes the safe way (see CFileReplacement): false when
// it could not, the file then being as it was.
bool WriteFileAtomically(std::wstring_view path, std::string_view bytes);

} // namespace qlm
