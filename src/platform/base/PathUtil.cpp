/*
 * Takes paths apart, joins them, and looks up or reads the files they name. The functions that
 * split and join work on the characters alone, take both '/' and '\\' as separators and do not
 * touch the disk. Those that reach the disk first turn the wide text into a filesystem path
 * through UTF-8, and names read from a folder come back the same way. The lookup that ignores case
 * is built from both groups.
 */
#include "platform/base/PathUtil.h"

#include "platform/base/CFileReplacement.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace qlm {

namespace fs = std::filesystem;

fs::path ToFsPath(std::wstring_view path)
{
    const std::string utf8 = ToUtf8(path);
    // The char8_t string tells fs::path that the bytes are UTF-8; a plain string would be taken in
    // the native narrow encoding.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::wstring FromFsPath(const fs::path& path)
{
    const std::u8string utf8 = path.u8string();
    return FromUtf8(std::string(utf8.begin(), utf8.end()));
}

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

std::wstring EnsureTrailingSlash(std::wstring_view folder)
{
    std::wstring out(folder);
    // An empty folder stays empty, since a lone slash would turn a relative path into one from the
    // root.
    if (!out.empty() && !IsSeparator(out.back()))
        out.push_back(L'/');
    return out;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name)
{
    if (folder.empty())
        return std::wstring(name);
    std::size_t skip = 0;
    // Leading separators of name are dropped, so "a/" and "/b" join to "a/b" and not "a//b".
    while (skip < name.size() && IsSeparator(name[skip]))
        ++skip;
    return EnsureTrailingSlash(folder) + std::wstring(name.substr(skip));
}

namespace {

std::size_t LastSeparator(std::wstring_view path)
{
    // i stays one above the index tested, because an unsigned index could not go below 0 to end
    // the loop.
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1]))
            return i - 1;
    return std::wstring_view::npos;
}

} // namespace

std::wstring FileNamePart(std::wstring_view path)
{
    const std::size_t pos = LastSeparator(path);
    return std::wstring(pos == std::wstring_view::npos ? path : path.substr(pos + 1));
}

std::wstring FolderPart(std::wstring_view path)
{
    const std::size_t pos = LastSeparator(path);
    // The separator stays with the folder, so this and FileNamePart add up to the path again:
    // "a/b.txt" gives "a/" and "b.txt".
    return pos == std::wstring_view::npos ? std::wstring() : std::wstring(path.substr(0, pos + 1));
}

std::wstring ExtensionPart(std::wstring_view path)
{
    // Looks at the file name only, so the dot in "v1.2/readme" is no extension. The result
    // includes its dot.
    const std::wstring name = FileNamePart(path);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

std::wstring ReplaceExtension(std::wstring_view path, std::wstring_view extension)
{
    const std::wstring folder = FolderPart(path);
    std::wstring name = FileNamePart(path);
    const std::size_t dot = name.rfind(L'.');
    // The new extension is appended as given and must bring its own dot: "a/b.txt" with ".bak"
    // gives "a/b.bak". A name without a dot just grows.
    if (dot != std::wstring::npos)
        name.resize(dot);
    return folder + name + std::wstring(extension);
}

bool FileExists(std::wstring_view path)
{
    std::error_code ec;
    // With the error code passed, a path that cannot be examined gives false instead of an
    // exception.
    return fs::is_regular_file(ToFsPath(path), ec);
}

bool FolderExists(std::wstring_view path)
{
    std::error_code ec;
    return fs::is_directory(ToFsPath(path), ec);
}

bool IsFileWritable(std::wstring_view path)
{
    return ::access(ToFsPath(path).c_str(), W_OK) == 0;
}

std::optional<std::wstring> FindFileNoCase(std::wstring_view folder, std::wstring_view name)
{
    const std::wstring exact = JoinPath(folder, name);
    std::error_code ec;
    // The exact spelling wins over other matches and spares reading the folder.
    if (fs::exists(ToFsPath(exact), ec))
        return exact;
    std::vector<std::wstring> matches;
    const fs::path dir = folder.empty() ? fs::path(".") : ToFsPath(folder);
    // An error while opening or reading the folder ends the loop without an exception; matches
    // found until then still count.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring entry = FromFsPath(it->path().filename());
        if (EqualsNoCase(entry, name))
            matches.push_back(entry);
    }
    if (matches.empty())
        return std::nullopt;
    // Folder entries come in no fixed order, so sorting makes the choice repeatable: of "data.txt"
    // and "Data.txt" the second is taken, as 'D' sorts before 'd'.
    std::sort(matches.begin(), matches.end());
    return JoinPath(folder, matches.front());
}

std::wstring ResolvePathNoCase(std::wstring_view path)
{
    // Only the last part is matched without regard to case; the folder must be spelled exactly.
    // Without a match the caller gets its own path back.
    auto found = FindFileNoCase(FolderPart(path), FileNamePart(path));
    return found ? *found : std::wstring(path);
}

std::optional<std::string> ReadFileBytes(std::wstring_view path, int* error)
{
    if (error)
        *error = 0;
    const int fd = ::open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read may return fewer bytes than asked for, so only 0 marks the end of the file.
        if (got == 0)
            break;
        if (got < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            // errno is stored before the file is closed, since close may change it.
            if (error)
                *error = errno;
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomically(std::wstring_view path, std::string_view bytes)
{
    return CFileReplacement::WriteWhole(path, bytes);
}

} // namespace qlm


