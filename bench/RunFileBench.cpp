// Writing and reading a design document of 10,000 elements: one run whose
// straight chain carries a branch every 50 elements, in memory. Beside it
// what a user waits for: a calculated design of the test range saved to
// and opened from a file in a temporary folder.

#include "document/CLabel.h"
#include "document/CPavinDoc.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMemFile.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DrawnRun.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

using namespace qlm::test;

CDev& Child(CDev& parent, int port, int type, const std::wstring& ref)
{
    auto dev = std::make_unique<CDev>();
    CDev* raw = dev.get();
    raw->m_pRun = parent.m_pRun;
    raw->m_nType = type;
    raw->m_nPlaced = 1;
    raw->m_strRef = ref;
    raw->m_nLength = 3000;
    raw->m_nEntryPort = port;
    raw->m_nOrientation = parent.GetNeighbourOrientation(port);
    raw->m_pNeighbour[static_cast<std::size_t>(port == 4 ? 0 : 3)] = &parent;
    parent.m_pNeighbour[static_cast<std::size_t>(port)] = raw;
    parent.m_pRun->AddElement(std::move(dev));
    return *raw;
}

// With `distinct`, every element has its own reference, so the grid has a
// row per element; with `labels`, every element has a dimension label.
void Build(CPavinDoc& doc, int elements, bool distinct = false, bool labels = false)
{
    auto owned = std::make_unique<CRun>(&doc);
    CRun& run = *owned;
    doc.AddRun(std::move(owned));
    auto start = std::make_unique<CDev>();
    CDev* tip = start.get();
    start->m_pRun = &run;
    start->m_nType = 0;
    start->m_nPlaced = 1;
    start->m_nEntryPort = 4;
    run.AddElement(std::move(start));
    for (int i = 1; i < elements; ++i) {
        if (i % 50 == 0) {
            Child(*tip, 2, 1, distinct ? L"UP" + std::to_wstring(i) : L"STRAIGHT");
            ++i;
        }
        tip = &Child(*tip, 4, 1, distinct ? L"S" + std::to_wstring(i) : L"STRAIGHT");
    }
    if (labels)
        for (const auto& dev : run.GetElements()) {
            auto label = std::make_unique<CLabel>(CLabel::kindDim);
            label->m_owner = dev.get();
            doc.GetLabels().push_back(std::move(label));
        }
    run.SetCurrentElement(tip);
    doc.SetCurrentRun(&run);
    doc.ComputeTotals(true);
}

std::string Write(CPavinDoc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void WriteDocument(benchmark::State& state)
{
    CPavinDoc doc;
    Build(doc, static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state)
        size = Write(doc).size();
    state.counters["bytes"] = static_cast<double>(size);
}

void ReadDocument(benchmark::State& state)
{
    std::string bytes;
    {
        CPavinDoc doc;
        Build(doc, static_cast<int>(state.range(0)), state.range(1) == 1, state.range(1) == 2);
        bytes = Write(doc);
    }
    for (auto _ : state) {
        CPavinDoc doc;
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.GetRunCount());
    }
}

// A document holding one calculated run of the test range: `count` drawn
// elbows turning between +x and +y every 5.7 to 6.5 m, with the joints,
// parts and bill of materials the calculation adds.
struct CalculatedDesign {
    CDesignTestApp app;
    RecordingContext engine;
    CPavinDoc doc;
    TempDir folder;
    std::wstring path = folder.File(L"design.run");

    explicit CalculatedDesign(int count)
    {
        app.m_pDbfContext = &engine.Context();
        CTestRangeRun& run = AddDrawnRun(
            doc, count, [](int i) { return i % 2 == 0 ? 2 : 4; }, [](int i) { return 5700 + (i % 7) * 130; });
        run.Compute(0);
        Save();
    }
    void Save()
    {
        if (!doc.OnSaveDocument(path))
            throw std::runtime_error("the design was not saved");
    }
    double Bytes() const { return static_cast<double>(std::filesystem::file_size(folder.Path() / "design.run")); }
};

void BM_SaveCalculatedDesign(benchmark::State& state)
{
    CalculatedDesign design(static_cast<int>(state.range(0)));
    for (auto _ : state)
        design.Save();
    state.counters["bytes"] = design.Bytes();
}

// Into a fresh document each time, as the program opens a design.
void BM_OpenCalculatedDesign(benchmark::State& state)
{
    CalculatedDesign design(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CPavinDoc>();
        if (!doc->OnOpenDocument(design.path))
            throw std::runtime_error("the design did not open");
        benchmark::DoNotOptimize(doc->GetRunCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = design.Bytes();
}

} // namespace

BENCHMARK(BM_SaveCalculatedDesign)->Arg(1000)->Arg(7000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCalculatedDesign)->Arg(1000)->Arg(7000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Second argument 1: every element with its own reference; 2: every
// element with a label.
BENCHMARK(ReadDocument)->ArgsProduct({{1000, 10000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
