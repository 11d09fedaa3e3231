#pragma once
// An open dBASE table: header and fields, a current record that moves in
// record order or in the order of the selected tag, writing changed records
// back, appending, and the CDX indexes of the table.
//
// Tables are opened and created through a context, which owns them until
// Close. Every read is checked against the file: a damaged header or a
// record count beyond the file fails the open.

#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfFieldDef.h"
#include "platform/dbf/CDbfHeader.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CCdxIndex;
class CCdxTag;
class CDbfColumn;
class CDbfContext;

class CDbfTable {
public:
    ~CDbfTable();
    CDbfTable(const CDbfTable&) = delete;
    CDbfTable& operator=(const CDbfTable&) = delete;

    // Opens a table (the file name's letter case is looked up). Returns
    // nothing after the context has been told: reported as kErrOpen, or
    // only kNoOpen as error code while open errors are not reported.
    // A successful open leaves the error code 0.
    static CDbfTable* Open(CDbfContext& context, std::wstring_view path);
    // Creates (replacing) a table with the given fields and opens it; with
    // tags, its production index is created too.
    static CDbfTable* Create(CDbfContext& context, std::wstring_view path, const std::vector<CDbfFieldDef>& fields,
                             const std::vector<CCdxTagDef>& tags = {});
    // Writes back and closes; the object is gone afterwards.
    int Close();

    CDbfContext& Context() const { return m_context; }
    const std::wstring& Path() const { return m_path; }
    const CDbfHeader& Header() const { return m_header; }
    unsigned char Version() const { return m_header.version; }

    // Fields, the hidden null flags included.
    int FieldCount() const { return static_cast<int>(m_columns.size()); }
    CDbfColumn* FieldAt(int index) const;
    // Field by name, letter case ignored; reports kErrFieldName for an
    // unknown name while the context asks for it.
    CDbfColumn* Field(std::string_view name);
    // The same without any report.
    CDbfColumn* FindColumn(std::string_view name) const;
    const CDbfColumn* NullFlagsColumn() const { return m_nullFlags; }

    // Position. Results: 0, kEof past the last record, kBof before the
    // first, or a negative error.
    long RecCount() const { return static_cast<long>(m_header.recordCount); }
    long RecNo() const { return m_recNo; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int Top();
    int Bottom();
    int Skip(long count = 1);
    int Go(long recNo);
    // Leaves the table past its last record (blank record).
    void GoEof();
    bool Deleted() const { return !m_record.empty() && m_record[0] == '*'; }

    // The current record's bytes (deletion flag first).
    const char* Record() const { return m_record.data(); }
    char* RecordBuffer() { return m_record.data(); }
    // Marks the current record to be written back on the next move,
    // Flush or Close.
    void Changed(bool on = true) { m_changed = on; }
    bool IsChanged() const { return m_changed; }
    // Writes the current record back when it changed.
    int Flush();
    // Adds a blank record at the end and makes it current.
    int AppendBlank();

    // Record locks of this process.
    int Lock(long recNo);
    void UnlockAll() { m_locks.clear(); }
    bool LockTest(long recNo) const { return m_locks.count(recNo) != 0; }

    // Indexes. OpenIndex of an index already open returns it.
    CCdxIndex* OpenIndex(std::wstring_view path);
    // Creates (replacing) a CDX file; an empty path means the production
    // index beside the table.
    CCdxIndex* CreateIndex(std::wstring_view path, const std::vector<CCdxTagDef>& tags);
    // A tag built in memory, for a table without an index file.
    CCdxTag* AddMemoryTag(const CCdxTagDef& def);
    // Tag by name (reports kErrTagName when missing, unless an index of
    // the table could not be opened: that was the problem reported).
    CCdxTag* Tag(std::string_view name);
    CCdxTag* TagSelected() const { return m_selected; }
    // The tag after `tag` over all indexes; the first tag for none.
    CCdxTag* TagNext(const CCdxTag* tag) const;
    // Sets the order of Top, Bottom, Skip and Seek; none for record order.
    void TagSelect(CCdxTag* tag);
    // Seeks a key on the selected tag (the first tag when none is
    // selected): 0 found, kAfter on the next greater key, kEof when none.
    // The records beside the place found must have their entries' keys;
    // when they do not, the index no longer belongs to the table: that is
    // reported once (kErrIndex) and the tag is built again from the table,
    // or the seek fails with kErrIndex when it cannot be.
    int Seek(std::string_view key);

    // A record's bytes, read through the table's cache, without moving the
    // current record; valid until the next read. Nothing when unreadable.
    const char* ReadRecord(long recNo);

private:
    friend class CDbfContext;
    // Writes everything back and closes the file (the context calls it).
    int Finish();

    CDbfTable(CDbfContext& context, std::wstring path, int fd, bool writable, CDbfHeader header);
    static int OpenFailure(CDbfContext& context, std::string_view detail);
    bool LoadRecord(long recNo);
    int GoEnd(bool last);
    // Writes a record; `last` adds the end-of-file mark after it.
    int WriteRecord(long recNo, std::string_view bytes, bool last = false);
    // Writes the record count (and the date of the last change).
    int WriteHeaderCounts(long count);
    // Writes the appended records gathered so far.
    int WriteAppended();
    bool FreshTag(CCdxTag& tag);
    // Refuses a change (kErrIndex, reported) while a tag could not follow it.
    int CheckTagsMaintainable();
    bool HasFileIndex() const;
    bool SeekLandingFits(CCdxTag& tag, std::size_t at);
    int ReportNoTag(std::string_view detail, bool alreadySaid);
    bool RebuildDamagedTag(CCdxTag& tag);
    int GoTagPosition(CCdxTag& tag, std::size_t position);
    std::size_t TagPosition(CCdxTag& tag);
    int SaveIndexes();
    std::wstring ProductionIndexPath() const;
    std::string BlankRecord() const;

    CDbfContext& m_context;
    std::wstring m_path;
    int m_fd = -1;
    bool m_writable = false;
    CDbfHeader m_header;
    std::vector<std::unique_ptr<CDbfColumn>> m_columns;
    const CDbfColumn* m_nullFlags = nullptr;

    std::string m_record;
    long m_recNo = 0;
    bool m_eof = false;
    bool m_bof = false;
    bool m_changed = false;
    bool m_modified = false; // records were written: the header date is renewed
    bool m_appendPending = false; // the current record is appended, not yet written
    std::string m_appendBuffer;   // appended records from m_appendFirst on, not yet written
    long m_appendFirst = 0;
    std::string m_scratch;

    std::string m_cache;   // records [m_cacheFirst, m_cacheFirst + m_cacheCount)
    long m_cacheFirst = 0;
    long m_cacheCount = 0;
    long m_jumps = 0;      // reads that did not follow the cached records

    std::vector<std::unique_ptr<CCdxIndex>> m_indexes;
    CCdxIndex* m_memoryIndex = nullptr;
    CCdxTag* m_selected = nullptr;
    std::size_t m_tagPosition = 0;
    std::set<long> m_locks;
    bool m_indexMissing = false;  // an index could not be opened (and that was reported)
    bool m_noTagReported = false; // a seek without a tag was reported
};

} // namespace qlm
