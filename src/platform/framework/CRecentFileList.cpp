#include "platform/framework/CRecentFileList.h"

#include "platform/base/TextFormat.h"
#include "platform/profile/CProfileFile.h"

#include <algorithm>

CRecentFileList::CRecentFileList(std::wstring section, std::wstring entryFormat, int size)
    : m_strSection(std::move(section)), m_strEntryFormat(std::move(entryFormat)), m_nSize(std::max(size, 0))
{
}

void CRecentFileList::Add(const std::wstring& path)
{
    if (path.empty() || m_nSize == 0)
        return;
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nSize)
        m_files.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_files.erase(m_files.begin() + index);
}

std::wstring CRecentFileList::EntryName(int index) const
{
    return qlm::FormatText(m_strEntryFormat, index + 1);
}

void CRecentFileList::ReadList(const qlm::CProfileFile& profile)
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::wstring path = profile.GetString(m_strSection, EntryName(i), L"");
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

void CRecentFileList::WriteList(qlm::CProfileFile& profile) const
{
    for (int i = 0; i < m_nSize; ++i) {
        if (i < GetCount())
            profile.WriteString(m_strSection, EntryName(i), m_files[static_cast<std::size_t>(i)]);
        else
            profile.DeleteKey(m_strSection, EntryName(i));
    }
}
