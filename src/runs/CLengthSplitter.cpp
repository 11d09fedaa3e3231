#include "runs/CLengthSplitter.h"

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
    m_nMinimumLeftover = minimumLeftover;
    m_nFlag = flag;
    m_arrSorted.clear();
    m_memo.clear();

    std::size_t count = 0;
    while (count < lengths.size() && lengths[count] != 0)
        ++count;
    if (count == 0)
        return total;

    // Distinct usable lengths, ascending; the key maps each to the caller's
    // letter (the last of equal entries).
    std::wstring key;
    std::int32_t floor = 0;
    for (;;) {
        std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
        std::size_t position = count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t value = lengths[i];
            if (value > floor && value < kLengthLimit && value <= smallest) {
                smallest = value;
                position = i;
            }
        }
        if (position == count)
            break;
        m_arrSorted.push_back(smallest);
        key.push_back(static_cast<wchar_t>(L'1' + position));
        floor = smallest;
    }
    if (m_arrSorted.empty())
        return total;

    const std::size_t top = m_arrSorted.size() - 1;
    const std::int32_t result = Search(total, top).result;
    std::wstring pattern;
    AppendPieces(total, top, pattern);
    for (const wchar_t piece : pattern)
        out.push_back(key[static_cast<std::size_t>(piece - L'1')]);
    return result;
}

const CLengthSplitter::Outcome& CLengthSplitter::Search(std::int32_t rest, std::size_t k)
{
    const std::uint64_t stateKey = StateKey(rest, k);
    if (const auto found = m_memo.find(stateKey); found != m_memo.end())
        return found->second;

    Outcome outcome;
    const std::int32_t length = m_arrSorted[k];
    const std::int32_t q = rest / length;
    if (q <= 0) {
        // No piece of this length fits: the smaller lengths take the rest.
        if (k == 0) {
            outcome.result = rest;
        } else {
            outcome.result = Search(rest, k - 1).result;
            outcome.inner = true;
        }
        return m_memo[stateKey] = outcome;
    }

    Outcome best{rest % length, q, false};
    if (best.result != 0 && k > 0) {
        best.result = Search(best.result, k - 1).result;
        best.inner = true;
    }
    if (best.result == 0)
        return m_memo[stateKey] = best;

    for (std::int32_t j = q - 1; j >= 0; --j) {
        Outcome candidate{rest - j * length, j, false};
        if (k > 0) {
            candidate.result = Search(candidate.result, k - 1).result;
            candidate.inner = true;
        }
        if (candidate.result == 0)
            return m_memo[stateKey] = candidate;
        if (candidate.result >= m_nMinimumLeftover &&
            (best.result < m_nMinimumLeftover || candidate.result < best.result))
            best = candidate;
    }
    if (best.result >= m_nMinimumLeftover)
        return m_memo[stateKey] = best;
    outcome.result = rest; // nothing acceptable: no pieces
    return m_memo[stateKey] = outcome;
}

void CLengthSplitter::AppendPieces(std::int32_t rest, std::size_t k, std::wstring& pattern) const
{
    for (;;) {
        const Outcome& outcome = m_memo.at(StateKey(rest, k));
        pattern.append(static_cast<std::size_t>(outcome.count), static_cast<wchar_t>(L'1' + k));
        if (!outcome.inner || k == 0)
            return;
        rest -= outcome.count * m_arrSorted[k];
        --k;
    }
}
