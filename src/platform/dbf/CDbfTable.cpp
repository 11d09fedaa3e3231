/*
 * Works on a dBASE table file through plain positioned reads and writes, keeping one current
 * record in memory and moving it in record order or in the order of a selected CDX tag. Moves call
 * Flush first, which turns the current record's edits into a file write or adds a new record to a
 * gathered batch; they then load the target through a shared record cache. The record count in
 * m_header runs ahead of the file while appended records wait. Finish settles everything in a
 * fixed order: records, then indexes, then the header count.
 */
#include "platform/dbf/CDbfTable.h"

#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxIndex.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/DbfBytes.h"
#include "platform/dbf/DbfCodes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlm {

namespace {

using namespace dbf;

// Tables whose records take at most this much are read whole on first use.
constexpr std::uint64_t kWholeFileBytes = 16u << 20;
// Single-record reads before a small table is read whole.
constexpr long kJumpsBeforeWholeRead = 32;
// Otherwise sequential reading fetches blocks of this size.
constexpr std::size_t kBlockBytes = 256u << 10;
// The mark that follows the last record. The next appended record starts at its offset and so
// overwrites it.
constexpr char kEndOfFile = 0x1A;

// Moves `size` bytes between the file and memory, going on after short
// transfers and interruptions; false on an error or the end of the file.
template <typename Transfer, typename Pointer>
bool TransferAll(Transfer transfer, int fd, std::uint64_t offset, Pointer data, std::size_t size)
{
    // A transfer may move fewer bytes than asked. With 100 bytes wanted and 60 done, data and
    // offset advance by 60 and the loop asks for the remaining 40. A result of 0 counts as
    // failure, which also ends the loop at the end of the file.
    while (size > 0) {
        const ssize_t done = transfer(fd, data, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<std::size_t>(done);
        offset += static_cast<std::uint64_t>(done);
    }
    return true;
}

bool ReadAt(int fd, std::uint64_t offset, char* dest, std::size_t size) { return TransferAll(::pread, fd, offset, dest, size); }

bool WriteAt(int fd, std::uint64_t offset, const char* src, std::size_t size)
{
    return TransferAll(::pwrite, fd, offset, src, size);
}

std::string Utf8Path(std::wstring_view path) { return ToUtf8(path); }

} // namespace

// Takes over the descriptor. Columns are made in the order of m_header.fields, so nullFlagsField
// indexes both lists; a negative value means the table has no such column. The table starts
// unpositioned, with record number 0 and a blank record, and Skip depends on that state.
CDbfTable::CDbfTable(CDbfContext& context, std::wstring path, int fd, bool writable, CDbfHeader header)
    : m_context(context), m_path(std::move(path)), m_fd(fd), m_writable(writable), m_header(std::move(header))
{
    for (const CDbfFieldDef& def : m_header.fields)
        m_columns.push_back(std::make_unique<CDbfColumn>(*this, def));
    if (m_header.nullFlagsField >= 0)
        m_nullFlags = m_columns[static_cast<std::size_t>(m_header.nullFlagsField)].get();
    m_record = BlankRecord();
}

CDbfTable::~CDbfTable()
{
    // Nothing is written back here; that is the work of Finish, which sets m_fd to -1 so that the
    // descriptor is not closed a second time.
    if (m_fd >= 0)
        ::close(m_fd);
}

int CDbfTable::OpenFailure(CDbfContext& context, std::string_view detail)
{
    // With reporting off the caller gets the milder kNoOpen and the detail text is dropped.
    if (context.ReportOpenErrors())
        return context.Report(kErrOpen, 0, detail);
    context.SetErrorCode(kNoOpen);
    return kNoOpen;
}

CDbfTable* CDbfTable::Open(CDbfContext& context, std::wstring_view path)
{
    context.SetErrorCode(0);
    const std::wstring resolved = ResolvePathNoCase(path);
    const std::string name = Utf8Path(resolved);
    bool writable = !context.ReadOnly();
    int fd = ::open(ToFsPath(resolved).c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    // A file that refuses writing is still opened for reading. Later changes are then refused by
    // the m_writable checks in Flush and AppendBlank. Other errors, such as a missing file, are
    // not tried again.
    if (fd < 0 && writable && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = ::open(ToFsPath(resolved).c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        OpenFailure(context, name + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    // A directory can be opened for reading without an error, so the kind of file is checked
    // separately. Until the table object exists, each failure path has to close fd itself.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        OpenFailure(context, name + ": not a file");
        return nullptr;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    std::string head(32, '\0');
    std::optional<CDbfHeader> header;
    if (size >= head.size() && ReadAt(fd, 0, head.data(), head.size())) {
        // The header length is stored low byte first at offset 8: bytes 0x61 and 0x02 give 0x0261,
        // or 609. It must exceed the 32 bytes already read and fit in the file before it sizes the
        // buffer.
        const std::size_t headerLength = static_cast<unsigned char>(head[8]) | (static_cast<unsigned char>(head[9]) << 8);
        if (headerLength > head.size() && headerLength <= size) {
            head.resize(headerLength);
            if (ReadAt(fd, 32, head.data() + 32, headerLength - 32))
                header = CDbfHeader::Parse(head, size);
        }
    }
    if (!header) {
        ::close(fd);
        OpenFailure(context, name + ": not a table, or its header is damaged");
        return nullptr;
    }
    CDbfTable* table = context.Adopt(std::unique_ptr<CDbfTable>(new CDbfTable(context, resolved, fd, writable, *header)));

    // The table is already adopted here, so a failing production index is undone through
    // context.Close, which leaves the descriptor to the table. A flag without a file beside the
    // table is not an error: the table opens without that index.
    if (context.AutoOpenIndex() && (header->flags & CDbfHeader::kFlagProductionIndex)) {
        const std::wstring production = table->ProductionIndexPath();
        if (FileExists(production)) {
            std::string problem;
            std::unique_ptr<CCdxIndex> index = CCdxIndex::Read(*table, production, &problem);
            if (!index) {
                context.Close(table);
                OpenFailure(context, Utf8Path(production) + ": " + problem);
                return nullptr;
            }
            table->m_indexes.push_back(std::move(index));
        }
    }
    return table;
}

CDbfTable* CDbfTable::Create(CDbfContext& context, std::wstring_view path, const std::vector<CDbfFieldDef>& fields,
                             const std::vector<CCdxTagDef>& tags)
{
    context.SetErrorCode(0);
    const std::wstring resolved = ResolvePathNoCase(path);
    std::string problem;
    std::optional<CDbfHeader> header = CDbfHeader::ForFields(fields, &problem);
    if (!header) {
        context.Report(kErrCreate, 0, Utf8Path(resolved) + ": " + problem);
        return nullptr;
    }
    // An empty table is its header followed directly by the end mark. Opening it again below sends
    // a new table through the same checks as an existing one.
    if (!WriteFileAtomically(resolved, header->Serialize() + kEndOfFile)) {
        context.Report(kErrCreate, 0, Utf8Path(resolved) + ": cannot write the file");
        return nullptr;
    }
    CDbfTable* table = Open(context, resolved);
    if (table && !tags.empty() && !table->CreateIndex(L"", tags)) {
        context.Close(table);
        return nullptr;
    }
    return table;
}

int CDbfTable::Close() { return m_context.Close(this); }

// Each step runs even after an earlier one failed, and rc keeps the first error. Flush has to come
// before WriteAppended because it moves a pending new record into the append buffer.
int CDbfTable::Finish()
{
    int rc = Flush();
    if (const int written = WriteAppended(); rc == 0)
        rc = written;
    const int saved = SaveIndexes();
    if (rc == 0)
        rc = saved;
    // Records appended since the open stay outside the table when their
    // index could not be written.
    if (m_modified && m_writable && saved == kSuccess) {
        const int header = WriteHeaderCounts(RecCount());
        if (rc == 0)
            rc = header;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return rc;
}

CDbfColumn* CDbfTable::FieldAt(int index) const
{
    if (index < 0 || index >= FieldCount())
        return nullptr;
    return m_columns[static_cast<std::size_t>(index)].get();
}

CDbfColumn* CDbfTable::FindColumn(std::string_view name) const
{
    for (const auto& column : m_columns)
        if (SameNameNoCase(column->Name(), name))
            return column.get();
    return nullptr;
}

CDbfColumn* CDbfTable::Field(std::string_view name)
{
    CDbfColumn* column = FindColumn(name);
    if (!column && m_context.ReportFieldNameErrors())
        m_context.Report(kErrFieldName, 0, Utf8Path(m_path) + ": no field " + std::string(name));
    return column;
}

// Spaces are the empty value of text-like fields, and a space in byte 0 means the record is not
// deleted. The field types picked out below hold raw bytes, so they are zeroed instead.
std::string CDbfTable::BlankRecord() const
{
    std::string record(m_header.recordLength, ' ');
    for (const CDbfFieldDef& f : m_header.fields)
        if (CDbfHeader::IsBinaryType(f.type) || f.type == '0' || f.type == 'W')
            std::fill_n(record.begin() + f.offset, f.length, '\0');
    return record;
}

const char* CDbfTable::ReadRecord(long recNo)
{
    if (recNo < 1 || recNo > RecCount())
        return nullptr;
    const std::size_t length = m_header.recordLength;
    // An empty cache has first and count 0, so no valid record number can match here or look like
    // the one following the cache.
    if (recNo >= m_cacheFirst && recNo < m_cacheFirst + m_cacheCount)
        return m_cache.data() + static_cast<std::size_t>(recNo - m_cacheFirst) * length;

    // A failed write of the gathered records also shortens the table and moves it past its end, so
    // the record asked for may no longer exist.
    if (WriteAppended() < 0) // the file holds every record before it is read
        return nullptr;
    // A walk from the start, or many jumps (seeks), read the whole table
    // when it is small, else blocks; a few jumps read single records.
    long first = recNo;
    long count = 1;
    const bool sequential = recNo == 1 || recNo == m_cacheFirst + m_cacheCount;
    if (!sequential)
        ++m_jumps;
    // The first 32 jumps fetch one record each and the 33rd may load the whole table. With
    // 100-byte records the 16 MiB limit admits tables of up to 167772 records. The product is
    // formed in 64 bits.
    if ((sequential || m_jumps > kJumpsBeforeWholeRead) &&
        static_cast<std::uint64_t>(RecCount()) * length <= kWholeFileBytes) {
        first = 1;
        count = RecCount();
    } else if (sequential) {
        // Records of 100 bytes give 2621 per block. The lower bound of 1 covers a record longer
        // than a block, and the next line cuts the block at the last record.
        count = std::max<long>(1, static_cast<long>(kBlockBytes / length));
        count = std::min(count, RecCount() - recNo + 1);
    }
    m_cache.resize(static_cast<std::size_t>(count) * length);
    const std::uint64_t offset = m_header.headerLength + static_cast<std::uint64_t>(first - 1) * length;
    // The buffer was already resized and perhaps partly overwritten, so a failed read must also
    // mark the cache as empty.
    if (!ReadAt(m_fd, offset, m_cache.data(), m_cache.size())) {
        m_cacheFirst = 0;
        m_cacheCount = 0;
        return nullptr;
    }
    m_cacheFirst = first;
    m_cacheCount = count;
    return m_cache.data() + static_cast<std::size_t>(recNo - first) * length;
}

// Callers flush first, because loading replaces m_record and clears the change flag. The bytes are
// copied out of the cache, since the next read may replace it. Position and flags change after the
// read has succeeded.
bool CDbfTable::LoadRecord(long recNo)
{
    const char* bytes = ReadRecord(recNo);
    if (!bytes) {
        m_context.Report(kErrRead, 0, Utf8Path(m_path) + ": record " + std::to_string(recNo) + " cannot be read");
        return false;
    }
    m_record.assign(bytes, m_header.recordLength);
    m_recNo = recNo;
    m_eof = false;
    m_bof = false;
    m_changed = false;
    return true;
}

void CDbfTable::GoEof()
{
    // The flush must precede both lines below: it still needs m_record, and a failed append inside
    // it can lower RecCount.
    Flush();
    m_record = BlankRecord();
    m_recNo = RecCount() + 1;
    m_eof = true;
    m_bof = false;
    m_changed = false;
}

int CDbfTable::Go(long recNo)
{
    if (const int rc = Flush(); rc < 0)
        return rc;
    if (recNo < 1 || recNo > RecCount())
        return m_context.Report(kErrRecord, 0, Utf8Path(m_path) + ": no record " + std::to_string(recNo));
    return LoadRecord(recNo) ? kSuccess : kErrRead;
}

bool CDbfTable::FreshTag(CCdxTag& tag)
{
    if (!tag.NeedsRefresh())
        return true;
    // A record still being appended must leave m_record before the tag is refreshed, so that its
    // entered values count and not the blank ones it began with.
    Flush();
    std::string problem;
    if (!tag.Refresh(&problem)) {
        m_context.Report(kErrIndex, 0, Utf8Path(m_path) + ": tag " + tag.Name() + ": " + problem);
        return false;
    }
    return true;
}

int CDbfTable::GoTagPosition(CCdxTag& tag, std::size_t position)
{
    if (!LoadRecord(static_cast<long>(tag.RecNoAt(position))))
        return kErrRead;
    m_tagPosition = position;
    return kSuccess;
}

// m_tagPosition is just a hint: Go and moves in record order leave it unchanged. It is used when
// the entry there still names the current record; otherwise the tag is searched by the record's
// number and bytes.
std::size_t CDbfTable::TagPosition(CCdxTag& tag)
{
    if (m_tagPosition < tag.Count() && tag.RecNoAt(m_tagPosition) == static_cast<std::uint32_t>(m_recNo))
        return m_tagPosition;
    return tag.Find(static_cast<std::uint32_t>(m_recNo), m_record.data());
}

int CDbfTable::Top() { return GoEnd(false); }

int CDbfTable::Bottom() { return GoEnd(true); }

int CDbfTable::GoEnd(bool last)
{
    if (const int rc = Flush(); rc < 0)
        return rc;
    if (m_selected) {
        if (!FreshTag(*m_selected))
            return kErrIndex;
        // The empty case is handled first because Count() - 1 would wrap around on zero.
        if (m_selected->Count() == 0) {
            GoEof();
            return kEof;
        }
        return GoTagPosition(*m_selected, last ? m_selected->Count() - 1 : 0);
    }
    if (RecCount() == 0) {
        GoEof();
        return kEof;
    }
    return LoadRecord(last ? RecCount() : 1) ? kSuccess : kErrRead;
}

// Positions are computed as signed numbers, so a move before the start shows up as a negative
// target. Deleted records are counted like the others.
int CDbfTable::Skip(long count)
{
    if (const int rc = Flush(); rc < 0)
        return rc;
    // The first Skip lands on the first record as its first step: on a freshly opened table
    // Skip(1) gives the first record and Skip(3) the third, since Top uses up one step and two
    // remain. A count of 0 or less also stops at the top.
    if (m_recNo == 0 && !m_eof) { // not positioned yet: start at the top
        const int rc = Top();
        if (rc != kSuccess || count <= 1)
            return rc;
        --count;
    }
    if (m_selected) {
        CCdxTag& tag = *m_selected;
        if (!FreshTag(tag))
            return kErrIndex;
        // Past the end counts as the position one after the last entry, so Skip(-1) from there
        // reaches the last one.
        const std::size_t at = m_eof ? tag.Count() : TagPosition(tag);
        if (at == CCdxTag::kNotFound) { // the current record is not in the tag
            GoEof();
            return kEof;
        }
        const long long target = static_cast<long long>(at) + count;
        if (target >= static_cast<long long>(tag.Count())) {
            GoEof();
            return kEof;
        }
        if (target < 0) {
            if (tag.Count() == 0) {
                GoEof();
            } else if (const int rc = GoTagPosition(tag, 0); rc < 0) {
                return rc;
            }
            // Loading a record clears m_bof, so it is set after the move. The table then stands on
            // the first entry with m_bof on; if the tag is empty, both m_eof and m_bof are on.
            m_bof = true;
            return kBof;
        }
        return GoTagPosition(tag, static_cast<std::size_t>(target));
    }
    // With 10 records and the table past its end, current is 11, so Skip(-1) goes to record 10.
    const long long current = m_eof ? RecCount() + 1LL : m_recNo;
    const long long target = current + count;
    if (target > RecCount()) {
        GoEof();
        return kEof;
    }
    if (target < 1) {
        if (RecCount() == 0)
            GoEof();
        else if (!LoadRecord(1))
            return kErrRead;
        m_bof = true;
        return kBof;
    }
    return LoadRecord(static_cast<long>(target)) ? kSuccess : kErrRead;
}

int CDbfTable::WriteRecord(long recNo, std::string_view bytes, bool last)
{
    // The record may itself sit in the append buffer with older bytes. Writing the buffer first
    // keeps a later WriteAppended from putting those over the new ones.
    if (const int rc = WriteAppended(); rc < 0)
        return rc;
    const std::size_t length = m_header.recordLength;
    // Record numbers start at 1: with a header of 129 bytes and records of 50, record 3 begins at
    // 129 + 2 * 50 = 229.
    const std::uint64_t offset = m_header.headerLength + static_cast<std::uint64_t>(recNo - 1) * length;
    bool written = false;
    if (last) { // the record and the end-of-file mark in one write
        m_scratch.assign(bytes.data(), length);
        m_scratch += kEndOfFile;
        written = WriteAt(m_fd, offset, m_scratch.data(), m_scratch.size());
    } else {
        written = WriteAt(m_fd, offset, bytes.data(), length);
    }
    if (!written)
        return m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": record " + std::to_string(recNo) + " cannot be written");
    // The cached copy has to follow the file, because ReadRecord answers from the cache without
    // looking at the file.
    if (recNo >= m_cacheFirst && recNo < m_cacheFirst + m_cacheCount)
        std::memcpy(m_cache.data() + static_cast<std::size_t>(recNo - m_cacheFirst) * length, bytes.data(), length);
    m_modified = true;
    return kSuccess;
}

// The count is passed in because RecCount may be ahead of the file: with records up to 12 written
// and record 13 still pending, the header must say 12. Seven bytes from offset 1 cover the date
// and the count, leaving the version byte and the lengths as they are.
int CDbfTable::WriteHeaderCounts(long count)
{
    m_header.SetToday();
    CDbfHeader written = m_header;
    written.recordCount = static_cast<std::uint32_t>(count);
    const std::string header = written.Serialize();
    if (!WriteAt(m_fd, 1, header.data() + 1, 7))
        return m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": the header cannot be written");
    return kSuccess;
}

int CDbfTable::WriteAppended()
{
    if (m_appendBuffer.empty())
        return kSuccess;
    const std::size_t length = m_header.recordLength;
    const long first = m_appendFirst;
    // Computed before the end mark joins the buffer. Three 50-byte records from record 11 on make
    // 150 bytes, so last is 13.
    const long last = first + static_cast<long>(m_appendBuffer.size() / length) - 1;
    m_appendBuffer += kEndOfFile;
    const std::uint64_t offset = m_header.headerLength + static_cast<std::uint64_t>(first - 1) * length;
    const bool written = WriteAt(m_fd, offset, m_appendBuffer.data(), m_appendBuffer.size());
    // Cleared even on failure, and before GoEof: GoEof calls Flush, which must find neither a
    // batch nor a pending record to start on again.
    m_appendBuffer.clear();
    if (!written) { // the table goes on without the records not written
        m_header.recordCount = static_cast<std::uint32_t>(first - 1);
        m_appendPending = false;
        // The cache may hold records that have just been dropped from the count.
        m_cache.clear();
        m_cacheFirst = 0;
        m_cacheCount = 0;
        GoEof();
        return m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": records " + std::to_string(first) + " to " +
                                                  std::to_string(last) + " cannot be appended");
    }
    // With an index file the count is written on close, after the index,
    // so that the file never counts records its index does not hold.
    return HasFileIndex() ? kSuccess : WriteHeaderCounts(last);
}

int CDbfTable::Flush()
{
    if (m_appendPending) { // a new record goes to the file with its values, gathered with the next ones
        m_appendPending = false;
        m_changed = false;
        const std::size_t length = m_header.recordLength;
        // Only the first record of a batch sets the start. AppendBlank flushes the previous record
        // before numbering the next, so the buffer holds consecutive records and one offset serves
        // them all.
        if (m_appendBuffer.empty())
            m_appendFirst = m_recNo;
        m_appendBuffer.append(m_record.data(), length);
        // The cache received this record while it was blank; now it gets the values entered since.
        if (m_recNo >= m_cacheFirst && m_recNo < m_cacheFirst + m_cacheCount)
            std::memcpy(m_cache.data() + static_cast<std::size_t>(m_recNo - m_cacheFirst) * length, m_record.data(), length);
        m_modified = true;
        // Many small appends become one write. With 100-byte records the buffer goes out at the
        // 2622nd record, when it first reaches 262144 bytes.
        return m_appendBuffer.size() >= kBlockBytes ? WriteAppended() : kSuccess;
    }
    if (!m_changed)
        return kSuccess;
    // Cleared before any reading: ReadRecord can reach WriteAppended, whose failure path calls
    // Flush again through GoEof, and that nested call must not start on the same change.
    m_changed = false;
    if (m_recNo < 1 || m_recNo > RecCount())
        return kSuccess; // nothing to write past the end
    if (!m_writable)
        return m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": opened for reading only");
    const char* before = ReadRecord(m_recNo);
    if (!before)
        return m_context.Report(kErrRead, 0, Utf8Path(m_path) + ": record " + std::to_string(m_recNo) + " cannot be read");
    // A copy is needed because before points into the cache, which WriteRecord overwrites. The
    // tags need the old bytes as well as the new ones.
    const std::string old(before, m_header.recordLength);
    // All tags are asked before the write, so a refusal by the last one still leaves the table and
    // the other tags unchanged.
    if (const int rc = CheckTagsMaintainable(); rc < 0)
        return rc;
    if (const int rc = WriteRecord(m_recNo, m_record); rc < 0)
        return rc;
    for (const auto& index : m_indexes)
        for (const auto& tag : index->Tags())
            tag->RecordWritten(static_cast<std::uint32_t>(m_recNo), old, m_record);
    return kSuccess;
}

int CDbfTable::CheckTagsMaintainable()
{
    for (const auto& index : m_indexes) {
        for (const auto& tag : index->Tags()) {
            std::string problem;
            if (!tag->Maintainable(&problem))
                return m_context.Report(kErrIndex, 0,
                                        Utf8Path(m_path) + ": tag " + tag->Name() +
                                            " cannot be kept up to date, nothing was written: " + problem);
        }
    }
    return kSuccess;
}

// An index held in memory does not count: it leaves no file that could fall behind the header's
// record count.
bool CDbfTable::HasFileIndex() const
{
    return std::any_of(m_indexes.begin(), m_indexes.end(), [](const auto& index) { return !index->InMemory(); });
}

int CDbfTable::AppendBlank()
{
    // The previous record must be in the buffer before the new one takes its number, and a failed
    // write there can lower the count.
    if (const int rc = Flush(); rc < 0)
        return rc;
    if (!m_writable)
        return m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": opened for reading only");
    if (const int rc = CheckTagsMaintainable(); rc < 0)
        return rc;
    // The record is written by the next Flush (a move, a seek, Close).
    const long recNo = RecCount() + 1;
    const std::size_t length = m_header.recordLength;
    m_record = BlankRecord();
    ++m_header.recordCount;
    m_modified = true;
    // This flag alone ensures the new record is written, even if Changed is never called, so
    // m_changed can stay off below.
    m_appendPending = true;
    for (const auto& index : m_indexes)
        index->MarkDirty(); // its tags take the new record when next used
    // The cache holds the new record: it goes on with it when it ends just
    // before it, else starts again from it.
    if (m_cacheCount > 0 && m_cacheFirst + m_cacheCount == recNo && m_cache.size() + length <= kWholeFileBytes) {
        m_cache += m_record;
        ++m_cacheCount;
    } else {
        m_cache = m_record;
        m_cacheFirst = recNo;
        m_cacheCount = 1;
    }
    m_recNo = recNo;
    m_eof = false;
    m_bof = false;
    m_changed = false;
    return kSuccess;
}

// The lock is an entry in m_locks and no system call is made. Locking the same record twice
// succeeds and leaves one entry, which UnlockAll removes with the rest.
int CDbfTable::Lock(long recNo)
{
    if (recNo < 1 || recNo > RecCount())
        return m_context.Report(kErrRecord, 0, Utf8Path(m_path) + ": no record " + std::to_string(recNo));
    m_locks.insert(recNo);
    return kSuccess;
}

// An existing file is found whatever its letter case, and its own spelling is returned. Otherwise
// the table's extension decides: orders.dbf leads to orders.cdx, and ORDERS.DBF to ORDERS.CDX.
std::wstring CDbfTable::ProductionIndexPath() const
{
    const std::wstring folder = FolderPart(m_path);
    std::wstring name = FileNamePart(m_path);
    const std::wstring extension = ExtensionPart(name);
    const std::wstring stem = name.substr(0, name.size() - extension.size());
    if (std::optional<std::wstring> found = FindFileNoCase(folder, stem + L".CDX"))
        return *found;
    const bool lower = std::any_of(extension.begin(), extension.end(), [](wchar_t c) { return c >= L'a' && c <= L'z'; });
    return folder + stem + (lower ? L".cdx" : L".CDX");
}

CCdxIndex* CDbfTable::OpenIndex(std::wstring_view path)
{
    const std::wstring resolved = ResolvePathNoCase(path);
    for (const auto& index : m_indexes)
        if (!index->InMemory() && index->Path() == resolved)
            return index.get();
    if (const int rc = Flush(); rc < 0)
        return nullptr;
    std::string problem;
    std::unique_ptr<CCdxIndex> index;
    if (FileExists(resolved))
        index = CCdxIndex::Read(*this, resolved, &problem);
    else
        problem = "no such file";
    if (!index) {
        // Stays set for the life of the table and makes ReportNoTag set the error code without
        // another report.
        m_indexMissing = true;
        OpenFailure(m_context, Utf8Path(resolved) + ": " + problem);
        return nullptr;
    }
    m_indexes.push_back(std::move(index));
    return m_indexes.back().get();
}

int CDbfTable::ReportNoTag(std::string_view detail, bool alreadySaid)
{
    // An index that could not be opened was reported: its tags missing
    // after it are the same problem. Otherwise each problem is said once
    // by the caller's count: a missing tag by name at each look-up (the
    // program shows it once per action), a seek without a tag once.
    if (m_indexMissing || alreadySaid) {
        m_context.SetErrorCode(kErrTagName);
        return kErrTagName;
    }
    return m_context.Report(kErrTagName, 0, Utf8Path(m_path) + ": " + std::string(detail));
}

CCdxIndex* CDbfTable::CreateIndex(std::wstring_view path, const std::vector<CCdxTagDef>& tags)
{
    if (const int rc = Flush(); rc < 0)
        return nullptr;
    const std::wstring target = path.empty() ? ProductionIndexPath() : ResolvePathNoCase(path);
    const bool production = EqualsNoCase(target, ProductionIndexPath());
    for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it) {
        if (!(*it)->InMemory() && (*it)->Path() == target) {
            // The selected tag belongs to the index about to be erased, so the pointer would
            // dangle. The table falls back to record order.
            if (m_selected && &m_selected->Index() == it->get())
                m_selected = nullptr;
            m_indexes.erase(it);
            break;
        }
    }
    std::string problem;
    std::unique_ptr<CCdxIndex> index = CCdxIndex::Create(*this, target, tags, &problem);
    if (!index) {
        m_context.Report(kErrCreate, 0, Utf8Path(target) + ": " + problem);
        return nullptr;
    }
    // Just the flag byte at offset 28 is written, at once, so that a later Open knows to look for
    // the index. If that write fails, it is reported but the new index is still returned.
    if (production && !(m_header.flags & CDbfHeader::kFlagProductionIndex) && m_writable) {
        m_header.flags |= CDbfHeader::kFlagProductionIndex;
        const char flags = static_cast<char>(m_header.flags);
        if (!WriteAt(m_fd, 28, &flags, 1))
            m_context.Report(kErrWrite, 0, Utf8Path(m_path) + ": the header cannot be written");
    }
    m_indexes.push_back(std::move(index));
    return m_indexes.back().get();
}

