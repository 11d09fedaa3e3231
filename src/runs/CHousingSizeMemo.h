#pragma once
// The housing sizes a run's elements ask for again and again: for each
// rating, the width and height its housing look-up answered. Every element
// of a run sizes its body from its rating each time its boxes are laid out,
// and a run holds few ratings, so the answers are kept rather than the
// housing table searched and its row copied each time.
//
// An answer depends on the housing table and, for some rows, on whether the
// run's neutral conductor widens the housing. The memo remembers the tables
// it answers for without holding them, and the neutral choice: asked about
// other tables or another choice, it knows nothing and starts over.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CRangeTables;

class CHousingSizeMemo {
public:
    struct CSize {
        std::int32_t m_nWidth = 0;
        std::int32_t m_nHeight = 0;
    };

    // The sizes kept for `rating` from the same tables (the same object, not
    // one made later at the same address) and the same neutral choice; null
    // when there are none. The pointer lives until the next Keep.
    const CSize* Find(const std::shared_ptr<const CRangeTables>& tables, bool neutral, const std::wstring& rating) const;
    // Keeps the sizes for `rating`. Answers kept for other tables or another
    // neutral choice go first; so do all of them once the memo holds
    // kMaxRatings, which a run's ratings never reach.
    void Keep(const std::shared_ptr<const CRangeTables>& tables, bool neutral, const std::wstring& rating, CSize size);

    static constexpr std::size_t kMaxRatings = 32;

private:
    bool IsFor(const std::shared_ptr<const CRangeTables>& tables, bool neutral) const;

    struct CEntry {
        std::wstring m_strRating;
        CSize m_size;
    };
    std::weak_ptr<const CRangeTables> m_source;
    bool m_bNeutral = false;
    std::vector<CEntry> m_entries;
    // The entry found last: elements in a row mostly share their rating.
    mutable std::size_t m_nLast = 0;
};
