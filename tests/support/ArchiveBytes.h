#pragma once
// Archives in memory for record tests: the bytes a writer stores, and a
// reader run over given bytes.

#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"

#include <string>

namespace qlm::test {

template <typename Fn> std::string StoreBytes(Fn&& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.Detach();
}

template <typename Fn> void LoadBytes(const std::string& bytes, Fn&& fn)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

} // namespace qlm::test
