// The dBASE engine on a table of 100,000 records with a CDX tag: a full scan
// of every record and field, and 100,000 seeks by key.

#include "services/CDbfField.h"
#include "services/DbfText.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CCdxTag.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfRelation.h"
#include "platform/dbf/CDbfTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace {

constexpr long kRecords = 100000;

// Spreads the keys over the number range without repeats, since the modulus is prime and larger
// than kRecords. KeyOf(4242) multiplies to 33,592,398, leaves 592,299 and gives JT00592299X.
// Neighbouring records thus get keys far apart in the index.
std::string KeyOf(long i)
{
    char key[24];
    std::snprintf(key, sizeof key, "JT%08ldX", (i * 7919) % 1000003);
    return key;
}

// Builds the table once per process in a temporary folder.
class BenchTable {
public:
    BenchTable()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        m_path = qlm::FromUtf8(pattern + "/ARTICLE.DBU");
        // The context serves only the building; the benchmarks open the finished table by its path
        // with contexts of their own.
        qlm::CDbfContext context;
        std::vector<qlm::CDbfFieldDef> fields(5);
        fields[0] = {"REFERENCE", 'C', 22};
        fields[1] = {"DESIGN_1", 'C', 60};
        fields[2] = {"PRIX_1", 'N', 12, 2};
        fields[3] = {"QTE", 'N', 6, 0};
        fields[4] = {"LOCAL", 'C', 1};
        qlm::CDbfTable* table = qlm::CDbfTable::Create(context, m_path, fields);
        if (!table)
            throw std::runtime_error("cannot create the table");
        for (long i = 0; i < kRecords; ++i) {
            table->AppendBlank();
            Put(*table, "REFERENCE", KeyOf(i), false);
            Put(*table, "DESIGN_1", "Straight length " + std::to_string(i % 500) + " m 250 A", false);
            // The decimals run from 10 to 99, so there are always two digits, as the field
            // definition asks: record 95 gets 195.15.
            Put(*table, "PRIX_1", std::to_string(100 + i % 900) + "." + std::to_string(10 + i % 90), true);
            Put(*table, "QTE", std::to_string(i % 50), true);
            // Every tenth record gets "3", which makes 10,000 records for FilterWithRelation to
            // select.
            Put(*table, "LOCAL", i % 10 == 0 ? "3" : "1", false);
            table->Changed();
        }
        table->CreateIndex(L"", {{"TAG_REF", "REFERENCE", "", true, false}});
        table->Close();
    }

    ~BenchTable()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    const std::wstring& Path() const { return m_path; }

private:
    // Writes the value's bytes into the current record, right-aligned for numbers and left-aligned
    // for text, with blanks for the rest. The value must fit the field, and the caller marks the
    // record as changed afterwards.
    static void Put(qlm::CDbfTable& table, const char* name, const std::string& value, bool right)
    {
        qlm::CDbfColumn* c = table.Field(name);
        std::string bytes(static_cast<std::size_t>(c->Length()), ' ');
        bytes.replace(right ? bytes.size() - value.size() : 0, value.size(), value);
        std::memcpy(c->Ptr(), bytes.data(), bytes.size());
    }

    std::filesystem::path m_folder;
    std::wstring m_path;
};

const BenchTable& Table()
{
    // Built at the first call and shared by all the benchmarks here. They call this before their
    // timed loops, so the building is not measured. They must leave the records as they are, since
    // the next benchmark reads the same table.
    static const BenchTable table;
    return table;
}

