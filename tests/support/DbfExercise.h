#pragma once
// Drives every reading path of the engine over a table and its index, as
// the program would: open, walk in record and tag order, seek, filter.
// Used on damaged files, where it must end without a crash or a hang.

#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"

#include <string>

namespace qlm::test {

// Returns whether the table opened.
inline bool ExerciseTable(CDbfContext& context, const std::wstring& tablePath, const std::wstring& indexPath)
{
    CDbfTable* table = CDbfTable::Open(context, tablePath);
    if (!table)
        return false;
    if (!indexPath.empty())
        table->OpenIndex(indexPath);
    long steps = 0;
    const long limit = table->RecCount() + 2;
    for (int rc = table->Top(); rc == 0 && steps <= limit; rc = table->Skip())
        for (int i = 0; i < table->FieldCount(); ++i, ++steps)
            (void)table->FieldAt(i)->Double();
    for (CCdxTag* tag = table->TagNext(nullptr); tag; tag = table->TagNext(tag)) {
        table->TagSelect(tag);
        steps = 0;
        for (int rc = table->Top(); rc == 0 && steps <= limit; rc = table->Skip(), ++steps) {
        }
        for (const char* key : {"", "A", "K0", "PRICE_LIST_1", "\xFF\xFF"})
            table->Seek(key);
        table->Skip(-1);
    }
    table->TagSelect(nullptr);
    if (CDbfColumn* first = table->FieldAt(0); first && first->Type() != '0') {
        CDbfRelation relation(*table);
        relation.SetQuery(first->Name() + " = 'K' .OR. .NOT. " + first->Name() + " = ''");
        relation.SetSort(first->Name());
        steps = 0;
        for (int rc = relation.Top(); rc == 0 && steps <= limit; rc = relation.Skip(), ++steps) {
        }
    }
    table->Close();
    return true;
}

} // namespace qlm::test
