#pragma once
// Finds how a straight length is made of a few standard lengths: each
// length may be used any number of times, an exact fit wins, and otherwise
// the smallest leftover that is not below a given minimum (the leftover is
// later made as a made-to-measure piece or reported).
//
// The search tries the largest length first, with as many pieces as fit and
// then one fewer at a time; the first exact fit found wins, and of equal
// inexact leftovers the one found first stays. Its result for a given rest
// and length depends on nothing else, so each is worked out once: the cost
// stays bounded by the number of distinct rests rather than growing with the
// product of the piece counts. A splitter kept for many calls keeps what it
// worked out for each of the last kMemoSets lists of lengths and minimum
// leftovers it was asked with, together with the usable lengths and the
// letters read from the list: a caller that goes back and forth between a
// few lists reads each of them once. With them it keeps each finished split
// (result and pieces by total), so that a total asked again is answered
// without a search. A list's states, and its finished splits, start afresh
// when they reach kMemoLimit.

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class CLengthSplitter {
public:
    // Lengths at or above this are never used.
    static constexpr std::int32_t kLengthLimit = 1048576;
    // The most search states kept between calls, per pair of lengths and
    // minimum leftover, and the most pairs kept.
    static constexpr std::size_t kMemoLimit = 65536;
    static constexpr std::size_t kMemoSets = 4;

    CLengthSplitter() = default;
    virtual ~CLengthSplitter() = default;

    // Splits `total` into the allowed lengths (read up to the first 0 entry
    // or the end of the span). Appends one character per piece to `out`,
    // largest pieces first: "1" for the caller's first entry, "2" for the
    // second and so on (of equal entries, the last one names the length).
    // Returns 0 for an exact fit, else the leftover of the chosen
    // combination; when nothing acceptable exists, `total` itself with `out`
    // unchanged. Entries of 0 or less, or of kLengthLimit or more, are never
    // used. `flag` is kept for the caller and does not change the search.
    std::int32_t Split(std::int32_t total, std::span<const std::int32_t> lengths, std::int32_t minimumLeftover,
                       std::int32_t flag, std::wstring& out);

private:
    // The outcome of the search from one state (rest, index of the largest
    // length it may use): its result and the pieces it places: `count` of
    // the length, then those of the state (rest - count x length, index - 1)
    // when `inner` is set.
    struct Outcome {
        std::int32_t result = 0;
        std::int32_t count = 0;
        bool inner = false;
    };

    // The answer to one total: what Split returned and the letters it
    // appended.
    struct Finished {
        std::int32_t result = 0;
        std::wstring pieces;
    };

    // One list of lengths as the caller gave it (up to the first 0) and one
    // minimum leftover: the usable lengths (distinct, ascending), the
    // caller's letter of each, the search states worked out for them and
    // the finished splits by total.
    struct Memo {
        std::vector<std::int32_t> lengths;
        std::int32_t minimumLeftover = 0;
        std::vector<std::int32_t> sorted;
        std::wstring key;
        std::unordered_map<std::uint64_t, Outcome> states;
        std::unordered_map<std::int32_t, Finished> finished;
    };

    // Makes the memo of this list and this minimum the current one: a kept
    // one, or else one read afresh in place of the oldest.
    void SelectMemo(std::span<const std::int32_t> lengths, std::int32_t minimumLeftover);
    // Reads the usable lengths and their letters from the list.
    static void ReadLengths(std::span<const std::int32_t> lengths, Memo& memo);
    const Outcome& Search(std::int32_t rest, std::size_t k);
    // Appends the caller's letter of each piece the state (rest, k) places.
    void AppendPieces(std::int32_t rest, std::size_t k, std::wstring& out) const;

    std::vector<Memo> m_memos;
    std::size_t m_nCurrent = 0;
    std::size_t m_nNextReplaced = 0;
    std::int32_t m_nFlag = 0;
};
