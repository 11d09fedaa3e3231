// Writing through the dBASE engine: 100,000 records appended to a table
// with its CDX index, and 10,000 records of a 100,000-record table found by
// key and given a new key, each seek on the tag seeing the changes before it.

#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"

#include "BenchTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr long kRecords = 100000;
constexpr long kChanges = 10000;

std::string KeyOf(long i)
{
    char key[24];
    std::snprintf(key, sizeof key, "JT%08ldX", (i * 7919) % 1000003);
    return key;
}

using qlm::bench::PutField;
using Folder = qlm::bench::ScratchFolder;

const std::vector<qlm::CDbfFieldDef> kFields = {
    {"REFERENCE", 'C', 22, 0}, {"DESIGN_1", 'C', 60, 0}, {"PRIX_1", 'N', 12, 2}, {"LOCAL", 'C', 1, 0}};
const std::vector<qlm::CCdxTagDef> kTags = {{"TAG_REF", "REFERENCE", "", true, false},
                                            {"TAG_DES", "UPPER(DESIGN_1)", "", false, false}};

// Appends `count` records to an open table.
void AppendRecords(qlm::CDbfTable& table, long count)
{
    for (long i = 0; i < count; ++i) {
        table.AppendBlank();
        PutField(table, "REFERENCE", KeyOf(i));
        PutField(table, "DESIGN_1", "Straight length " + std::to_string(i % 500) + " m 250 A");
        PutField(table, "PRIX_1", std::to_string(100 + i % 900) + ".25");
        PutField(table, "LOCAL", i % 10 == 0 ? "3" : "1");
    }
}

// A new table with its index (two tags, one on UPPER()), 100,000 records
// appended, closed: the index is written with every record in it.
void AppendToATableWithItsIndex(benchmark::State& state)
{
    for (auto _ : state) {
        Folder folder;
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Create(context, folder.File("ARTICLE.DBU"), kFields, kTags);
        AppendRecords(*table, kRecords);
        if (table->Close() != 0)
            state.SkipWithError("the table could not be written");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(AppendToATableWithItsIndex)->Unit(benchmark::kMillisecond);

// 10,000 records sought by reference and given a new reference and
// designation; the tags follow every change (each seek finds the records
// changed before it), and the index file is written on close.
void ChangeKeyedRecords(benchmark::State& state)
{
    Folder folder;
    {
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Create(context, folder.File("SOURCE.DBU"), kFields, kTags);
        AppendRecords(*table, kRecords);
        table->Close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* ext : {".DBU", ".CDX"})
            std::filesystem::copy_file(folder.Path() / (std::string("SOURCE") + ext),
                                       folder.Path() / (std::string("ARTICLE") + ext),
                                       std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Open(context, folder.File("ARTICLE.DBU"));
        table->TagSelect(table->Tag("TAG_REF"));
        long found = 0;
        for (long i = 0; i < kChanges; ++i) {
            const long which = (i * 9973) % kRecords;
            if (table->Seek(KeyOf(which)) != 0)
                continue;
            ++found;
            PutField(*table, "REFERENCE", "NEW" + KeyOf(which));
            PutField(*table, "DESIGN_1", "Changed " + std::to_string(i));
        }
        if (table->Seek("NEW" + KeyOf(9973)) != 0 || table->Close() != 0 || found != kChanges)
            state.SkipWithError("a change was lost");
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}
BENCHMARK(ChangeKeyedRecords)->Unit(benchmark::kMillisecond);

} // namespace
