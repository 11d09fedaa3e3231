/*
 * Creates a uniquely named folder and keeps its path only on success, so the destructor removes
 * nothing after a failure.
 */
#include "sheethelper/CScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace qlm::sheets {

CScratchFolder::CScratchFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/quillmar-sheets-XXXXXX";
    // Writes the final name over the X characters.
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

} // namespace qlm::sheets
