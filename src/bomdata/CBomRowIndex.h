#pragma once
// The look-up of a bill's item rows by reference: the first item row of
// each trimmed reference, so that finding a row needs no search. The index
// reads the rows it was made for (item rows 1 to size - 2; the title and
// append rows are never in it) and is made again on the first look-up after
// it was forgotten. The bill keeps it in step through additions, deletions,
// moves and renames while no two rows share a reference; any other change
// of a reference forgets it.
//
// References are hashed eight bytes at a step: a look-up hashes one per row
// found, many thousand times a calculation.

#include "bomdata/CBomRow.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBomRowIndex {
public:
    explicit CBomRowIndex(const std::vector<CBOMRow>& rows) : m_rows(rows) {}
    CBomRowIndex(const CBomRowIndex&) = delete;
    CBomRowIndex& operator=(const CBomRowIndex&) = delete;

    // The first item row of the key (already trimmed); -1 when none.
    int Find(std::wstring_view key) const;
    // Made again on the next look-up.
    void Forget()
    {
        m_bValid = false;
        m_bLastFound = false;
    }
    // After item row `row` was added with the reference.
    void Add(const std::wstring& reference, int row);
    // After the row's reference changed from `oldReference`.
    void Rename(int row, const std::wstring& oldReference);
    // Before item row `row` is erased from the rows.
    void Erase(int row);
    // After the row at `from` moved to `to`.
    void Move(int from, int to);
    // After rows k and v swapped places.
    void Swap(int k, int v);

private:
    struct ReferenceHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view text) const;
    };
    using Map = std::unordered_map<std::wstring, int, ReferenceHash, std::equal_to<>>;

    void Build() const;
    int LastItemRow() const { return static_cast<int>(m_rows.size()) - 2; }

    const std::vector<CBOMRow>& m_rows;
    mutable Map m_index;
    mutable bool m_bValid = false;
    mutable bool m_bUnique = true; // no two item rows share a reference
    // The entry the last look-up found, which a rename of that reference
    // takes without hashing it again. Let go by every change of the look-up
    // but the moves of rows, which keep the entries where they are.
    mutable Map::const_iterator m_lastFound{};
    mutable bool m_bLastFound = false;
};
