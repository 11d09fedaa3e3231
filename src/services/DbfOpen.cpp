/*
 * Opens a table and lets the context's error code, not the returned pointer alone, decide whether
 * the caller gets it.
 */
#include "services/DbfOpen.h"

#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"

qlm::CDbfTable* OpenTableChecked(qlm::CDbfContext& context, std::wstring_view path)
{
    qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
    const int code = context.ErrorCode();
    // A negative code fails in both modes, a positive one only while open errors are not reported.
    // A table that was opened all the same is closed here, since the caller receives no pointer to
    // close.
    if (code < 0 || (!context.ReportOpenErrors() && code != 0)) {
        if (table)
            context.Close(table);
        return nullptr;
    }
    return table;
}
