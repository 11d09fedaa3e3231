#pragma once
// A user's folders for a test of the whole program: while the object lives,
// XDG_DATA_HOME and XDG_DOCUMENTS_DIR point into a temporary folder, whose
// "QLM77" data folder is seeded from the built sample catalogue as an
// installer would (scripts/seed-data) unless asked not to.

#include "support/TempDir.h"

#include <optional>
#include <string>

namespace qlm::test {

class CDataHome {
public:
    explicit CDataHome(bool seed = true);
    ~CDataHome();
    CDataHome(const CDataHome&) = delete;
    CDataHome& operator=(const CDataHome&) = delete;

    // The program's data folder ("QLM77/"), its settings file and the
    // user's documents folder.
    std::wstring DataDir() const { return m_dir.Folder() + L"QLM77/"; }
    std::wstring SettingsFile() const { return DataDir() + L"QLM.INI"; }
    std::wstring DocumentsDir() const { return m_dir.Folder() + L"Documents/"; }
    // The program as built (its folder holds the splash picture and help).
    static std::wstring ProgramPath();

    const TempDir& Dir() const { return m_dir; }

private:
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };
    static SavedVariable Replace(const char* name, const std::wstring& value);
    static void Restore(const SavedVariable& saved);

    TempDir m_dir;
    SavedVariable m_dataHome;
    SavedVariable m_documents;
};

} // namespace qlm::test
