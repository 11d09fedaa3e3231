#pragma once
// A design document written to bytes and read from bytes through its
// archive, as saving and opening do; the file may carry a path (the
// document shows its version messages only for ".run" paths).

#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"

#include <string>

namespace qlm::test {

inline std::string StoreDocument(CPavinDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

class NamedMemFile : public CMemFile {
public:
    NamedMemFile(std::string bytes, std::wstring name) : CMemFile(std::move(bytes)) { m_strFileName = std::move(name); }
};

inline void LoadDocument(CPavinDoc& doc, const std::string& bytes, const std::wstring& path = L"")
{
    NamedMemFile file(bytes, path);
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
}

} // namespace qlm::test
