#pragma once
// The engine's context: the last error code, the switches that steer error
// reports and opening, and the tables opened through it (which it owns).
// Errors are handed to a handler that the application installs; without
// one they are written to the standard error stream.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CDbfTable;

struct CDbfErrorReport {
    int code = 0;          // one of the engine's negative codes
    long location = 0;     // the caller's location number, 0 when none
    std::string detail;    // what failed (a file name, a field name, an expression)
};

class CDbfContext {
public:
    using Handler = std::function<void(const CDbfErrorReport&)>;

    CDbfContext();
    ~CDbfContext();
    CDbfContext(const CDbfContext&) = delete;
    CDbfContext& operator=(const CDbfContext&) = delete;

    // Reports an error: sets the error code, calls the handler and returns
    // the code.
    int Report(int code, long location, std::string_view detail = {});
    // The routine used where no context is known: the handler installed by
    // SetDefaultHandler (standard error when none).
    static int ReportDefault(CDbfContext* context, int code, long location, std::string_view detail = {});
    static void SetDefaultHandler(Handler handler);

    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    int ErrorCode() const { return m_errorCode; }
    void SetErrorCode(int code) { m_errorCode = code; }

    // Open failures are reported (code kErrOpen) while this is on; while it is
    // off they only set the error code to kNoOpen.
    bool ReportOpenErrors() const { return m_reportOpen; }
    void SetReportOpenErrors(bool on) { m_reportOpen = on; }
    // Unknown field names are reported while this is on.
    bool ReportFieldNameErrors() const { return m_reportFieldName; }
    void SetReportFieldNameErrors(bool on) { m_reportFieldName = on; }
    // A table whose header marks a production index opens that index too.
    bool AutoOpenIndex() const { return m_autoOpen; }
    void SetAutoOpenIndex(bool on) { m_autoOpen = on; }
    // Tables are opened for reading only.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    // Writes require the record to be locked.
    bool LockEnforce() const { return m_lockEnforce; }
    void SetLockEnforce(bool on) { m_lockEnforce = on; }

    // The index format this engine writes and reads: compound indexes (CDX).
    static constexpr int kIndexFormatCdx = 200;
    int IndexFormat() const { return kIndexFormatCdx; }

    // Tables opened through this context stay owned by it until closed.
    CDbfTable* Adopt(std::unique_ptr<CDbfTable> table);
    // Writes back and closes one table; returns 0 or the error code.
    int Close(CDbfTable* table);
    // Closes every open table; returns 0 or the first error code.
    int CloseAll();
    std::size_t OpenTableCount() const { return m_tables.size(); }

private:
    Handler m_handler;
    int m_errorCode = 0;
    bool m_reportOpen = true;
    bool m_reportFieldName = true;
    bool m_autoOpen = true;
    bool m_readOnly = false;
    bool m_lockEnforce = false;
    std::vector<std::unique_ptr<CDbfTable>> m_tables;
};

} // namespace qlm
