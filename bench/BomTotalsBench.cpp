// The bill of materials: the project total rebuilt with its per-reference
// values from every run bill of a document (10 runs, 1,000 elements, about
// 60 references, 10 columns), and the item marks of a 500-row bill written
// with every cell rebuilt.
#include "bomdata/CBillOfMaterials.h"
#include "bom/CBOMView.h"
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Keys of the nine value columns after the reference column.
constexpr int kColumnKinds[] = {1, 2, 3, 5, 6, 12, 14, 15, 16};

void AddColumns(CBillOfMaterials& bill)
{
    for (int kind : kColumnKinds)
        bill.InsertColumn(bill.GetColumnCount() - 1, kind, CBillOfMaterials::GetKindName(kind));
}

// Ten runs of 100 elements over 60 references, each element with its price,
// sale price, weight and designation.
void Build(CPavinDoc& doc, CBOMView& view)
{
    for (int r = 0; r < 10; ++r) {
        auto owned = std::make_unique<CRun>(&doc);
        CRun& run = *owned;
        run.m_nState = 2;
        doc.AddRun(std::move(owned));
        CBillOfMaterials& bill = run.GetBill();
        AddColumns(bill);
        for (int e = 0; e < 100; ++e) {
            auto dev = std::make_unique<CDev>();
            dev->m_pRun = &run;
            dev->m_nType = CDev::typeStraight;
            dev->m_nPlaced = 1;
            dev->m_strRef = L"REF-" + std::to_wstring((r * 7 + e) % 60);
            dev->SetProp(L"PrixT", L"125.50");
            dev->SetProp(L"PrixV", L"150.60");
            dev->SetProp(L"PoidsT", L"12.5");
            dev->SetProp(L"Designation", L"Straight length");
            run.AddElement(std::move(dev));
        }
        view.AddGrid(run, L"R" + std::to_wstring(r), 0);
    }
}

void BM_UpdateTotalsWithDetails(benchmark::State& state)
{
    CPavinDoc doc;
    doc.m_bAutoDelete = false;
    CBOMView view;
    doc.AddView(&view);
    Build(doc, view);
    view.SelectTab(0);
    for (auto _ : state) {
        view.UpdateTotals(true, false);
        benchmark::DoNotOptimize(view.GetProjectBill().GetItemCount());
    }
}
BENCHMARK(BM_UpdateTotalsWithDetails)->Unit(benchmark::kMillisecond);

void BM_NumberItemsOf500Rows(benchmark::State& state)
{
    CPavinDoc doc;
    CRun run(&doc);
    CBillOfMaterials& bill = run.GetBill();
    bill.Rename(L"R1");
    AddColumns(bill);
    bill.NumberItems(-1);
    for (int i = 0; i < 500; ++i) {
        const std::wstring group = i % 5 == 0 ? std::wstring(CBillOfMaterials::kGroupSuffix) + std::to_wstring(i % 40) : L"";
        bill.AddReference(L"PART-" + std::to_wstring(i) + group, 1 + i % 3);
    }
    bill.NumberItems(-1);
    for (auto _ : state) {
        bill.NumberItems(1);
        benchmark::DoNotOptimize(bill.Cells().CellText(250, 1));
    }
}
BENCHMARK(BM_NumberItemsOf500Rows)->Unit(benchmark::kMillisecond);

} // namespace
