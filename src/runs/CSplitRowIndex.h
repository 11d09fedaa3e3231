#pragma once
// The split rows of one table, indexed for the look-up "the first row whose
// pattern matches a reference". The rows are sorted into lists by the
// character they need at one position of the reference (the position that
// parts them best); a row whose pattern holds no plain character there
// ("#", "?", "*", or a pattern too short) joins every list. A look-up tests
// only the rows of the list the reference's character names, in table
// order, so it answers what a test of every row in turn answers.
//
// The index keeps its own copy of the rows and remembers the tables it was
// built from without holding them, so that its owner can tell when the
// tables it reads are other ones and build it again. It also keeps the
// answers to the last references sought: a run's chain ends ask for the
// same few references again and again.

#include "runs/CSplitRow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSplitRowIndex {
public:
    // Indexes a copy of the rows; `source` is the object they were read
    // from (null: none).
    void Build(const std::shared_ptr<const void>& source, std::vector<CSplitRow> rows);
    // True when the index was built from `source` (the same object, not an
    // object made later at the same address).
    bool IsBuiltFrom(const std::shared_ptr<const void>& source) const;

    // The first row whose pattern matches the reference; null when none.
    // The row lives until the index is built again or goes.
    const CSplitRow* Find(std::wstring_view reference) const;

    const std::vector<CSplitRow>& Rows() const { return m_rows; }

    // The most answers kept; past it they are forgotten and kept anew.
    static constexpr std::size_t kMaxAnswers = 32;

private:
    const std::vector<std::uint32_t>& Candidates(std::wstring_view reference) const;
    const CSplitRow* Search(std::wstring_view reference) const;

    // A reference sought and the position of the row found (-1: none); a
    // position, not a pointer, so that a copy of the index answers from
    // its own rows.
    struct CAnswer {
        std::wstring m_strReference;
        int m_nRow = -1;
    };

    std::vector<CSplitRow> m_rows;
    std::weak_ptr<const void> m_source;
    bool m_built = false;
    std::size_t m_position = 0;
    std::unordered_map<wchar_t, std::vector<std::uint32_t>> m_lists;
    // The rows with no plain character at the position.
    std::vector<std::uint32_t> m_open;
    // Emptied by Build.
    mutable std::vector<CAnswer> m_answers;
};
