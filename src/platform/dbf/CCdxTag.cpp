#include "platform/dbf/CCdxTag.h"

#include "platform/dbf/CCdxFile.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfExpression.h"
#include "platform/dbf/CDbfTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

namespace qlm {

namespace {

// Orders an entry's key against a sought key over the sought key's length
// (a sought key longer than the tag's keys must end in padding to match).
int ComparePrefix(std::string_view entry, std::string_view key, char fill)
{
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

CCdxTag::CCdxTag(CDbfTable& table, CCdxIndex& index, CCdxTagImage image)
    : m_table(table), m_index(index), m_image(std::move(image))
{
}

CCdxTag::~CCdxTag() = default;

std::size_t CCdxTag::Seek(std::string_view key, bool* found) const
{
    const bool descending = m_image.def.descending;
    std::size_t lo = 0, hi = Count();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = ComparePrefix(KeyAt(mid), key, m_image.fill);
        const bool before = descending ? c > 0 : c < 0;
        if (before)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (found)
        *found = lo < Count() && ComparePrefix(KeyAt(lo), key, m_image.fill) == 0;
    return lo;
}

std::size_t CCdxTag::Find(std::uint32_t recNo, const char* record)
{
    if (record && Compile(nullptr) && m_key) {
        std::string scratch;
        std::string key(m_key->Text(record, scratch));
        key.resize(static_cast<std::size_t>(m_image.keyLength), m_image.fill);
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
    if (!m_compileTried) {
        m_compileTried = true;
        std::string why;
        m_key = CDbfExpression::Compile(m_table, m_image.def.expression, &why);
        if (m_key && m_key->ResultKind() != CDbfExpression::Kind::Text) {
            why = "only text keys are supported: " + m_image.def.expression;
            m_key.reset();
        }
        if (m_key && !m_image.def.filter.empty()) {
            m_filter = CDbfExpression::Compile(m_table, m_image.def.filter, &why);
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
    if (!Compile(nullptr))
        return before != after;
    auto differs = [&](const CDbfExpression& e) {
        for (const CDbfColumn* c : e.Columns())
            if (before.substr(static_cast<std::size_t>(c->Offset()), static_cast<std::size_t>(c->Length())) !=
                after.substr(static_cast<std::size_t>(c->Offset()), static_cast<std::size_t>(c->Length())))
                return true;
        return false;
    };
    return differs(*m_key) || (m_filter && differs(*m_filter)) || before[0] != after[0];
}

bool CCdxTag::Rebuild(std::string* problem)
{
    std::optional<CCdxTagImage> image = Build(m_table, m_image.def, problem);
    if (!image)
        return false;
    if (image->keyLength != m_image.keyLength) {
        if (problem)
            *problem = "the key length of tag " + Name() + " changed";
        return false;
    }
    m_image = std::move(*image);
    m_stale = false;
    return true;
}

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
    if (key->ResultKind() != CDbfExpression::Kind::Text)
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
        const std::size_t before = keys.size();
        keys.append(k.substr(0, klen));
        keys.resize(before + klen, image.fill);
        recNos.push_back(static_cast<std::uint32_t>(r));
    }

    // Ascending, equal keys by record number; a descending tag holds the
    // same entries from the other end.
    std::vector<std::size_t> order(recNos.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto keyOf = [&](std::size_t i) { return std::string_view(keys).substr(i * klen, klen); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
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