void ScanAllRecordsAndFields(benchmark::State& state)
{
    const std::wstring& path = Table().Path();
    for (auto _ : state) {
        // A new context and table in each iteration put opening and closing into the measured time
        // along with the scan.
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
        double sum = 0;
        std::size_t bytes = 0;
        // Top and Skip return 0 while there is a record to read; any other result ends the scan.
        for (int rc = table->Top(); rc == 0; rc = table->Skip()) {
            for (int i = 0; i < table->FieldCount(); ++i) {
                const qlm::CDbfColumn* c = table->FieldAt(i);
                // Numeric fields are converted to double while the others only have their bytes
                // counted, so the scan includes the cost of parsing PRIX_1 and QTE.
                if (c->IsNumeric())
                    sum += c->Double();
                else
                    bytes += c->Bytes().size();
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
        table->Close();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ScanAllRecordsAndFields)->Unit(benchmark::kMillisecond);

// The same scan as the program's readers do it: FieldText of every field.
void ScanAllFieldsAsText(benchmark::State& state)
{
    const std::wstring& path = Table().Path();
    for (auto _ : state) {
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
        std::vector<std::unique_ptr<CDbfField>> fields;
        // One wrapper per column is made after opening and used again for each record, so the
        // inner loop measures the text conversion and not the creation of wrappers.
        for (int i = 0; i < table->FieldCount(); ++i)
            fields.push_back(std::make_unique<CDbfField>(table->FieldAt(i)));
        std::size_t characters = 0;
        for (int rc = table->Top(); rc == 0; rc = table->Skip())
            for (auto& field : fields)
                characters += std::wcslen(FieldText(*field));
        benchmark::DoNotOptimize(characters);
        table->Close();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(ScanAllFieldsAsText)->Unit(benchmark::kMillisecond);

void SeekByTag(benchmark::State& state)
{
    const std::wstring& path = Table().Path();
    std::vector<std::string> keys;
    for (long i = 0; i < kRecords; ++i)
        keys.push_back(KeyOf(i));
    // The fixed seed repeats the same order from run to run, and the shuffle keeps the seeks from
    // following the order in which the records were added.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    qlm::CDbfContext context;
    qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
    // The key seeks below go through the selected tag, so this has to come before the first one.
    table->TagSelect(table->Tag("TAG_REF"));
    for (auto _ : state) {
        long found = 0;
        // Adds 1 for an exact hit, which Seek reports as 0. Every key was written to the table, so
        // anything below 100,000 is an error and not a slow result.
        for (const std::string& key : keys)
            found += table->Seek(key) == 0;
        if (found != kRecords)
            state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    table->Close();
}
BENCHMARK(SeekByTag)->Unit(benchmark::kMillisecond);

// Measures what a single lookup costs when nothing is open yet: context, table, tag, one seek and
// closing. The time per iteration is the result, so no item count is set.
void OpenIndexAndSeekOnce(benchmark::State& state)
{
    const std::wstring& path = Table().Path();
    for (auto _ : state) {
        qlm::CDbfContext context;
        qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
        table->TagSelect(table->Tag("TAG_REF"));
        benchmark::DoNotOptimize(table->Seek(KeyOf(4242)));
        table->Close();
    }
}
BENCHMARK(OpenIndexAndSeekOnce)->Unit(benchmark::kMillisecond);

void FilterWithRelation(benchmark::State& state)
{
    const std::wstring& path = Table().Path();
    qlm::CDbfContext context;
    qlm::CDbfTable* table = qlm::CDbfTable::Open(context, path);
    for (auto _ : state) {
        qlm::CDbfRelation relation(*table);
        // Only the first condition finds records, as LOCAL holds nothing but "1" and "3"; the
        // second adds the cost of evaluating an .OR. expression.
        relation.SetQuery("LOCAL = '3' .OR. LOCAL = '8'");
        // The selected records are multiples of ten, so QTE takes just the values 0, 10, 20, 30
        // and 40, with 2,000 records each. REFERENCE therefore decides most of the order.
        relation.SetSort("QTE,REFERENCE");
        long count = 0;
        for (int rc = relation.Top(); rc == 0; rc = relation.Skip())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    // Counts the records of the whole table, not the 10,000 selected, so the rate tells how fast
    // the table is filtered.
    state.SetItemsProcessed(state.iterations() * kRecords);
    table->Close();
}
BENCHMARK(FilterWithRelation)->Unit(benchmark::kMillisecond);

} // namespace
