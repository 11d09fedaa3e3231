#include "platform/profile/CProfileWriteBatch.h"

namespace qlm {

namespace {

// The live batches of this thread, the latest first.
thread_local CProfileWriteBatch* t_pTop = nullptr;

} // namespace

bool CProfileWriteBatch::SameDocument(const CProfileFile::Document& a, const CProfileFile::Document& b)
{
    if (a.exists != b.exists || a.utf16 != b.utf16 || a.lines.size() != b.lines.size())
        return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].text != b.lines[i].text || a.lines[i].ending != b.lines[i].ending)
            return false;
    return true;
}

CProfileWriteBatch::CProfileWriteBatch(std::wstring path) : m_path(std::move(path))
{
    m_bOuter = Find(m_path) == nullptr;
    if (m_bOuter) {
        m_original = CProfileFile(m_path).Load();
        m_doc = m_original;
    }
    m_pBelow = t_pTop;
    t_pTop = this;
    m_bOpen = true;
}

CProfileWriteBatch::~CProfileWriteBatch()
{
    Commit();
}

bool CProfileWriteBatch::Commit()
{
    if (!m_bOpen)
        return true;
    m_bOpen = false;
    // Out of the list first: the write below goes to the file.
    for (CProfileWriteBatch** link = &t_pTop; *link; link = &(*link)->m_pBelow) {
        if (*link == this) {
            *link = m_pBelow;
            break;
        }
    }
    if (!m_bOuter || SameDocument(m_doc, m_original))
        return true;
    // A later batch of the same path, opened inside this one, takes over.
    if (CProfileWriteBatch* inner = Find(m_path)) {
        inner->m_bOuter = true;
        inner->m_original = m_original;
        inner->m_doc = m_doc;
        return true;
    }
    return CProfileFile(m_path).Save(m_doc);
}

CProfileWriteBatch* CProfileWriteBatch::Find(const std::wstring& path)
{
    for (CProfileWriteBatch* batch = t_pTop; batch; batch = batch->m_pBelow)
        if (batch->m_bOuter && batch->m_path == path)
            return batch;
    return nullptr;
}

} // namespace qlm
