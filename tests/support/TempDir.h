#pragma once
// A fresh temporary folder for one test, removed with the object.

#include <filesystem>
#include <string>

namespace qlm::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The folder as wide text ending with '/'.
    std::wstring Folder() const;
    // A path inside the folder.
    std::wstring File(const std::wstring& name) const;

    void WriteBytes(const std::wstring& name, const std::string& bytes) const;
    std::string ReadBytes(const std::wstring& name) const;

private:
    std::filesystem::path m_path;
};

} // namespace qlm::test
