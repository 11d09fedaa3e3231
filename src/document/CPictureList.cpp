#include "document/CPictureList.h"

CPictureList& CPictureList::Get()
{
    static CPictureList list;
    return list;
}

bool CPictureList::Add(std::wstring path, int run)
{
    if (m_entries.size() >= kMaxEntries)
        return false;
    m_entries.push_back(Entry{std::move(path), run});
    return true;
}

std::wstring CPictureList::Find(int n, int run) const
{
    int seen = 0;
    for (const Entry& entry : m_entries)
        if ((run < 0 || entry.run == run) && ++seen == n)
            return entry.path;
    return {};
}
