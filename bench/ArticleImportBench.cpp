// The article import: a price file of 10,000 separated lines into an
// article table of 10,000 records, from reading the file to the table and
// its rebuilt index in place.

#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "pricing/shared/CArticleImport.h"

#include "BenchTables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr long kRecords = 10000;

// Steps through the numbers by a multiplier modulo a prime, so references below 1,000,003 stay
// distinct but do not come in ascending order. For i = 1 the result is JT007919E; for i = 127 the
// product 1,005,713 wraps to 5,710 and gives JT005710E.
std::string ReferenceOf(long i)
{
    char key[24];
    std::snprintf(key, sizeof key, "JT%06ldE", (i * 7919) % 1000003);
    return key;
}

using qlm::bench::PutField;
using Folder = qlm::bench::ScratchFolder;

// The sample table's fields that the import reads and writes.
const std::vector<qlm::CDbfFieldDef> kFields = {
    {"REFERENCE", 'C', 22, 0}, {"REF2", 'C', 22, 0},  {"DESIGN_1", 'C', 60, 0}, {"PRIX_1", 'N', 12, 0},
    {"PRIX_2", 'N', 12, 0},    {"TC", 'C', 22, 0},    {"LOCAL", 'C', 1, 0},     {"QTE_INDIV", 'N', 6, 0}};

void ImportTenThousandLines(benchmark::State& state)
{
    Folder folder;
    qlm::CDbfContext context;
    qlm::CDbfTable* table = qlm::CDbfTable::Create(context, folder.File("ARTICLE.DBU"), kFields,
                                                   {{"TAG_REF", "REFERENCE", "", true, false}});
    std::string file;
    for (long i = 0; i < kRecords; ++i) {
        table->AppendBlank();
        PutField(*table, "REFERENCE", ReferenceOf(i));
        PutField(*table, "DESIGN_1", "Straight length " + std::to_string(i % 500) + " m 250 A");
        PutField(*table, "PRIX_1", std::to_string(10000 + i % 90000));
        PutField(*table, "LOCAL", i % 50 == 0 ? "3" : "1");
        file += ReferenceOf(kRecords - 1 - i) + ";Busway element " + std::to_string(i) + ";" +
                std::to_string(100 + i % 900) + ",25;TC" + std::to_string(i % 7) + "\r\n";
    }
    if (table->Close() != 0)
        throw std::runtime_error("the bench table could not be written");
    CArticleImport import(context, folder.Folder());
    CArticleImportOptions options;
    for (auto _ : state) {
        // Later iterations import the same lines into the table the first one already changed. The
        // check therefore expects all 10,000 lines to count as written again, and the count to
        // start afresh with each import.
        if (import.ImportPrices(file, options) != ArticleImportResult::Done || import.WrittenCount() != kRecords)
            state.SkipWithError("the import failed");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ImportTenThousandLines)->Unit(benchmark::kMillisecond);

} // namespace
