// The CSV and XML exports of a full reference form: 100 computed lines
// under the root, per line and compiled.

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefExports.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// Fills a form model to its line limit, prices the lines from the sample tables, then times
// turning the result into CSV or XML text. Each benchmark builds its own Form ahead of its loop,
// so filling and pricing stay out of the figure. The exports get no tables and work from what
// ComputeLines left in the model. The compiled variant also needs BuildTotalRow before its first
// export.
struct Form {
    Form()
    {
        model.m_text = [](unsigned id) { return L"text " + std::to_wstring(id); };
        model.ApplyDefaultConfig(); // JNA and JSA shown in family 2
        for (int i = 0; i < CRefFormModel::kMaxLines; ++i) {
            CRefLine line;
            line.m_strLabel = L"Line " + std::to_wstring(i + 1);
            line.m_nFamily = 2;
            line.m_nKind = i % 2 == 0 ? kRefKindJNA : kRefKindJSA;
            line.m_nRating = i % 2 == 0 ? 160 : 400;
            line.m_nConductors = 1;
            line.m_nArrangement = 0;
            line.m_aCounters[0] = 1;
            line.m_aCounters[3] = 30;
            line.m_aCounters[9] = 33;
            // One int carries two numbers: 4 in the low 16 bits and 54 above them, 3538948 in all.
            line.m_aSlots[0] = 4 | (54 << 16);
            model.AppendLine(line);
        }
        qlm::CDbfContext context;
        CRefTables tables(context, qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"), qlm::FromUtf8(QLM_SHARE_DIR "/BD/"));
        model.ComputeLines(-1, 0, tables);
        model.SetSelectedNode(CRefFormModel::kNodeRoot);
        if (RefExportLines(model).size() != CRefFormModel::kMaxLines || model.Line(0).m_items.empty())
            throw std::runtime_error("the bench form has no priced lines");
    }
    CRefFormModel model;
};

void CsvOfHundredLines(benchmark::State& state)
{
    Form form;
    for (auto _ : state)
        benchmark::DoNotOptimize(RefCsvText(form.model, false).size());
}
BENCHMARK(CsvOfHundredLines)->Unit(benchmark::kMillisecond);

void XmlOfHundredLines(benchmark::State& state)
{
    Form form;
    for (auto _ : state)
        benchmark::DoNotOptimize(RefXmlText(form.model, false, L"Quillmar").size());
}
BENCHMARK(XmlOfHundredLines)->Unit(benchmark::kMillisecond);

void CompiledXmlOfHundredLines(benchmark::State& state)
{
    Form form;
    form.model.BuildTotalRow(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(RefXmlText(form.model, true, L"Quillmar").size());
}
BENCHMARK(CompiledXmlOfHundredLines)->Unit(benchmark::kMillisecond);

} // namespace
