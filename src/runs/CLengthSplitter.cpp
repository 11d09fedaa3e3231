/*
 * Splits a length by a memoised recursion over the usable lengths, from the largest index down to
 * 0. Split picks the memo for the list and minimum, returns a finished answer if it has one, and
 * otherwise runs Search and then lets AppendPieces walk the stored states to write the letters.
 * Search and AppendPieces both work on the memo at m_nCurrent, so SelectMemo must run first.
 */
#include "runs/CLengthSplitter.h"

#include <algorithm>
#include <limits>

namespace {

std::uint64_t StateKey(std::int32_t rest, std::size_t k)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(rest)) << 32) | static_cast<std::uint32_t>(k);
}

} // namespace

std::int32_t CLengthSplitter::Split(std::int32_t total, std::span<const std::int32_t> lengths,
                                    std::int32_t minimumLeftover, std::int32_t flag, std::wstring& out)
{
    m_nFlag = flag;

    std::size_t count = 0;
    while (count < lengths.size() && lengths[count] != 0)
        ++count;
    SelectMemo(lengths.first(count), minimumLeftover);
    Memo& memo = m_memos[m_nCurrent];
    // Without a usable length the index of the largest one, size minus 1, would wrap around.
    if (memo.sorted.empty())
        return total;
    if (const auto found = memo.finished.find(total); found != memo.finished.end()) {
        out += found->second.pieces;
        return found->second.result;
    }
    // States are dropped only here, before a search starts: AppendPieces needs every state on the
    // chosen path, so the map may grow past the limit during one search.
    if (memo.states.size() >= kMemoLimit)
        memo.states.clear();
    if (memo.finished.size() >= kMemoLimit)
        memo.finished.clear();
    const std::size_t top = memo.sorted.size() - 1;
    const std::int32_t result = Search(total, top).result;
    // The caller's text may already hold letters; only those added from here on belong to this
    // total.
    const std::size_t before = out.size();
    AppendPieces(total, top, out);
    memo.finished.emplace(total, Finished{result, out.substr(before)});
    return result;
}

void CLengthSplitter::SelectMemo(std::span<const std::int32_t> lengths, std::int32_t minimumLeftover)
{
    auto matches = [&](const Memo& memo) {
        return memo.minimumLeftover == minimumLeftover && std::ranges::equal(lengths, memo.lengths);
    };
    // Most calls repeat the list of the call before.
    if (m_nCurrent < m_memos.size() && matches(m_memos[m_nCurrent]))
        return;
    for (std::size_t i = 0; i < m_memos.size(); ++i) {
        if (matches(m_memos[i])) {
            m_nCurrent = i;
            return;
        }
    }
    if (m_memos.size() < kMemoSets) {
        m_nCurrent = m_memos.size();
        m_memos.emplace_back();
    } else {
        // Once all sets are in use they are replaced in turn, in the order they were filled,
        // however recently one was used.
        m_nCurrent = m_nNextReplaced;
        m_nNextReplaced = (m_nNextReplaced + 1) % kMemoSets;
    }
    Memo& memo = m_memos[m_nCurrent];
    memo.lengths.assign(lengths.begin(), lengths.end());
    memo.minimumLeftover = minimumLeftover;
    ReadLengths(lengths, memo);
    memo.states.clear();
    memo.finished.clear();
}

void CLengthSplitter::ReadLengths(std::span<const std::int32_t> lengths, Memo& memo)
{
    // Distinct usable lengths, ascending; the key maps each to the caller's
    // letter (the last of equal entries).
    memo.sorted.clear();
    memo.key.clear();
    std::int32_t floor = 0;
    for (;;) {
        std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
        std::size_t position = lengths.size();
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            const std::int32_t value = lengths[i];
            // Being above the floor skips entries of 0 or less and lengths already taken; "<="
            // lets a later equal entry win. The list 3000, 2000, 3000 gives sorted 2000, 3000 and
            // key "23".
            if (value > floor && value < kLengthLimit && value <= smallest) {
                smallest = value;
                position = i;
            }
        }
        if (position == lengths.size())
            break;
        memo.sorted.push_back(smallest);
        memo.key.push_back(static_cast<wchar_t>(L'1' + position));
        floor = smallest;
    }
}

const CLengthSplitter::Outcome& CLengthSplitter::Search(std::int32_t rest, std::size_t k)
{
    Memo& memo = m_memos[m_nCurrent];
    const std::uint64_t stateKey = StateKey(rest, k);
    if (const auto found = memo.states.find(stateKey); found != memo.states.end())
        return found->second;

    Outcome outcome;
    const std::int32_t length = memo.sorted[k];
    const std::int32_t q = rest / length;
    if (q <= 0) {
        // No piece of this length fits: the smaller lengths take the rest.
        if (k == 0) {
            outcome.result = rest;
        } else {
            outcome.result = Search(rest, k - 1).result;
            outcome.inner = true;
        }
        return memo.states[stateKey] = outcome;
    }

    // Starts with as many pieces as fit. For 7000 from 3000 and 2000, two of 3000 leave 1000,
    // which 2000 cannot fill; the loop below then tries one, and the 4000 left is an exact two of
    // 2000.
    Outcome best{rest % length, q, false};
    if (best.result != 0 && k > 0) {
        best.result = Search(best.result, k - 1).result;
        best.inner = true;
    }
    if (best.result == 0)
        return memo.states[stateKey] = best;

    // Goes down to 0 pieces, so the smaller lengths also get the whole rest.
    for (std::int32_t j = q - 1; j >= 0; --j) {
        Outcome candidate{rest - j * length, j, false};
        if (k > 0) {
            candidate.result = Search(candidate.result, k - 1).result;
            candidate.inner = true;
        }
        if (candidate.result == 0)
            return memo.states[stateKey] = candidate;
        // An acceptable leftover replaces one below the minimum even when larger. For 3100 from
        // 3000 and 2000 with minimum 500, the leftover 100 gives way to 1100, made with one piece
        // of 2000.
        if (candidate.result >= memo.minimumLeftover &&
            (best.result < memo.minimumLeftover || candidate.result < best.result))
            best = candidate;
    }
    if (best.result >= memo.minimumLeftover)
        return memo.states[stateKey] = best;
    outcome.result = rest; // nothing acceptable: no pieces
    return memo.states[stateKey] = outcome;
}

void CLengthSplitter::AppendPieces(std::int32_t rest, std::size_t k, std::wstring& out) const
{
    const Memo& memo = m_memos[m_nCurrent];
    for (;;) {
        // Search stored each state this walk reaches, so at() finds it. A state with count 0 adds
        // no letter and passes the same rest to the next smaller length.
        const Outcome& outcome = memo.states.at(StateKey(rest, k));
        out.append(static_cast<std::size_t>(outcome.count), memo.key[k]);
        if (!outcome.inner || k == 0)
            return;
        rest -= outcome.count * memo.sorted[k];
        --k;
    }
}
