/*
 * Keeps one tag's entries, pairs of a fixed-length key and a record number, in step with the
 * table's records. Build makes a sorted image from the whole table, and Assign loads an image into
 * the entries that Seek and Find search. RecordWritten patches the entries when a covered record
 * changes and marks the tag stale if it cannot. Records appended beyond m_covered wait until
 * Refresh, which rebuilds a stale tag or else merges them in. Key and filter expressions must have
 * been compiled before KeyOf is used, so callers go through Compile first.
 */
#include "platform/dbf/CCdxTag.h"

#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CCdxIndex.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfExpression.h"
#include "platform/dbf/CDbfTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <utility>

namespace qlm {

namespace {

// Orders an entry's key against a sought key over the sought key's length
// (a sought key longer than the tag's keys must end in padding to match).
int ComparePrefix(std::string_view entry, std::string_view key, char fill)
{
    // Comparing over the shorter length lets a partial key match: entry "SMITH" equals the sought
    // "SM". The loop below handles a longer key: for entry "ABCD", "ABCD  " still matches, while
    // "ABCDE" puts the entry before it.
    const std::size_t n = std::min(entry.size(), key.size());
    const int c = entry.substr(0, n).compare(key.substr(0, n));
    if (c != 0)
        return c;
    for (std::size_t i = n; i < key.size(); ++i)
        if (key[i] != fill && key[i] != ' ')
            return -1;
    return 0;
}

} // namespace

// The image is taken to cover all the records the table has now; later ones count as appended.
CCdxTag::CCdxTag(CDbfTable& table, CCdxIndex& index, CCdxTagImage image)
    : m_table(table), m_index(index), m_covered(table.RecCount())
{
    Assign(std::move(image));
}

CCdxTag::~CCdxTag() = default;

void CCdxTag::Assign(CCdxTagImage image)
{
    m_def = std::move(image.def);
    m_keyLength = image.keyLength;
    m_fill = image.fill;
    m_entries = CCdxEntries(image.keyLength, image.keys, image.recNos);
}

CCdxTagImage CCdxTag::Image() const
{
    CCdxTagImage image;
    image.def = m_def;
    image.keyLength = m_keyLength;
    image.fill = m_fill;
    m_entries.CopyTo(image.keys, image.recNos);
    return image;
}

std::size_t CCdxTag::Seek(std::string_view key, bool* found) const
{
    // A descending tag holds larger keys first, so the test is turned round to stay true for a
    // leading run of entries, as the search requires. With ascending keys ADAMS, BAKER, BAKER,
    // seeking "BAK" gives position 1 and found; seeking "C" gives 3, which equals Count(), and not
    // found.
    const bool descending = m_def.descending;
    const std::size_t at = m_entries.PartitionPoint([&](std::string_view entry, std::uint32_t) {
        const int c = ComparePrefix(entry, key, m_fill);
        return descending ? c > 0 : c < 0;
    });
    if (found)
        *found = at < Count() && ComparePrefix(KeyAt(at), key, m_fill) == 0;
    return at;
}

std::size_t CCdxTag::Find(std::uint32_t recNo, const char* record)
{
    // With the record at hand, the search starts at the first entry with its key and walks the run
    // of equal keys. If the entry is not there, for instance because it was filed under an earlier
    // key, the scan of all entries below decides.
    if (record && Compile(nullptr) && m_key) {
        std::string scratch;
        std::string key(m_key->Text(record, scratch));
        key.resize(static_cast<std::size_t>(m_keyLength), m_fill);
        for (std::size_t i = Seek(key, nullptr); i < Count() && KeyAt(i) == key; ++i)
            if (RecNoAt(i) == recNo)
                return i;
    }
    for (std::size_t i = 0; i < Count(); ++i)
        if (RecNoAt(i) == recNo)
            return i;
    return kNotFound;
}

bool CCdxTag::Compile(std::string* problem)
{
    // The expressions are compiled once and the outcome is kept, failure included. Afterwards a
    // null m_key alone means that keys cannot be computed for this tag.
    if (!m_compileTried) {
        m_compileTried = true;
        std::string why;
        m_key = CDbfExpression::Compile(m_table, m_def.expression, &why);
        if (m_key && (m_key->ResultKind() != CDbfExpression::Kind::Text || FillFor(m_table, m_def) != ' ')) {
            why = "only text keys are supported: " + m_def.expression;
            m_key.reset();
        }
        if (m_key && !m_def.filter.empty()) {
            m_filter = CDbfExpression::Compile(m_table, m_def.filter, &why);
            // An unusable filter gives up the key as well; otherwise entries would be made without
            // applying the filter.
            if (!m_filter || m_filter->ResultKind() != CDbfExpression::Kind::Logical)
                m_key.reset();
        }
        if (!m_key && problem)
            *problem = why;
    }
    return m_key != nullptr;
}

bool CCdxTag::DependsOnChange(std::string_view before, std::string_view after)
{
    // Without a compiled key there is no telling which columns matter, so any changed byte counts.
    if (!Compile(nullptr))
        return before != after;
    auto differs = [&](const CDbfExpression& e) {
        for (const CDbfColumn* c : e.Columns())
            if (before.substr(static_cast<std::size_t>(c->Offset()), static_cast<std::size_t>(c->Length())) !=
                after.substr(static_cast<std::size_t>(c->Offset()), static_cast<std::size_t>(c->Length())))
                return true;
        return false;
    };
    // The first byte is the record's deletion mark and belongs to no column, so it is compared
    // separately. Both views must therefore hold a whole record.
    return differs(*m_key) || (m_filter && differs(*m_filter)) || before[0] != after[0];
}

bool CCdxTag::EntryFits(std::size_t position, const char* record)
{
    // True also means that no judgement is possible, either because the position is past the end
    // or because the key cannot be computed. False means that the record now has another key or is
    // left out by the filter.
    if (position >= Count() || !Compile(nullptr))
        return true;
    const std::optional<std::string> key = KeyOf(record);
    return key && *key == KeyAt(position);
}

bool CCdxTag::Rebuild(std::string* problem) { return Replace(Build(m_table, m_def, problem), true, problem); }

bool CCdxTag::RebuildDamaged(std::string* problem)
{
    return Replace(Build(m_table, m_def, problem), false, problem);
}

// Takes over a freshly built image, or leaves the present entries untouched when the build failed.
// Rebuild insists on the old key length, while RebuildDamaged accepts a new one. The key counts
// are dropped with the old entries, and UniqueRecordWritten counts again when it next needs them.
bool CCdxTag::Replace(std::optional<CCdxTagImage> image, bool sameLength, std::string* problem)
{
    if (!image)
        return false;
    if (sameLength && image->keyLength != m_keyLength) {
        if (problem)
            *problem = "the key length of tag " + Name() + " changed";
        return false;
    }
    Assign(std::move(*image));
    m_stale = false;
    m_covered = m_table.RecCount();
    m_keyCounts.reset();
    m_index.MarkDirty();
    return true;
}

void CCdxTag::MarkStale()
{
    m_stale = true;
    m_index.MarkDirty();
}

bool CCdxTag::NeedsRefresh() const { return m_stale || m_table.RecCount() > m_covered; }

bool CCdxTag::Refresh(std::string* problem)
{
    // Staleness is tested first because a rebuild reads every record, appended ones included.
    if (m_stale)
        return Rebuild(problem);
    if (m_table.RecCount() > m_covered)
        return AddAppended(problem);
    return true;
}

bool CCdxTag::Maintainable(std::string* problem) { return Compile(problem); }

// Requires a successful Compile, since m_key is used unchecked. No value means that the filter
// leaves the record out. With a key length of 5, "SMITHSON" is cut to "SMITH" and "AB" is padded
// to "AB   ", so keys can be compared byte by byte with the entries.
std::optional<std::string> CCdxTag::KeyOf(const char* record)
{
    if (m_filter && !m_filter->Test(record))
        return std::nullopt;
    std::string scratch;
    std::string key(m_key->Text(record, scratch).substr(0, static_cast<std::size_t>(m_keyLength)));
    key.resize(static_cast<std::size_t>(m_keyLength), m_fill);
    return key;
}

// Finds where the exact pair of key and record number stands or would be inserted. Equal keys are
// ordered by record number, ascending or descending like the tag, so even among duplicates one
// position is right.
std::size_t CCdxTag::LowerBound(std::string_view key, std::uint32_t recNo) const
{
    const bool descending = m_def.descending;
    return m_entries.PartitionPoint([&](std::string_view entry, std::uint32_t r) {
        const int c = entry.compare(key);
        return descending ? (c > 0 || (c == 0 && r > recNo)) : (c < 0 || (c == 0 && r < recNo));
    });
}

void CCdxTag::RecordWritten(std::uint32_t recNo, std::string_view before, std::string_view after)
{
    // A stale tag will be rebuilt anyway, and a record beyond m_covered has no entry yet;
    // AddAppended will read it in its latest state.
    if (m_stale || static_cast<long>(recNo) > m_covered || !DependsOnChange(before, after))
        return;
    if (!Compile(nullptr)) {
        MarkStale();
        return;
    }
    const std::optional<std::string> old = KeyOf(before.data());
    const std::optional<std::string> key = KeyOf(after.data());
    // This also covers a record that the filter leaves out both before and after, where neither
    // side has a key.
    if (old == key)
        return;
    if (m_def.unique) {
        UniqueRecordWritten(recNo, old, key);
        return;
    }
    if (old && key) {
        if (!Move(*old, *key, recNo))
            MarkStale(); // the keys did not hold the record as expected
        else
            m_index.MarkDirty();
        return;
    }
    // Reached when the filter's answer changed: the record either leaves the tag or enters it. A
    // missing old entry shows that the entries disagree with the table, so they are left for a
    // rebuild.
    if (old && !Erase(*old, recNo)) {
        MarkStale();
        return;
    }
    if (key)
        Insert(*key, recNo);
    m_index.MarkDirty();
}

bool CCdxTag::Move(std::string_view old, std::string_view key, std::uint32_t recNo)
{
    if (!Erase(old, recNo))
        return false;
    // The insert position is looked up after the erase, which has shifted the entries behind it.
    Insert(key, recNo);
    return true;
}

bool CCdxTag::Erase(std::string_view key, std::uint32_t recNo)
{
    // LowerBound gives a position even when the pair is absent, so both key and record number are
    // checked before anything is removed.
    const std::size_t at = LowerBound(key, recNo);
    if (at >= Count() || RecNoAt(at) != recNo || KeyAt(at) != key)
        return false;
    m_entries.Erase(at);
    return true;
}

void CCdxTag::Insert(std::string_view key, std::uint32_t recNo)
{
    m_entries.Insert(LowerBound(key, recNo), key, recNo);
}

// A unique tag holds each key once, for the first record that has it. How
// many records have each key tells whether a key given up passes on to
// another record, which only then is looked for.
void CCdxTag::UniqueRecordWritten(std::uint32_t recNo, const std::optional<std::string>& old,
                                  const std::optional<std::string>& key)
{
    // Counts made in this call already reflect the write, so only counts from an earlier call are
    // adjusted below. Doing both would count the change twice.
    const bool counted = m_keyCounts.has_value();
    if (!counted) { // counted from the table, which holds the new record already
        m_keyCounts.emplace();
        for (long r = 1; r <= m_covered; ++r) {
            const char* record = m_table.ReadRecord(r);
            if (!record) {
                m_keyCounts.reset();
                MarkStale();
                return;
            }
            if (std::optional<std::string> k = KeyOf(record))
                ++(*m_keyCounts)[*k];
        }
    }
    auto& counts = *m_keyCounts;
    // The lowest number in an ascending tag, or the highest in a descending one, makes LowerBound
    // land on the key's single entry whatever record it names.
    const std::uint32_t first = m_def.descending ? 0xFFFFFFFFu : 0u;
    if (old) {
        if (counted && counts[*old] > 0)
            --counts[*old];
        // Suppose records 3 and 5 have key A and record 3 changes to B. The entry A/3 is erased,
        // the count for A is 1, and the scan finds record 5, which gets the entry. If Erase fails
        // because another record holds the entry, nothing needs passing on.
        if (Erase(*old, recNo) && counts[*old] > 0) {
            for (long r = 1; r <= m_covered; ++r) {
                const char* record = m_table.ReadRecord(r);
                if (record && KeyOf(record) == *old) {
                    Insert(*old, static_cast<std::uint32_t>(r));
                    break;
                }
            }
        }
    }
    if (key) {
        if (counted)
            ++counts[*key];
        const std::size_t at = LowerBound(*key, first);
        if (at < Count() && KeyAt(at) == *key) {
            // The lowest record number keeps the key: if B is held by record 7 and record 3 now
            // has it too, the entry is changed to 3.
            if (RecNoAt(at) > recNo)
                m_entries.SetRecNoAt(at, recNo);
        } else {
            Insert(*key, recNo);
        }
    }
    m_index.MarkDirty();
}

bool CCdxTag::AddAppended(std::string* problem)
{
    if (!Compile(problem))
        return false;
    const auto klen = static_cast<std::size_t>(m_keyLength);
    const long count = m_table.RecCount();
    // The new entries in ascending order (equal keys by record number).
    std::vector<std::pair<std::string, std::uint32_t>> added;
    for (long r = m_covered + 1; r <= count; ++r) {
        const char* record = m_table.ReadRecord(r);
        if (!record) {
            if (problem)
                *problem = "record " + std::to_string(r) + " cannot be read";
            return false;
        }
        if (std::optional<std::string> key = KeyOf(record)) {
            if (m_keyCounts)
                ++(*m_keyCounts)[*key];
            added.emplace_back(std::move(*key), static_cast<std::uint32_t>(r));
        }
    }
    // Records were added in ascending number, so a stable sort on the key alone keeps equal keys
    // in record order.
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Merged with the held entries, walked in ascending order; appended
    // records come after every held one, so equal keys keep theirs first.
    const bool descending = m_def.descending;
    const std::size_t held = Count();
    // Reads a descending tag from its far end, so the merge sees ascending keys in both cases.
    auto heldAt = [&](std::size_t i) { return descending ? held - 1 - i : i; };
    CCdxTagImage merged;
    merged.def = m_def;
    merged.keyLength = m_keyLength;
    merged.fill = m_fill;
    merged.keys.reserve((held + added.size()) * klen);
    merged.recNos.reserve(held + added.size());
    auto push = [&](std::string_view key, std::uint32_t recNo) {
        // Equal keys are adjacent in the merge, so comparing with the last one pushed is enough to
        // keep a unique tag's first record.
        if (m_def.unique && !merged.recNos.empty() && merged.KeyAt(merged.Count() - 1) == key)
            return;
        merged.keys.append(key);
        merged.recNos.push_back(recNo);
    };
    std::size_t i = 0, j = 0;
    while (i < held || j < added.size()) {
        // On a tie the held entry goes first. Held A/1, C/2 and added A/3, B/4 give A/1, A/3, B/4,
        // C/2; a unique tag drops A/3.
        if (j == added.size() || (i < held && KeyAt(heldAt(i)) <= std::string_view(added[j].first))) {
            push(KeyAt(heldAt(i)), RecNoAt(heldAt(i)));
            ++i;
        } else {
            push(added[j].first, added[j].second);
            ++j;
        }
    }
    // Turns the ascending result back into the tag's own order. The copy supplies buffers of the
    // right size, and each key slot is then overwritten from the opposite end.
    if (descending) {
        CCdxTagImage reversed = merged;
        for (std::size_t k = 0; k < merged.Count(); ++k) {
            const std::size_t from = merged.Count() - 1 - k;
            reversed.keys.replace(k * klen, klen, merged.KeyAt(from));
            reversed.recNos[k] = merged.recNos[from];
        }
        merged = std::move(reversed);
    }
    // Only now do the entries and m_covered change, so a record that could not be read leaves both
    // as they were.
    Assign(std::move(merged));
    m_covered = count;
    m_index.MarkDirty();
    return true;
}

// Only an expression that is, apart from outer spaces, the name of a column of a listed type gets
// a zero byte. Compile and Build refuse such tags, so the keys computed here are padded with
// spaces.
char CCdxTag::FillFor(const CDbfTable& table, const CCdxTagDef& def)
{
    std::string_view e = def.expression;
    while (!e.empty() && e.front() == ' ')
        e.remove_prefix(1);
    while (!e.empty() && e.back() == ' ')
        e.remove_suffix(1);
    const CDbfColumn* column = table.FindColumn(e);
    if (column && std::strchr("NFIBYDT", column->Type()))
        return '\0';
    return ' ';
}

std::optional<CCdxTagImage> CCdxTag::Build(CDbfTable& table, const CCdxTagDef& def, std::string* problem)
{
    auto fail = [&](std::string why) -> std::optional<CCdxTagImage> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    if (def.name.empty() || def.name.size() > static_cast<std::size_t>(CCdxFile::kTagNameLength))
        return fail("bad tag name '" + def.name + "'");
    std::string why;
    auto key = CDbfExpression::Compile(table, def.expression, &why);
    if (!key)
        return fail(why);
    // Other programs keep a numeric or date field's keys as numbers.
    if (key->ResultKind() != CDbfExpression::Kind::Text || FillFor(table, def) != ' ')
        return fail("only text keys are supported: " + def.expression);
    std::unique_ptr<CDbfExpression> filter;
    if (!def.filter.empty()) {
        filter = CDbfExpression::Compile(table, def.filter, &why);
        if (!filter)
            return fail(why);
        if (filter->ResultKind() != CDbfExpression::Kind::Logical)
            return fail("the filter is not a condition: " + def.filter);
    }
    const int keyLength = key->TextLength();
    if (keyLength < 1 || keyLength > CCdxFile::kMaxKeyLength)
        return fail("key length " + std::to_string(keyLength) + " out of range: " + def.expression);

    CCdxTagImage image;
    image.def = def;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : image.def.name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    image.keyLength = keyLength;
    image.fill = ' ';
    const auto klen = static_cast<std::size_t>(keyLength);
    std::string keys;
    std::vector<std::uint32_t> recNos;
    std::string scratch;
    const long count = table.RecCount();
    keys.reserve(klen * static_cast<std::size_t>(count));
    for (long r = 1; r <= count; ++r) {
        const char* record = table.ReadRecord(r);
        if (!record)
            return fail("record " + std::to_string(r) + " cannot be read");
        if (filter && !filter->Test(record))
            continue;
        const std::string_view k = key->Text(record, scratch);
        // Every key takes exactly klen bytes, cut or padded, so key i starts at i * klen and keyOf
        // below can find it without stored offsets.
        const std::size_t before = keys.size();
        keys.append(k.substr(0, klen));
        keys.resize(before + klen, image.fill);
        recNos.push_back(static_cast<std::uint32_t>(r));
    }

    // Ascending, equal keys by record number; a descending tag holds the
    // same entries from the other end.
    std::vector<std::size_t> order(recNos.size());
    // Sorts positions instead of moving keys, so a key and its record number stay paired. Keys B,
    // A, B for records 1, 2, 3 give the order 1, 0, 2, that is A/2, B/1, B/3.
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto keyOf = [&](std::size_t i) { return std::string_view(keys).substr(i * klen, klen); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
    // Must run after the sort, which makes equal keys adjacent, and before the reversal, which
    // would put the last record first. In the example B/3 goes, and a descending tag then holds
    // B/1, A/2.
    if (def.unique) // the first record of a key keeps it
        order.erase(std::unique(order.begin(), order.end(),
                                [&](std::size_t a, std::size_t b) { return keyOf(a) == keyOf(b); }),
                    order.end());
    if (def.descending)
        std::reverse(order.begin(), order.end());
    image.keys.reserve(order.size() * klen);
    image.recNos.reserve(order.size());
    for (std::size_t i : order) {
        image.keys.append(keyOf(i));
        image.recNos.push_back(recNos[i]);
    }
    return image;
}

} // namespace qlm
