#pragma once
// The pictures exported beside a design document, as the last listing found
// them: each picture's full path and the 1-based index of the run it shows
// (0 for none). One list per process, shared by every document, holding at
// most 100 pictures (further ones are not listed); used on the
// user-interface thread only.

#include <string>
#include <vector>

class CPictureList {
public:
    static constexpr std::size_t kMaxEntries = 100;

    struct Entry {
        std::wstring path;
        int run = 0;
    };

    static CPictureList& Get();

    void Clear() { m_entries.clear(); }
    // False when the list is full.
    bool Add(std::wstring path, int run);
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The path of the n-th (1-based) picture of the run (of any run when
    // run is negative); empty when there is none.
    std::wstring Find(int n, int run) const;

private:
    CPictureList() = default;
    std::vector<Entry> m_entries;
};
