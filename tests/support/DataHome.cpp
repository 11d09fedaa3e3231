/*
 * Points the XDG folder variables at a temporary folder for the object's lifetime and puts the old
 * values back afterwards. The variables belong to the whole process, so child processes inherit
 * them too.
 */
#include "support/DataHome.h"

#include "platform/base/Utf16.h"
#include "support/ProgramOutput.h"
#include "support/TestFolders.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace qlm::test {

CDataHome::CDataHome(bool seed)
    : m_dataHome(Replace("XDG_DATA_HOME", m_dir.Folder())),
      m_documents(Replace("XDG_DOCUMENTS_DIR", m_dir.Folder() + L"Documents/"))
{
    std::filesystem::create_directories(m_dir.Path() / "Documents");
    if (seed && !ProgramOutput({"bash", qlm::test::TestSourceDir() + "/../scripts/seed-data", qlm::ToUtf8(DataDir()),
                                qlm::test::ShareDir()}))
        throw std::runtime_error("scripts/seed-data failed");
}

CDataHome::~CDataHome()
{
    // The body runs before the members are destroyed, so the variables stop naming the temporary
    // folder while it still exists.
    Restore(m_documents);
    Restore(m_dataHome);
}

std::wstring CDataHome::ProgramPath()
{
    return qlm::FromUtf8(qlm::test::BinaryDir() + "/bin/quillmar");
}

CDataHome::SavedVariable CDataHome::Replace(const char* name, const std::wstring& value)
{
    SavedVariable saved{name, std::nullopt};
    // The old value is copied before setenv, which may invalidate getenv's pointer. An unset
    // variable stays nullopt, distinct from an empty one, so Restore can unset it again.
    if (const char* old = std::getenv(name))
        saved.value = old;
    setenv(name, qlm::ToUtf8(value).c_str(), 1);
    return saved;
}

void CDataHome::Restore(const SavedVariable& saved)
{
    if (saved.value)
        setenv(saved.name, saved.value->c_str(), 1);
    else
        unsetenv(saved.name);
}

} // namespace qlm::test
