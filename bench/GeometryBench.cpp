// Box hit tests and typed-length parsing at the rates the design view and
// the property pages need them.
#include "document/CBox.h"
#include "document/CDimension.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Boxes as an isometric view shows them: three faces toward the viewer.
std::vector<CBox> ProjectedBoxes(int count)
{
    // The fixed seed repeats the same boxes on every run, so timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> position(-20000, 20000);
    std::uniform_int_distribution<int> extent(50, 3000);
    // As 0.36 + 0.64 = 1, these act as the cosine and sine of a turn about the y axis, which keeps
    // lengths.
    const double a = 0.6, b = 0.8;
    std::vector<CBox> boxes(static_cast<std::size_t>(count));
    for (CBox& box : boxes) {
        box.Set({position(random), position(random), position(random)}, extent(random), extent(random),
                extent(random));
        for (std::size_t i = 0; i < 8; ++i) {
            const C3DPoint c = box.GetCorner(static_cast<int>(i));
            // Depth after the turn is scaled by 0.3 into y and z is dropped: corner (1000, 0, 500)
            // lands on (200, 330, 0).
            box.m_Projected[i] = C3DPoint(a * c.m_x - b * c.m_z, c.m_y + 0.3 * (b * c.m_x + a * c.m_z), 0);
        }
        // Each face has its flags at bit 4 * face, so face 2 starts at bit 8.
        box.m_nFaceFlags = (3u << 8) | (3u << 16) | (3u << 20); // faces 2, 4 and 5
    }
    return boxes;
}

void BM_BoxHitTest(benchmark::State& state)
{
    const std::vector<CBox> boxes = ProjectedBoxes(1000);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-25000, 25000);
    std::vector<std::pair<int, int>> points(1000);
    for (auto& p : points)
        p = {coordinate(random), coordinate(random)};
    const int tests = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < tests; ++i) {
            const auto& p = points[static_cast<std::size_t>(i % 1000)];
            // The box index moves on by one after each 1000 tests: test 2005 pairs point 5 with
            // box 7. A million tests thus meet every pairing of point and box once.
            hits += boxes[static_cast<std::size_t>((i / 1000 + i) % 1000)].HitTest(p.first, p.second, 1) != 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BoxHitTest)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParseLength(benchmark::State& state)
{
    // Created before the loop, so only the parsing is timed.
    const auto units = CDimension::CreateMetric();
    const wchar_t* texts[] = {L"1m 20cm", L"2m-30cm", L"1500", L"1.5m", L"1 m 20 cm", L"3km+2m-5mm", L"5 MM", L"120cm"};
    const int parses = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        // The 8 must match the number of texts; 100000 parses read each one 12500 times.
        for (int i = 0; i < parses; ++i)
            sum += units->Parse(texts[i % 8]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseLength)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
