// Expanding reference lines with their rules over the sample catalogue:
// one line, and the 100 lines of a full form (tables opened once).

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"

#include <benchmark/benchmark.h>

namespace {

// Times ComputeLines on a single line and on a full form, using lines that differ only in kind and
// rating. The catalogue and the model are set up before each loop, so opening the table objects is
// not repeated per iteration. Every iteration expands the same lines again in the same model.
CRefLine BenchLine(int kind, int rating)
{
    CRefLine line;
    line.m_nFamily = 2;
    line.m_nKind = kind;
    line.m_nRating = rating;
    line.m_nConductors = 1;
    line.m_nArrangement = 0;
    line.m_aCounters[0] = 1;
    line.m_aCounters[2] = 1;
    line.m_aCounters[3] = 30;
    line.m_aCounters[6] = 2;
    line.m_aCounters[9] = 33;
    line.m_aSlots[0] = 4 | (54 << 16);
    line.m_aSlots[2] = 2;
    return line;
}

struct Catalogue {
    // Must stay declared before the tables: members are initialised in declaration order, and the
    // tables' initialiser takes this context. Destruction runs in reverse, so the context also
    // outlives them.
    qlm::CDbfContext context;
    CRefTables tables{context, qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"), qlm::FromUtf8(QLM_SHARE_DIR "/BD/")};
};

void ExpandOneLine(benchmark::State& state)
{
    Catalogue catalogue;
    CRefFormModel model;
    model.AppendLine(BenchLine(kRefKindJSA, 250));
    for (auto _ : state) {
        if (!model.ComputeLines(0, 0, catalogue.tables))
            state.SkipWithError("the sample tables do not open");
        benchmark::DoNotOptimize(model.Line(0).m_items.size());
    }
}
BENCHMARK(ExpandOneLine)->Unit(benchmark::kMillisecond);

void ExpandHundredLines(benchmark::State& state)
{
    Catalogue catalogue;
    CRefFormModel model;
    // Alternating lines mix two kinds and ratings, so the figure does not rest on one repeated
    // line.
    for (int i = 0; i < CRefFormModel::kMaxLines; ++i)
        model.AppendLine(BenchLine(i % 2 == 0 ? kRefKindJNA : kRefKindJSA, i % 2 == 0 ? 160 : 400));
    for (auto _ : state) {
        // Passing -1 where ExpandOneLine passes line index 0 covers the whole form.
        if (!model.ComputeLines(-1, 0, catalogue.tables))
            state.SkipWithError("the sample tables do not open");
        // Index 99 is the last of 100 lines, so this relies on kMaxLines being at least 100.
        benchmark::DoNotOptimize(model.Line(99).m_items.size());
    }
}
BENCHMARK(ExpandHundredLines)->Unit(benchmark::kMillisecond);

} // namespace
