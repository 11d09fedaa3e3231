// The bill-of-materials exports of a 10-run document with 1,000 item rows
// (100 distinct references per run, six exported columns): the CSV text and
// the spreadsheet helper's values file, each built whole (item marks
// rewritten, as every export does).
#include "bomdata/CBillOfMaterials.h"
#include "bom/CExport.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kColumnKinds[] = {1, 3, 6, 14};

// Fills both benchmarks' documents identically, so their times compare the two exports and not the
// data.
void Build(CPavinDoc& doc)
{
    for (int r = 0; r < 10; ++r) {
        auto owned = std::make_unique<CRun>(&doc);
        // The reference is taken before ownership moves to the document; it stays valid because
        // only the pointer moves, not the run.
        CRun& run = *owned;
        run.SetCatalog(L"JTA");
        run.SetProp(L"Name", L"R" + std::to_wstring(r));
        run.SetProp(L"Calibre", L"25");
        run.m_nState = 2;
        doc.AddRun(std::move(owned));
        CBillOfMaterials& bill = run.GetBill();
        for (int kind : kColumnKinds)
            bill.InsertColumn(bill.GetColumnCount() - 1, kind, CBillOfMaterials::GetKindName(kind));
        for (int e = 0; e < 100; ++e) {
            auto dev = std::make_unique<CDev>();
            dev->m_pRun = &run;
            dev->m_nType = CDev::typeStraight;
            dev->m_nPlaced = 1;
            // The number runs on across the runs, so no reference repeats in the document: run 3,
            // element 7 gives "JTA25E307 L=1007".
            dev->m_strRef = L"JTA25E" + std::to_wstring(r * 100 + e) + L" L=" + std::to_wstring(1000 + e);
            dev->SetProp(L"PrixT", L"125.50");
            dev->SetProp(L"PrixV", L"150.60");
            // The quotation marks are deliberate content: they are special characters in CSV, so
            // the cells are not all plain text.
            dev->SetProp(L"Designation", L"Straight length \"std\"");
            run.AddElement(std::move(dev));
        }
    }
    // The totals are computed once here, outside the timed loops.
    doc.ComputeTotals(false);
}

void BM_BomCsv(benchmark::State& state)
{
    CPavinDoc doc;
    doc.m_bAutoDelete = false;
    Build(doc);
    CExport exporter(&doc);
    exporter.SetDecimalSeparator(L",");
    std::size_t size = 0;
    for (auto _ : state) {
        const std::wstring text = exporter.WriteBomCsv(1);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The length of the last text, reported beside the time: a changed figure shows that the
    // export's output changed and that times are no longer directly comparable.
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_BomCsv)->Unit(benchmark::kMillisecond);

void BM_BomValuesFile(benchmark::State& state)
{
    CPavinDoc doc;
    doc.m_bAutoDelete = false;
    Build(doc);
    // No decimal separator is set here, unlike in the CSV benchmark, so the exporter's own default
    // applies.
    CExport exporter(&doc);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::wstring text = exporter.WriteBomSheet(1);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK(BM_BomValuesFile)->Unit(benchmark::kMillisecond);

} // namespace
