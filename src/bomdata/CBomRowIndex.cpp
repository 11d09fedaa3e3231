#include "bomdata/CBomRowIndex.h"

#include "platform/base/TextUtil.h"
#include "platform/base/TrimmedView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

std::size_t CBomRowIndex::ReferenceHash::operator()(std::wstring_view text) const
{
    // Each step multiplies by an odd constant, which loses nothing; the
    // bucket count, a prime, then brings the high bits into play.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(wchar_t);
    std::uint64_t hash = text.size();
    std::size_t at = 0;
    for (; at + kPerWord <= text.size(); at += kPerWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        hash = (hash ^ word) * kMultiplier;
    }
    for (; at < text.size(); ++at)
        hash = (hash ^ static_cast<std::uint64_t>(text[at])) * kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

int CBomRowIndex::Find(std::wstring_view key) const
{
    if (!m_bValid)
        Build();
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return -1;
    m_lastFound = found;
    m_bLastFound = true;
    return found->second;
}

void CBomRowIndex::Build() const
{
    m_bLastFound = false;
    m_index.clear();
    m_bUnique = true;
    for (int row = 1; row <= LastItemRow(); ++row)
        if (!m_index.emplace(qlm::Trim(m_rows[static_cast<std::size_t>(row)].m_strRef), row).second)
            m_bUnique = false;
    m_bValid = true;
}

void CBomRowIndex::Add(const std::wstring& reference, int row)
{
    // An addition may rehash the look-up, which moves its entries.
    m_bLastFound = false;
    if (m_bValid && !m_index.emplace(qlm::Trim(reference), row).second)
        m_bUnique = false;
}

void CBomRowIndex::Rename(int row, const std::wstring& oldReference)
{
    if (!m_bValid || !m_bUnique || row < 1 || row > LastItemRow()) {
        Forget();
        return;
    }
    // The index is unique: the old reference named this row alone. Its
    // entry takes the new reference (the entry and its text are reused).
    // A rename follows the look-up of the old reference, whose entry is
    // then at hand.
    const std::wstring_view renamed = qlm::TrimmedView(m_rows[static_cast<std::size_t>(row)].m_strRef);
    const std::wstring_view oldKey = qlm::TrimmedView(oldReference);
    const Map::const_iterator old = m_bLastFound && m_lastFound->first == oldKey ? m_lastFound : m_index.find(oldKey);
    m_bLastFound = false;
    if (old == m_index.end()) {
        if (!m_index.emplace(std::wstring(renamed), row).second)
            Forget();
        return;
    }
    auto entry = m_index.extract(old);
    entry.key().assign(renamed);
    entry.mapped() = row;
    const auto inserted = m_index.insert(std::move(entry));
    if (!inserted.inserted) {
        // Another row holds the new reference too: the first of the two wins.
        inserted.position->second = std::min(inserted.position->second, row);
        m_bUnique = false;
    }
}

void CBomRowIndex::Erase(int row)
{
    if (!m_bValid || !m_bUnique || row < 1 || row > LastItemRow()) {
        Forget();
        return;
    }
    m_bLastFound = false;
    // The index is unique: the row's reference names this row alone, and
    // the rows below it each move up by one.
    const auto found = m_index.find(qlm::TrimmedView(m_rows[static_cast<std::size_t>(row)].m_strRef));
    if (found == m_index.end() || found->second != row) {
        Forget();
        return;
    }
    m_index.erase(found);
    for (auto& entry : m_index)
        if (entry.second > row)
            --entry.second;
}

void CBomRowIndex::Move(int from, int to)
{
    const int last = LastItemRow();
    if (!m_bValid || !m_bUnique || from < 1 || from > last || to < 1 || to > last) {
        Forget();
        return;
    }
    // The rows between the two places each move by one towards `from`.
    const int low = std::min(from, to), high = std::max(from, to);
    const int shift = from < to ? -1 : 1;
    for (auto& entry : m_index)
        if (entry.second == from)
            entry.second = to;
        else if (entry.second >= low && entry.second <= high)
            entry.second += shift;
}

void CBomRowIndex::Swap(int k, int v)
{
    const int last = LastItemRow();
    if (!m_bValid || !m_bUnique || k < 1 || k > last || v < 1 || v > last) {
        Forget();
        return;
    }
    m_bLastFound = false;
    m_index[qlm::Trim(m_rows[static_cast<std::size_t>(k)].m_strRef)] = k;
    m_index[qlm::Trim(m_rows[static_cast<std::size_t>(v)].m_strRef)] = v;
}
