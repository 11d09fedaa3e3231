// The refresh of a design's article data: five calculated runs whose bills
// of materials hold 1,000 distinct references each, looked up in a
// generated article table of 10,000 records with its reference tag.

#include "bom/CBOMGrid.h"
#include "bom/CArticleCommands.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/headless/CHeadlessHost.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/RunBuilder.h"
#include "support/TestRange.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

using namespace qlm::test;

constexpr int kRecords = 10000;
constexpr int kRuns = 5;
// The runs use references 0 to 4,999, half of the table. Runs times references must not exceed
// kRecords, or some lookups would find no article.
constexpr int kReferencesPerRun = 1000;

std::string ReferenceOf(int i)
{
    char key[24];
    std::snprintf(key, sizeof key, "JTA%05dE", i);
    return key;
}

// The article table, made once per process in a temporary folder.
class ArticleFolder {
public:
    ArticleFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qlm-articles-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so afterwards `pattern`
        // holds the real folder name used for the table path.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_folder = pattern;
        qlm::CDbfContext context;
        const std::vector<qlm::CDbfFieldDef> fields{
            {"REFERENCE", 'C', 22}, {"REF2", 'C', 22},   {"DESIGN_1", 'C', 60}, {"PRIX_1", 'N', 12},
            {"TEMPS", 'N', 8},      {"MASSE", 'N', 10},  {"TC", 'C', 22},       {"LOCAL", 'C', 1},
            {"QTE_INDIV", 'N', 6}};
        qlm::CDbfTable* table = qlm::CDbfTable::Create(context, qlm::FromUtf8(pattern + "/ARTICLE.DBU"), fields);
        if (!table)
            throw std::runtime_error("cannot create the table");
        for (int i = 0; i < kRecords; ++i) {
            table->AppendBlank();
            Put(*table, "REFERENCE", ReferenceOf(i), false);
            Put(*table, "DESIGN_1", "Busway part " + std::to_string(i), false);
            Put(*table, "PRIX_1", std::to_string(1000 + i % 90000), true);
            Put(*table, "TEMPS", std::to_string(i % 200), true);
            Put(*table, "MASSE", std::to_string(500 + i % 30000), true);
            Put(*table, "LOCAL", "1", false);
            Put(*table, "QTE_INDIV", "1", true);
            // Put writes straight into the record buffer and does not mark it, so one call after
            // the last field covers the whole record. Without it the table is not told that the
            // buffer differs.
            table->Changed();
        }
        // The tag is made once the records are in, so the index is built over the full table in
        // one pass.
        table->CreateIndex(L"", {{"TAG_REF", "REFERENCE", "", true, false}});
        table->Close();
    }
    ~ArticleFolder()
    {
        // With an error code remove_all reports a failure instead of throwing, which matters in a
        // destructor; a folder that cannot be removed is left behind.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::wstring Folder() const { return qlm::FromUtf8(m_folder.string() + "/"); }

private:
    // Pads the value with blanks to the field's length, numbers to the right and text to the left:
    // "1" in the six-byte QTE_INDIV becomes five blanks and the digit. The value must not be
    // longer than the field.
    static void Put(qlm::CDbfTable& table, const char* name, const std::string& value, bool right)
    {
        qlm::CDbfColumn* c = table.Field(name);
        std::string bytes(static_cast<std::size_t>(c->Length()), ' ');
        bytes.replace(right ? bytes.size() - value.size() : 0, value.size(), value);
        std::memcpy(c->Ptr(), bytes.data(), bytes.size());
    }

    std::filesystem::path m_folder;
};

void RefreshFiveRunsOfAThousandReferences(benchmark::State& state)
{
    // Static because the benchmark library may call this function several times while it settles
    // the iteration count; the table is built at the first call only.
    static const ArticleFolder folder;
    CHeadlessHost host;
    CDesignTestApp app;
    RecordingContext engine;
    app.m_pDbfContext = &engine.Context();
    app.m_strArticleDir = folder.Folder();
    CPavinDoc doc;
    // The document lives on the stack, so it must not delete itself.
    doc.m_bAutoDelete = false;
    for (int r = 0; r < kRuns; ++r) {
        auto owned = std::make_unique<CTestRangeRun>(&doc, L"JNA");
        CTestRangeRun& run = *owned;
        doc.AddRun(std::move(owned));
        // The start takes the first reference of the run's block and the loop below adds the other
        // 999, which is why it begins at 1. Run 2 holds references 2,000 to 2,999, so no two runs
        // share one.
        AddStart(run, qlm::FromUtf8(ReferenceOf(r * kReferencesPerRun)));
        for (int i = 1; i < kReferencesPerRun; ++i)
            run.GetBill().AddReference(qlm::FromUtf8(ReferenceOf(r * kReferencesPerRun + i)), 1);
        run.m_nState = 2;
    }
    doc.SetCurrentRun(doc.GetRun(0));
    for (auto _ : state) {
        CArticleCommands::RefreshArticles(doc);
        // Closed within the timed part, so that no price coefficient dialog is carried over into
        // the next refresh.
        doc.ClosePriceCoefDlg();
    }
    state.SetItemsProcessed(state.iterations() * kRuns * kReferencesPerRun);
}
BENCHMARK(RefreshFiveRunsOfAThousandReferences)->Unit(benchmark::kMillisecond);

} // namespace
