#pragma once
// A file with a unique name ("~TM" and a unique part, ".TMP") in a folder,
// created empty by the constructor and deleted with the object.

#include "platform/archive/CFile.h"

#include <string>

class CTmpFile : public CFile {
public:
    // Creates the file in folder; throws CFileException (generic, with the
    // system's error code) when no file can be made there.
    explicit CTmpFile(const std::wstring& folder);
    // Closes the file without errors when it is open, then deletes it.
    ~CTmpFile() override;

    // Opens the file with CFile's flags; the framework's success flag.
    virtual bool Open(unsigned flags, CFileException* error = nullptr);

    const std::wstring& GetTempPath() const { return m_strTempPath; }

    std::wstring m_strTempPath;
};
