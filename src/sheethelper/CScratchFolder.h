#pragma once
// A private temporary folder (under $TMPDIR, else /tmp), removed with all it
// holds when the object goes.

#include <string>

namespace qlm::sheets {

class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace qlm::sheets
