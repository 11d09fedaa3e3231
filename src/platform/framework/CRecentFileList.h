#pragma once
// The most-recently-used file list: newest first, each path once, kept in the
// application's profile file under one section ("File1", "File2", ...).

#include <string>
#include <vector>

namespace qlm {
class CProfileFile;
}
class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(std::wstring section, std::wstring entryFormat, int size);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const std::wstring& operator[](int index) const { return m_files.at(static_cast<std::size_t>(index)); }

    // Puts path first; an equal entry further down is removed, and the last
    // entry drops off when the list is full.
    void Add(const std::wstring& path);
    void Remove(int index);

    // The entries as menu items "&1 name" (ids 57616 on) in place of the
    // item being updated; an empty list shows that item's own text, grayed.
    // A name shared by two entries shows their whole paths.
    void UpdateMenu(CCmdUI* ui);
    std::wstring GetDisplayName(int index) const;

    void ReadList(const qlm::CProfileFile& profile);
    // Writes every slot; slots without a file are removed from the file.
    void WriteList(qlm::CProfileFile& profile) const;

private:
    std::wstring EntryName(int index) const;

    std::wstring m_strSection;
    std::wstring m_strEntryFormat; // "File%d"
    int m_nSize;
    std::vector<std::wstring> m_files;
    std::wstring m_strOriginal; // the text of the menu's placeholder item
};
