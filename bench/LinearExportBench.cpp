// The linear spreadsheet export of a whole form over the sample catalogue:
// 100 computed lines under the root, their weights computed afresh (tables
// opened and closed as the export does) and the values file written through
// a safe save into a temporary folder.

#include "bom/SheetValueLines.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/linear/CLinearExportWriter.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearTables.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Measures the spreadsheet export of a linear form, once as the full chain of weights, text and
// saved file, and once as the text writer alone. Both benchmarks fill a model with the same 100
// lines, compute them and select the root before the clock starts. In the full chain the weight
// total has to come first, because the writer takes it as an argument.
void FillHundredLines(CLinearFormModel& model)
{
    // Each row is a family, a range and a rating. Taking them by n % 4 gives 25 lines of each row;
    // the first and last differ only in rating.
    static const int ranges[][3] = {{0, kRangeJTA, 1600}, {2, kRangeJNA, 63}, {3, kRangeJBA, 25}, {0, kRangeJTA, 2500}};
    for (int n = 0; n < 100; ++n) {
        CLinearLine line;
        const int* r = ranges[n % 4];
        line.m_strLabel = L"Line " + std::to_wstring(n + 1);
        line.m_strRemark = L"Floor " + std::to_wstring(n % 7) + L"\r\nRiser side";
        line.m_nFamily = r[0];
        line.m_nRange = r[1];
        line.m_nRating = r[2];
        line.m_nConductors = 13;
        line.m_nIP = 55;
        // Slots 0 to 19 get 1, 2, 3 in turn. Slots 5 and 10 are overwritten afterwards, so this
        // loop has to stay ahead of them; it would leave 3 and 2 there.
        for (int s = 0; s < 20; ++s)
            line.m_aSlots[static_cast<std::size_t>(s)] = 1 + s % 3;
        // Runs from 5000 on the first line to 5990 on the last, so the lines are not all alike.
        line.m_aSlots[5] = 5000 + n * 10;
        line.m_aSlots[10] = 320;
        // Two numbers packed in one slot: 2 in the low ten bits and 55 above them, 56322 together.
        line.m_aSlots[30] = 2 | (55 << 10);
        model.AppendLine(line);
    }
}

void BM_ExportHundredLines(benchmark::State& state)
{
    qlm::CDbfContext context;
    CLinearTables tables(context, qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"), qlm::FromUtf8(QLM_SHARE_DIR "/BD/"), 0);
    CLinearFormModel model;
    FillHundredLines(model);
    // Leaves before the temporary folder is made, so a failure here has nothing to remove.
    if (!model.ComputeLines(-1, tables)) {
        state.SkipWithError("the sample tables cannot be opened");
        return;
    }
    model.SetSelectedNode(CLinearFormModel::kNodeRoot);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("qlm-linear-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::wstring path = qlm::FromUtf8((folder / "XlExport.txt").string());
    CLinearExportProject project;
    project.name = L"Tower block";
    project.comment = L"Quotation\r\nsecond line";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double weight = model.ComputeWeights(&tables);
        const std::wstring text = CLinearExportWriter(model, CLinearFormModel::kNodeRoot, false).Write(project, weight);
        SaveUtf16File(path, text);
        // Worked out from the text rather than read from the file: two bytes a character and two
        // more, so 1,000 characters count as 2,002. The counter reports the last pass.
        bytes = text.size() * 2 + 2;
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportHundredLines)->Unit(benchmark::kMillisecond);

void BM_WriterOnly(benchmark::State& state)
{
    qlm::CDbfContext context;
    CLinearTables tables(context, qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"), qlm::FromUtf8(QLM_SHARE_DIR "/BD/"), 0);
    CLinearFormModel model;
    FillHundredLines(model);
    model.ComputeLines(-1, tables);
    model.SetSelectedNode(CLinearFormModel::kNodeRoot);
    // The project's texts stay empty and the weight is a fixed 1.0, so no weight calculation
    // enters this time.
    CLinearExportProject project;
    for (auto _ : state)
        benchmark::DoNotOptimize(CLinearExportWriter(model, CLinearFormModel::kNodeRoot, false).Write(project, 1.0));
}
BENCHMARK(BM_WriterOnly)->Unit(benchmark::kMillisecond);

} // namespace
