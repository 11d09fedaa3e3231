/*
 * Owns the open tables and routes error reports. A report goes to the context's own handler, else
 * to the default handler shared by the whole process, else to the standard error stream. CloseAll
 * and the destructor go through Close, which finishes a table before destroying it.
 */
#include "platform/dbf/CDbfContext.h"

#include "platform/dbf/CDbfTable.h"

#include <algorithm>
#include <iostream>

namespace qlm {

namespace {

CDbfContext::Handler& DefaultHandler()
{
    static CDbfContext::Handler handler;
    return handler;
}

void WriteToStandardError(const CDbfErrorReport& report)
{
    std::cerr << "database error " << report.code;
    if (report.location != 0)
        std::cerr << " at " << report.location;
    if (!report.detail.empty())
        std::cerr << ": " << report.detail;
    std::cerr << '\n';
}

} // namespace

CDbfContext::CDbfContext() = default;

CDbfContext::~CDbfContext() { CloseAll(); }

int CDbfContext::Report(int code, long location, std::string_view detail)
{
    // Stored before the handler runs, so that a handler asking for ErrorCode() gets this code.
    m_errorCode = code;
    const CDbfErrorReport report{code, location, std::string(detail)};
    if (m_handler)
        m_handler(report);
    else if (DefaultHandler())
        DefaultHandler()(report);
    else
        WriteToStandardError(report);
    return code;
}

int CDbfContext::ReportDefault(CDbfContext* context, int code, long location, std::string_view detail)
{
    if (context)
        return context->Report(code, location, detail);
    const CDbfErrorReport report{code, location, std::string(detail)};
    if (DefaultHandler())
        DefaultHandler()(report);
    else
        WriteToStandardError(report);
    return code;
}

void CDbfContext::SetDefaultHandler(Handler handler) { DefaultHandler() = std::move(handler); }

CDbfTable* CDbfContext::Adopt(std::unique_ptr<CDbfTable> table)
{
    // The returned pointer survives growth of the list, since only the owning pointers move.
    m_tables.push_back(std::move(table));
    return m_tables.back().get();
}

int CDbfContext::Close(CDbfTable* table)
{
    // Only addresses are compared: a pointer that is not in the list is not followed and gives 0.
    auto it = std::find_if(m_tables.begin(), m_tables.end(), [table](const auto& t) { return t.get() == table; });
    if (it == m_tables.end())
        return 0;
    const int rc = (*it)->Finish();
    m_tables.erase(it);
    return rc;
}

int CDbfContext::CloseAll()
{
    int first = 0;
    // Close removes the table even when Finish fails, so the loop ends. Results 0, -5, -7 return
    // -5.
    while (!m_tables.empty()) {
        const int rc = Close(m_tables.back().get());
        if (first == 0)
            first = rc;
    }
    return first;
}

} // namespace qlm