CCdxTag* CDbfTable::AddMemoryTag(const CCdxTagDef& def)
{
    if (const int rc = Flush(); rc < 0)
        return nullptr;
    std::string problem;
    std::optional<CCdxTagImage> image = CCdxTag::Build(*this, def, &problem);
    if (!image) {
        m_context.Report(kErrExpression, 0, Utf8Path(m_path) + ": " + problem);
        return nullptr;
    }
    if (!m_memoryIndex) {
        m_indexes.push_back(std::make_unique<CCdxIndex>(*this));
        // The raw pointer stays valid as m_indexes grows, because the vector moves the owning
        // pointers and not the index itself. CreateIndex erases only indexes that are not in
        // memory.
        m_memoryIndex = m_indexes.back().get();
    }
    return m_memoryIndex->AddTag(std::move(*image));
}

// Indexes are searched in the order they were added, so the first one wins when two hold a tag of
// the same name.
CCdxTag* CDbfTable::Tag(std::string_view name)
{
    for (const auto& index : m_indexes)
        if (CCdxTag* tag = index->Tag(name))
            return tag;
    ReportNoTag("no tag " + std::string(name), false);
    return nullptr;
}

// Walks the tags as one list across the indexes. The last tag, or one that is not in the list,
// gives null, so a loop that starts with null visits each tag once.
CCdxTag* CDbfTable::TagNext(const CCdxTag* tag) const
{
    bool take = tag == nullptr;
    for (const auto& index : m_indexes) {
        for (const auto& t : index->Tags()) {
            if (take)
                return t.get();
            if (t.get() == tag)
                take = true;
        }
    }
    return nullptr;
}

