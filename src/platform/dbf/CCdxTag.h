#pragma once
// One index tag of an open table: its keys in tag order, read from a CDX
// file or built from the table. Seeks compare keys byte by byte over the
// length of the key sought, as the tag orders them.

#include "platform/dbf/CCdxEntries.h"
#include "platform/dbf/CCdxTagImage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {

class CCdxIndex;
class CDbfColumn;
class CDbfExpression;
class CDbfTable;

class CCdxTag {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    CCdxTag(CDbfTable& table, CCdxIndex& index, CCdxTagImage image);
    ~CCdxTag();
    CCdxTag(const CCdxTag&) = delete;
    CCdxTag& operator=(const CCdxTag&) = delete;

    const std::string& Name() const { return m_def.name; }
    const CCdxTagDef& Def() const { return m_def; }
    CCdxIndex& Index() const { return m_index; }
    int KeyLength() const { return m_keyLength; }
    // The keys as the index file holds them.
    CCdxTagImage Image() const;

    std::size_t Count() const { return m_entries.Count(); }
    std::string_view KeyAt(std::size_t i) const { return m_entries.KeyAt(i); }
    std::uint32_t RecNoAt(std::size_t i) const { return m_entries.RecNoAt(i); }

    // The first entry, in tag order, whose key is not before `key` when only
    // the first key.size() bytes are compared; *found tells whether that
    // entry starts with `key`. Count() when every key is before it.
    std::size_t Seek(std::string_view key, bool* found) const;
    // The entry of a record, kNotFound when the tag does not hold it.
    std::size_t Find(std::uint32_t recNo, const char* record);
    // Whether `record`, the record of entry `position`, has that entry's
    // key and passes the filter: an entry that does not is the mark of an
    // index that no longer belongs to its table. True when the key cannot
    // be evaluated here.
    bool EntryFits(std::size_t position, const char* record);

    // Keys no longer match the table and are built again when next used.
    bool Stale() const { return m_stale; }
    void MarkStale();
    // Whether the keys must be brought up to date before use: stale, or
    // records were appended since they were built.
    bool NeedsRefresh() const;
    // Brings the keys up to date: builds them again when stale, else adds
    // the records appended since. False with a description when the key or
    // filter expression cannot be evaluated.
    bool Refresh(std::string* problem);
    // Whether the tag can follow changes of the table; a description when not.
    bool Maintainable(std::string* problem);
    // A record was written with these bytes in place of `before`: its entry
    // moves to the place of its new key.
    void RecordWritten(std::uint32_t recNo, std::string_view before, std::string_view after);
    // Whether writing a record whose old and new bytes differ can change
    // this tag's keys.
    bool DependsOnChange(std::string_view before, std::string_view after);
    // Builds the keys again from the table; false with a description when
    // the key or filter expression cannot be evaluated, or when the keys
    // would no longer have the tag's length.
    bool Rebuild(std::string* problem);
    // The same for a tag found damaged: the keys take the length the key
    // expression gives on this table.
    bool RebuildDamaged(std::string* problem);

    // Builds a tag's keys from a table's records.
    static std::optional<CCdxTagImage> Build(CDbfTable& table, const CCdxTagDef& def, std::string* problem);
    // The padding byte of a tag's keys on a table: zero for a single numeric
    // or date field, blank otherwise.
    static char FillFor(const CDbfTable& table, const CCdxTagDef& def);

private:
    // Takes the tag's description and keys from an image.
    void Assign(CCdxTagImage image);
    bool Compile(std::string* problem);
    bool Replace(std::optional<CCdxTagImage> image, bool sameLength, std::string* problem);
    // The key of a record as the tag holds it; nothing when the filter
    // leaves the record out.
    std::optional<std::string> KeyOf(const char* record);
    // The first entry not before (key, recNo) in the tag's order.
    std::size_t LowerBound(std::string_view key, std::uint32_t recNo) const;
    bool AddAppended(std::string* problem);
    bool Erase(std::string_view key, std::uint32_t recNo);
    // Moves a record's entry from its old key's place to its new key's.
    bool Move(std::string_view old, std::string_view key, std::uint32_t recNo);
    void Insert(std::string_view key, std::uint32_t recNo);
    void UniqueRecordWritten(std::uint32_t recNo, const std::optional<std::string>& old,
                             const std::optional<std::string>& key);

    CDbfTable& m_table;
    CCdxIndex& m_index;
    CCdxTagDef m_def;
    int m_keyLength = 0;
    char m_fill = ' ';
    CCdxEntries m_entries;
    bool m_stale = false;
    long m_covered = 0; // records 1 .. m_covered are in the keys
    // Of a unique tag: how many records have each key, once counted.
    std::optional<std::unordered_map<std::string, std::uint32_t>> m_keyCounts;
    bool m_compileTried = false;
    std::unique_ptr<CDbfExpression> m_key;
    std::unique_ptr<CDbfExpression> m_filter;
};

} // namespace qlm
