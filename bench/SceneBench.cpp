// The design view's scene with thousands of element boxes: building the
// depth-sorted display list box by box, sorting it again after a rotation,
// and picking under the mouse.
#include "document/CBox.h"
#include "document/CBoxOwner.h"
#include "document/CScene3D.h"
#include "document/Ports.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

// A straight length of a run: a body and the link boxes at both ends.
class Straight : public CBoxOwner {
public:
    int GetType() const override { return 1; }
    std::uint32_t GetCode() const override { return 0; }
    int GetEntryPort() const override { return m_entry; }
    int GetOrientation() const override { return 16; }
    int GetLength() const override { return 3000; }
    int GetDrawnLength() const override { return 3000; }
    C3DPoint GetPosition() const override { return m_position; }
    bool IsPlaced() const override { return true; }
    CBox* GetBox(int slot) const override
    {
        return slot >= 0 && slot < kBoxSlots ? m_boxes[static_cast<std::size_t>(slot)].get() : nullptr;
    }
    CBoxOwner* GetNeighbour(int port) const override
    {
        return port >= 0 && port < 6 ? m_neighbours[static_cast<std::size_t>(port)] : nullptr;
    }
    int GetChainLength(int, int) const override { return 3000; }
    const std::wstring* GetElementProp(std::wstring_view) const override { return nullptr; }
    int GetRunCalcState() const override { return 0; }
    const std::wstring* GetRunProp(std::wstring_view) const override { return nullptr; }
    const CBoxProjector* GetScene() const override { return m_scene; }
    int GetEquipmentBoxCount() const override { return 0; }
    const CBox* GetEquipmentBox(int) const override { return nullptr; }
    void ComputeOutlets(CBox&, int, int) const override {}

    CBox& Add(int slot, const C3DPoint& centre, int length, int width, int height)
    {
        auto& box = m_boxes[static_cast<std::size_t>(slot)];
        box = std::make_unique<CBox>();
        box->m_pOwner = this;
        box->Set(centre, length, width, height);
        return *box;
    }

    const CScene3D* m_scene = nullptr;
    int m_entry = 4;
    C3DPoint m_position;
    std::array<std::unique_ptr<CBox>, kBoxSlots> m_boxes;
    std::array<Straight*, 6> m_neighbours{};
};

// Floors of runs of 40 straights, running along x and along z in turn,
// three boxes per straight; the runs of one floor cross at two heights.
// Floors stack (more boxes overlap on screen as the building grows) or
// stand side by side (the overlap per box stays the same).
struct Layout {
    std::vector<std::unique_ptr<Straight>> elements;
    std::vector<CBox*> boxes;
    CScene3D scene; // goes before the boxes it lists

    Layout(int boxCount, bool stacked)
    {
        const int perRun = 40, runsPerFloor = 20;
        const int straights = boxCount / 3;
        for (int n = 0; n < straights; ++n) {
            const int run = n / perRun, k = n % perRun;
            const int floor = run / runsPerFloor, inFloor = run % runsPerFloor;
            const bool alongX = inFloor % 2 == 0;
            const double across = (inFloor / 2) * 2500.0;
            const double height = (stacked ? floor * 3500.0 : 0) + (alongX ? 0 : 600);
            const double along = k * 3000.0 + 1500 + (stacked ? 0 : floor * (perRun * 3000.0 + 5000));
            auto e = std::make_unique<Straight>();
            e->m_scene = &scene;
            const C3DPoint centre = alongX ? C3DPoint(along, height, across) : C3DPoint(across, height, along);
            // Bodies and links: along x the width is the run axis, along z the length.
            if (alongX) {
                e->m_entry = 4;
                e->Add(6, centre, 120, 2800, 100);
                e->Add(0, centre - C3DPoint(1450, 0, 0), 140, 100, 120);
                e->Add(4, centre + C3DPoint(1450, 0, 0), 140, 100, 120);
            } else {
                e->m_entry = 5;
                e->Add(6, centre, 2800, 120, 100);
                e->Add(1, centre - C3DPoint(0, 0, 1450), 100, 140, 120);
                e->Add(5, centre + C3DPoint(0, 0, 1450), 100, 140, 120);
            }
            e->m_position = centre + (alongX ? C3DPoint(1500, 0, 0) : C3DPoint(0, 0, 1500));
            if (k > 0) {
                Straight& previous = *elements.back();
                const int port = e->m_entry;
                previous.m_neighbours[static_cast<std::size_t>(port)] = e.get();
                e->m_neighbours[static_cast<std::size_t>(OppositePort(port))] = &previous;
            }
            for (int slot : {alongX ? 0 : 1, 6, alongX ? 4 : 5})
                boxes.push_back(e->GetBox(slot));
            elements.push_back(std::move(e));
        }
    }

    void InsertAll()
    {
        for (CBox* box : boxes)
            scene.Insert(box);
    }
};

void BM_SceneInsert(benchmark::State& state)
{
    Layout layout(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        layout.scene.Clear();
        state.ResumeTiming();
        layout.InsertAll();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(layout.boxes.size()));
}
BENCHMARK(BM_SceneInsert)
    ->ArgsProduct({{1000, 2000, 5000, 10000}, {1, 0}})
    ->ArgNames({"boxes", "stacked"})
    ->Unit(benchmark::kMillisecond);

void BM_SceneResortAfterRotation(benchmark::State& state)
{
    Layout layout(static_cast<int>(state.range(0)), state.range(1) != 0);
    layout.InsertAll();
    for (auto _ : state)
        layout.scene.SetRotation(3, 5, 0, true, true); // one step of a mouse drag
}
BENCHMARK(BM_SceneResortAfterRotation)
    ->ArgsProduct({{1000, 2000, 5000, 10000}, {1, 0}})
    ->ArgNames({"boxes", "stacked"})
    ->Unit(benchmark::kMillisecond);

void BM_ScenePick(benchmark::State& state)
{
    Layout layout(static_cast<int>(state.range(0)), state.range(1) != 0);
    layout.InsertAll();
    // Mouse points over the drawing, most of them on a box.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const CBox* box : layout.boxes) {
        minX = std::min(minX, box->m_ProjMin.m_x), maxX = std::max(maxX, box->m_ProjMax.m_x);
        minY = std::min(minY, box->m_ProjMin.m_y), maxY = std::max(maxY, box->m_ProjMax.m_y);
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> anyBox(0, layout.boxes.size() - 1);
    std::uniform_real_distribution<double> x(minX, maxX), y(minY, maxY);
    std::vector<CPoint> points;
    for (int i = 0; i < 10000; ++i) {
        if (i % 4 == 0) {
            points.emplace_back(static_cast<int>(x(random)), static_cast<int>(y(random)));
        } else {
            const CBox& box = *layout.boxes[anyBox(random)];
            points.push_back(layout.scene.Project(box.m_Centre));
        }
    }
    int hits = 0;
    for (auto _ : state) {
        for (const CPoint& p : points) {
            int mode = 3;
            hits += layout.scene.Pick(p, &mode).has_value();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_ScenePick)
    ->ArgsProduct({{1000, 2000, 5000, 10000}, {1, 0}})
    ->ArgNames({"boxes", "stacked"})
    ->Unit(benchmark::kMillisecond);

} // namespace