void CDbfTable::TagSelect(CCdxTag* tag)
{
    m_selected = tag;
    // The old position belongs to another tag. The largest value fails the range test in
    // TagPosition and forces a search. The current record does not move.
    m_tagPosition = static_cast<std::size_t>(-1);
}

int CDbfTable::Seek(std::string_view key)
{
    if (const int rc = Flush(); rc < 0)
        return rc;
    // The first tag is borrowed for this seek without being selected, so a following Skip still
    // goes in record order.
    CCdxTag* tag = m_selected ? m_selected : TagNext(nullptr);
    if (!tag) {
        const int rc = ReportNoTag("no tag to seek on", m_noTagReported);
        m_noTagReported = true;
        return rc;
    }
    if (!FreshTag(*tag))
        return kErrIndex;
    bool found = false;
    std::size_t at = tag->Seek(key, &found);
    if (!SeekLandingFits(*tag, at)) {
        if (!RebuildDamagedTag(*tag)) {
            GoEof();
            return kErrIndex;
        }
        // Rebuilding may shift the entries, so the first landing place is void. The new one is not
        // checked again, which limits a seek to one rebuild.
        at = tag->Seek(key, &found);
    }
    // With keys A, C and E, seeking B lands on C and returns kAfter, while seeking Z gives
    // position 3, equal to the count, and ends past the last record.
    if (at >= tag->Count()) {
        GoEof();
        return kEof;
    }
    if (const int rc = GoTagPosition(*tag, at); rc < 0)
        return rc;
    return found ? kSuccess : kAfter;
}

