/*
 * Keeps a bounded list of paths in memory, moves it to and from numbered profile entries, and
 * rebuilds the matching menu items. Index 0 is the newest path, and the same order serves the
 * profile numbers, the command ids and the digits in the menu. ReadList replaces the whole list,
 * so it belongs before the first Add.
 */
#include "platform/framework/CRecentFileList.h"

#include "platform/base/PathUtil.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/core/CCmdUI.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CMenuCmdUI.h"
#include "platform/core/FrameworkIds.h"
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
    // The comparison is exact, so two spellings of one path count as two entries.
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
    // Entries count from 1: index 0 with the format "File%d" gives "File1".
    return qlm::FormatText(m_strEntryFormat, index + 1);
}

void CRecentFileList::ReadList(const qlm::CProfileFile& profile)
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const std::wstring path = profile.GetString(m_strSection, EntryName(i), L"");
        // Empty slots and repeats are skipped, so later entries move up: File1 and File3 alone
        // become indexes 0 and 1.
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

// The index must be valid, as operator[] throws std::out_of_range otherwise.
std::wstring CRecentFileList::GetDisplayName(int index) const
{
    const std::wstring& path = (*this)[index];
    const std::wstring name = qlm::FileNamePart(path);
    for (int i = 0; i < GetCount(); ++i)
        if (i != index && qlm::FileNamePart((*this)[i]) == name)
            return path;
    return name;
}

void CRecentFileList::UpdateMenu(CCmdUI* ui)
{
    auto* menuUI = dynamic_cast<CMenuCmdUI*>(ui);
    // Anything but a menu item, such as a button, has no list to show and is just enabled or
    // disabled.
    if (!menuUI) {
        ui->Enable(GetCount() > 0);
        return;
    }
    CMenu& menu = *menuUI->m_pMenu;
    const UINT first = ui->m_nIndex;
    // Read once, before the first deletion: afterwards this position holds a file name and not the
    // placeholder's text.
    if (m_strOriginal.empty())
        m_strOriginal = menu.GetMenuString(first, MF_BYPOSITION);
    // Clears by the whole capacity, not the current count, because the menu may still show more
    // files than the list now has.
    for (int i = 0; i < m_nSize && i <= static_cast<int>(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1); ++i)
        menu.DeleteMenu(ID_FILE_MRU_FILE1 + static_cast<UINT>(i), MF_BYCOMMAND);
    if (GetCount() == 0) {
        menu.InsertMenu(first, MF_BYPOSITION | MF_GRAYED, ID_FILE_MRU_FILE1, m_strOriginal);
        ui->m_nIndex = first;
        ui->m_bEnableChanged = true;
        ui->m_bEnabled = false;
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        std::wstring name = GetDisplayName(i);
        // A single & would mark the next letter as the menu's access key; && shows one & in the
        // name.
        qlm::ReplaceAll(name, L"&", L"&&");
        const std::wstring text = qlm::FormatText(L"&%d ", i + 1) + name;
        menu.InsertMenu(first + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                        text);
    }
    // Left on the last inserted item, so a caller that goes on from m_nIndex does not visit the
    // new items again: three files from position 5 give 7.
    ui->m_nIndex = first + static_cast<UINT>(GetCount()) - 1;
    ui->m_bEnableChanged = true;
    ui->m_bEnabled = true;
}
