/*
 * Makes a uniquely named folder under the system's temporary directory, moves raw bytes in and out
 * of files in it, and deletes the whole tree on destruction.
 */
#include "support/TempDir.h"

#include "platform/base/PathUtil.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qlm::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qlm-test-XXXXXX").string();
    // mkdtemp overwrites the six X in the buffer it is given, so the pattern holds the real folder
    // name only after this call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error code passed in, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::wstring TempDir::Folder() const { return EnsureTrailingSlash(FromFsPath(m_path)); }

std::wstring TempDir::File(const std::wstring& name) const { return Folder() + name; }

void TempDir::WriteBytes(const std::wstring& name, const std::string& bytes) const
{
    std::ofstream out(ToFsPath(File(name)), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadBytes(const std::wstring& name) const
{
    std::ifstream in(ToFsPath(File(name)), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace qlm::test