// The entries on either side of a seek's landing place must be those of
// their records: an index left from before another program changed the
// table, or the index of another table, lands on records that do not have
// the key sought.
bool CDbfTable::SeekLandingFits(CCdxTag& tag, std::size_t at)
{
    // When at is 0, at - 1 wraps to the largest value and the range test skips it; when at equals
    // the count, the last entry alone is checked. A record that cannot be read is not taken as a
    // sign of damage.
    for (std::size_t i : {at - 1, at}) {
        if (i >= tag.Count())
            continue;
        const char* record = ReadRecord(static_cast<long>(tag.RecNoAt(i)));
        if (record && !tag.EntryFits(i, record))
            return false;
    }
    return true;
}

// An index is made from its table: a damaged tag is said once and built
// again from the table; it is written back on close when the table may be
// written.
bool CDbfTable::RebuildDamagedTag(CCdxTag& tag)
{
    const std::string where = Utf8Path(tag.Index().InMemory() ? m_path : tag.Index().Path()) + ": tag " + tag.Name();
    std::string problem;
    if (!tag.RebuildDamaged(&problem)) {
        m_context.Report(kErrIndex, 0, where + " does not fit the table and cannot be built again: " + problem);
        return false;
    }
    m_tagPosition = static_cast<std::size_t>(-1);
    // Reported as an error although the result is true: the seek goes on and returns its own
    // result.
    m_context.Report(kErrIndex, 0, where + " did not fit the table; it was built again from the table");
    return true;
}

int CDbfTable::SaveIndexes()
{
    if (!m_writable) // nothing of the table changed; a rebuilt tag stays in memory
        return kSuccess;
    int rc = kSuccess;
    for (const auto& index : m_indexes) {
        std::string problem;
        // Save stands first in the condition so that each index is tried even after a failure. The
        // first failure is the one reported and returned.
        if (!index->Save(&problem) && rc == kSuccess)
            rc = m_context.Report(kErrIndex, 0, Utf8Path(index->Path()) + ": " + problem);
    }
    return rc;
}

} // namespace qlm
