// The busway against cable comparison over the sample catalogue: the
// evaluation of a 100 m JBA line (REF_COMP read, articles sought, entries
// built; both tables opened and closed as the dialog does) and the totals
// of its solutions.

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/reference/CComparisonData.h"
#include "pricing/reference/ComparisonTables.h"

#include <benchmark/benchmark.h>

namespace {

CRefComparisonInputs SampleLine()
{
    CRefComparisonInputs line;
    line.product = L"JBA";
    line.conductors = L"3L+N+PE";
    line.length = 100;
    line.tapOffs = 10;
    line.lamps = 10;
    return line;
}

void EvaluateSampleLine(benchmark::State& state)
{
    qlm::CDbfContext context;
    CComparisonSource source;
    source.context = &context;
    source.dbfDir = qlm::FromUtf8(QLM_SHARE_DIR "/DBF/");
    source.articleDir = qlm::FromUtf8(QLM_SHARE_DIR "/BD/");
    const CRefComparisonInputs line = SampleLine();
    for (auto _ : state) {
        CComparisonData data;
        if (!EvaluateComparison(data, source, line, 1.0))
            state.SkipWithError("the sample tables do not open");
        benchmark::DoNotOptimize(data.SolutionList().size());
    }
}
BENCHMARK(EvaluateSampleLine)->Unit(benchmark::kMillisecond);

void ComputeSampleTotals(benchmark::State& state)
{
    qlm::CDbfContext context;
    CComparisonSource source;
    source.context = &context;
    source.dbfDir = qlm::FromUtf8(QLM_SHARE_DIR "/DBF/");
    source.articleDir = qlm::FromUtf8(QLM_SHARE_DIR "/BD/");
    CComparisonData data;
    if (!EvaluateComparison(data, source, SampleLine(), 1.0))
        state.SkipWithError("the sample tables do not open");
    for (auto _ : state) {
        data.ComputeTotals(4500);
        benchmark::DoNotOptimize(data.GetSolution(0).labour);
    }
}
BENCHMARK(ComputeSampleTotals)->Unit(benchmark::kMicrosecond);

} // namespace
