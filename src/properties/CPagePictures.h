#pragma once
// The pictures a page's picture list draws: bitmaps made from the
// program's element pictures, by name, in list order. A name the program
// has no picture of (or a host that cannot show pictures) leaves that
// entry empty: the list draws no picture for it.

#include <memory>
#include <string>
#include <vector>

class CBitmap;

class CPagePictures {
public:
    CPagePictures();
    ~CPagePictures();
    CPagePictures(const CPagePictures&) = delete;
    CPagePictures& operator=(const CPagePictures&) = delete;

    // Frees the previous pictures and makes those of the names.
    void Load(const std::vector<std::wstring>& names);
    // The list's picture table (one entry per name); null while empty.
    CBitmap** Table();
    int Count() const { return static_cast<int>(m_pointers.size()); }

private:
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;
    std::vector<CBitmap*> m_pointers;
};
