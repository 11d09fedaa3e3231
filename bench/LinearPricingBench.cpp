// Pricing a whole linear form over the sample catalogue: 100 lines of about
// 20 options and 10 tap-off units each, tables opened and closed as one
// compute command does.

#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfContext.h"
#include "pricing/linear/CLinearLine.h"
#include "pricing/linear/CLinearParams.h"
#include "pricing/linear/CLinearTables.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures one compute command on 100 linear lines: open the tables, compute every line, close the
// tables. The lines and the formulas are built once before the clock starts, and each pass
// computes the same line objects again in place.
std::vector<CLinearLine> HundredLines()
{
    static const int ranges[][3] = {{0, kRangeJTA, 1600}, {2, kRangeJNA, 63}, {3, kRangeJBA, 25}, {0, kRangeJTA, 2500}};
    std::vector<CLinearLine> lines(100);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        CLinearLine& line = lines[n];
        const int* r = ranges[n % 4];
        line.m_nFamily = r[0];
        line.m_nRange = r[1];
        line.m_nRating = r[2];
        line.m_nConductors = 13;
        line.m_nIP = 55;
        // Fills slots 0 to 19 with 1, 2, 3 in turn; slots 5 and 10 are then replaced, so the order
        // matters.
        for (int s = 0; s < 20; ++s)
            line.m_aSlots[static_cast<std::size_t>(s)] = 1 + s % 3;
        line.m_aSlots[5] = 5000 + static_cast<int>(n) * 10;
        line.m_aSlots[10] = 320;
        // Each of these ten slots packs 1 in the low ten bits and 55 or 54 above them: an even
        // slot holds 56321, an odd one 55297.
        for (int s = 30; s < 40; ++s)
            line.m_aSlots[static_cast<std::size_t>(s)] = 1 | ((s % 2 ? 54 : 55) << 10);
    }
    return lines;
}

void BM_ComputeHundredLines(benchmark::State& state)
{
    qlm::CDbfContext context;
    CLinearTables tables(context, qlm::FromUtf8(QLM_SHARE_DIR "/DBF/"), qlm::FromUtf8(QLM_SHARE_DIR "/BD/"), 0);
    const std::array<std::wstring, 8> formulas = {L"", L"", L"PRICE()*CONV*Q/100", L"C1*COEF*KCESSION", L"TPS()*Q",
                                                  L"PDS()*Q", L"", L""};
    std::vector<CLinearLine> lines = HundredLines();
    CLinearParams params;
    for (auto _ : state) {
        // Opening is inside the loop on purpose of the measurement, so its cost is in every pass.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (!tables.Open(params)) {
            state.SkipWithError("the sample tables cannot be opened");
            break;
        }
        for (CLinearLine& line : lines)
            line.Compute(0, formulas, tables);
        tables.Close();
        benchmark::DoNotOptimize(lines.back().Total(3));
    }
}
BENCHMARK(BM_ComputeHundredLines)->Unit(benchmark::kMillisecond);

} // namespace
