// Writing and reading a ".ref" file of a full form: 100 lines, each with all
// 200 tap-off slots in use and 30 items in its bill.

#include "pricing/reference/CRefFile.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one large project in memory and times CRefFile turning it into bytes and back, with no
// disk involved. Both benchmarks prepare their input before the loop. The reader's bytes come from
// CRefFile::Write, so a change to the written format also changes what ReadFullForm measures.
CRefProject FullProject()
{
    CRefProject project;
    project.m_props[0] = L"2041";
    project.m_props[2] = L"Warehouse";
    project.m_strPriceListName = L"Tarif A";
    for (int i = 0; i < 100; ++i) {
        CRefLine line;
        line.m_strLabel = L"Line " + std::to_wstring(i);
        line.m_nFamily = 2;
        line.m_nKind = kRefKindJSA;
        line.m_nRating = 250;
        line.m_nConductors = 1;
        line.m_nArrangement = 0;
        line.m_nLength = 120;
        line.m_nNumber = 12;
        for (int c = 0; c < CRefLine::kCounters; ++c)
            line.m_aCounters[static_cast<std::size_t>(c)] = c;
        // The low half cycles through 1 to 7 and is never 0, while the high half stays 54. Slots 0
        // and 7 therefore hold the same value.
        for (int s = 0; s < CRefLine::kSlots; ++s)
            line.m_aSlots[static_cast<std::size_t>(s)] = (s % 7 + 1) | (54 << 16);
        for (int k = 0; k < 30; ++k) {
            CRefItem item;
            // The number k makes each reference of a line distinct, and the embedded line break
            // goes through the file too. For k = 3 the second part reads " / 41003".
            item.m_strRef = L"JSA250REF" + std::to_wstring(k) + L"\n\r / 4" + std::to_wstring(1000 + k);
            item.m_strText = L"Busway element of the JSA range, item " + std::to_wstring(k);
            item.m_nPrice = 120000 + k;
            item.m_nQty = 1 + k;
            item.m_nTime = 15;
            // Kinds cycle through 0 to 5, five items of each, so items do not arrive grouped by
            // kind.
            item.m_nKind = k % 6;
            line.MergeItem(item); // kept in rank order, as the engine leaves a bill
        }
        project.m_lines.push_back(std::move(line));
    }
    return project;
}

void WriteFullForm(benchmark::State& state)
{
    const CRefProject project = FullProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(CRefFile::Write(project));
}
BENCHMARK(WriteFullForm)->Unit(benchmark::kMillisecond);

void ReadFullForm(benchmark::State& state)
{
    const std::string bytes = CRefFile::Write(FullProject());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        // A new project per iteration keeps one read from building on the last. Its construction
        // and destruction are part of the measured time.
        CRefProject project;
        CRefFile::Read(bytes, project);
        benchmark::DoNotOptimize(project.m_lines.data());
    }
}
BENCHMARK(ReadFullForm)->Unit(benchmark::kMillisecond);

} // namespace
