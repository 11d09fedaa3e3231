// Redrawing 1,000 element boxes with their markings, outlets and details
// into a wx memory bitmap of 1000 x 750, seen from the first oblique preset.
// Two scenes: "feeds" is fifty pairs of short runs, each a JT run (feed unit
// with flag and phase order, two joints with a plug-in piece and its
// outlets, a special element, a straight) and a JR run (feed unit with five
// bars, a lightning box, the emblem, a straight): a feed unit every ten
// boxes. "runs" is runs as a design holds them: a JT feed unit followed by
// plug-in pieces with their outlets (a special element among them) and one
// JR feed unit with its bars every fifth run.
// The last frame of each scene is left for a person to look at (and to
// compare pictures before and after a change of the drawing) in a folder
// of its own in the temporary folder, named on the error output.
// Needs a display: xvfb-run -a build/bench/WxMarkingsBench
#include "document/CBox.h"
#include "document/CScene3D.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/WxImageConvert.h"
#include "runs/CDev.h"
#include "runs/CElementFacts.h"
#include "runs/CPhaseOrder.h"
#include "runs/CRun.h"
#include "view/CBoxPainter.h"

#include "BenchPictures.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The element's own facts, drawn in the bench's scene.
class CBenchFacts : public CElementFacts {
public:
    explicit CBenchFacts(const CScene3D& scene) : m_scene(scene) {}
    const CScene3D* Scene(const CBoxOwner&) const override { return &m_scene; }

private:
    const CScene3D& m_scene;
};

class CMarkedScene {
public:
    // `typical`: long runs; otherwise a feed unit every ten boxes. Boxes
    // are added until there are 1,000.
    explicit CMarkedScene(bool typical)
    {
        m_scene.SetRotation(330, 315, 0, false, false);
        for (int i = 0; m_boxes.size() < kBoxes; ++i) {
            const C3DPoint at((i % 10) * 8000.0, (i / 10) * 6000.0, 0);
            if (typical) {
                if (i % 5 == 4)
                    BuildJR(at);
                else
                    BuildLongJT(at);
            } else {
                BuildJT(at);
                BuildJR(at + C3DPoint(0, -2200, 0));
            }
        }
        m_boxes.resize(kBoxes);
        // The neutral side whose outlet face looks at the viewer.
        int facing = 0;
        for (int side = 3; side >= 0; --side)
            if (const int face = m_pProbe->ConnectionSide(side, 1); face >= 0 && m_pProbe->IsFacing(face))
                facing = side;
        for (const auto& run : m_runs)
            run->SetProp(L"COTE_NEUTRE", std::to_wstring(facing));
    }
    const std::vector<CBox*>& Boxes() const { return m_boxes; }
    const CScene3D& Scene() const { return m_scene; }

private:
    static constexpr std::size_t kBoxes = 1000;

    CDev& Add(CRun& run, CDev* parent, int type, std::uint32_t code)
    {
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = &run;
        dev->m_nType = type;
        dev->m_nPlaced = 1;
        dev->m_nCode = code;
        dev->m_nEntryPort = 4;
        if (parent) {
            dev->m_pNeighbour[0] = parent;
            parent->m_pNeighbour[4] = dev.get();
        }
        CDev& added = *dev;
        run.AddElement(std::move(dev));
        return added;
    }
    void Box(CDev& dev, int slot, const C3DPoint& centre, int x, int y, int z, std::uint32_t colour, int kind = 0)
    {
        CBox& box = dev.CreateBox(slot);
        box.m_nStyle = colour;
        box.Set(centre, z, x, y);
        m_scene.ProjectBox(box);
        m_scene.UpdateFaceFlags(box);
        box.m_nFaceFlags |= static_cast<std::uint32_t>(kind) << 28;
        m_boxes.push_back(&box);
    }
    CRun& NewRun(const wchar_t* catalog, const wchar_t* neutral, int order)
    {
        m_runs.push_back(std::make_unique<CRun>());
        CRun& run = *m_runs.back();
        run.SetCatalog(catalog);
        run.SetProp(L"Calibre", L"25");
        run.SetProp(L"Neutral", neutral);
        run.SetProp(L"JT_ED_STEP", L"1");
        run.m_nState = 2;
        CPhaseOrder::Store(run.m_nFlags, order);
        return run;
    }
    void BuildJT(const C3DPoint& o)
    {
        const std::uint32_t blue = RGB(40, 100, 200), green = RGB(0, 150, 0);
        CRun& run = NewRun(L"JTA", L"4", 3);
        CDev& feed = Add(run, nullptr, CDev::typeStart, 9);
        Box(feed, 6, o + C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 7, o + C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 4, o + C3DPoint(30, 0, 0), 60, 200, 140, blue);
        CDev& first = Add(run, &feed, CDev::typeJoint, 0);
        first.m_ptPos = o + C3DPoint(90, 0, 0);
        first.m_nLength = first.m_nDrawnLength = 500;
        Box(first, 6, o + C3DPoint(90, 0, 0), 60, 240, 140, green);
        Box(first, 4, o + C3DPoint(1100, 0, 0), 1960, 200, 100, blue);
        CDev& joint = Add(run, &first, CDev::typeJoint, 1u << 8);
        joint.m_ptPos = o + C3DPoint(4090, 0, 0);
        joint.m_nLength = joint.m_nDrawnLength = 4000;
        Box(joint, 0, o + C3DPoint(3080, 0, 0), 1960, 200, 100, blue);
        if (!m_pProbe)
            m_pProbe = joint.GetBox(0);
        Box(joint, 6, o + C3DPoint(4090, 0, 0), 60, 240, 140, green);
        Box(joint, 4, o + C3DPoint(4220, 0, 0), 200, 200, 100, blue);
        CDev& special = Add(run, &joint, CDev::typeSpecial, 5);
        Box(special, 6, o + C3DPoint(4620, 0, 0), 600, 300, 200, RGB(220, 140, 40));
        CDev& last = Add(run, &special, CDev::typeStraight, 0);
        last.m_nLength = 1000;
        Box(last, 6, o + C3DPoint(5420, 0, 0), 1000, 200, 100, blue);
    }
    // A feed unit, then twelve plug-in pieces of 4000 between joints, a
    // special element halfway.
    void BuildLongJT(const C3DPoint& o)
    {
        const std::uint32_t blue = RGB(40, 100, 200), green = RGB(0, 150, 0);
        CRun& run = NewRun(L"JTA", L"4", 3);
        CDev& feed = Add(run, nullptr, CDev::typeStart, 9);
        Box(feed, 6, o + C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 7, o + C3DPoint(-300, 0, 0), 600, 700, 500, RGB(150, 150, 150));
        Box(feed, 4, o + C3DPoint(30, 0, 0), 60, 200, 140, blue);
        CDev* previous = &Add(run, &feed, CDev::typeJoint, 0);
        previous->m_ptPos = o + C3DPoint(90, 0, 0);
        Box(*previous, 6, o + C3DPoint(90, 0, 0), 60, 240, 140, green);
        for (int k = 1; k <= 12; ++k) {
            const double x = 90 + 4000.0 * k;
            Box(*previous, 4, o + C3DPoint(x - 2990, 0, 0), 1960, 200, 100, blue);
            CDev& joint = Add(run, previous, k == 6 ? CDev::typeSpecial : CDev::typeJoint, k == 6 ? 5 : 1u << 8);
            joint.m_ptPos = o + C3DPoint(x, 0, 0);
            joint.m_nLength = joint.m_nDrawnLength = 4000;
            Box(joint, 0, o + C3DPoint(x - 1010, 0, 0), 1960, 200, 100, blue);
            if (!m_pProbe)
                m_pProbe = joint.GetBox(0);
            Box(joint, 6, o + C3DPoint(x, 0, 0), 60, 240, 140, k == 6 ? RGB(220, 140, 40) : green);
            previous = &joint;
        }
        CDev& last = Add(run, previous, CDev::typeStraight, 0);
        last.m_nLength = 1000;
        Box(*previous, 4, o + C3DPoint(90 + 48000 + 100, 0, 0), 200, 200, 100, blue);
        Box(last, 6, o + C3DPoint(90 + 48000 + 700, 0, 0), 1000, 200, 100, blue);
    }
    void BuildJR(const C3DPoint& o)
    {
        CRun& run = NewRun(L"JRA", L"5", 2);
        CDev& feed = Add(run, nullptr, CDev::typeStart, 6 | 3u << 20);
        Box(feed, 6, o + C3DPoint(-400, 0, 0), 800, 600, 600, 0xF0000000u | RGB(90, 90, 90));
        for (int bar = 10; bar <= 14; ++bar)
            Box(feed, bar, o + C3DPoint(-400, 0, -240.0 + 120 * (bar - 10)), 400, 300, 40, RGB(200, 120, 40), 1);
        Box(feed, 7, o + C3DPoint(-1100, 0, 0), 600, 600, 600, 1u << 24 | RGB(220, 220, 220));
        Box(feed, 8, o + C3DPoint(-1100, 600, 0), 600, 600, 600, 1u << 26 | RGB(230, 230, 230));
        Box(feed, 4, o + C3DPoint(30, 0, 0), 60, 200, 140, RGB(40, 100, 200));
        CDev& straight = Add(run, &feed, CDev::typeStraight, 0);
        straight.m_nLength = 2000;
        Box(straight, 6, o + C3DPoint(1060, 0, 0), 2000, 200, 140, RGB(40, 100, 200));
    }

    CScene3D m_scene;
    std::vector<std::unique_ptr<CRun>> m_runs;
    std::vector<CBox*> m_boxes;
    const CBox* m_pProbe = nullptr; // a joint's box on a plug-in piece
};

void SavePicture(const CBitmap& picture, const std::string& name)
{
    static CBenchPictures pictures("markings");
    pictures.Save(picture, name);
}

void RedrawWithMarkings(benchmark::State& state)
{
    const CMarkedScene scene(state.range(0) != 0);
    const CBenchFacts facts(scene.Scene());
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, 1000, 750);
    dc.SelectObject(&buffer);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(160000, 120000);
    dc.SetViewportExt(1000, -750);
    dc.SetViewportOrg(300, 400);
    for (auto _ : state) {
        dc.FillSolidRect(CRect(-60000, -120000, 160000, 60000), RGB(255, 255, 255));
        for (CBox* box : scene.Boxes())
            CBoxPainter(*box, dc, &facts).Draw();
    }
    benchmark::DoNotOptimize(dc.GetPixel(0, 0));
    SavePicture(buffer, state.range(0) != 0 ? "markings-runs.png" : "markings-feeds.png");
    state.counters["boxes"] = static_cast<double>(scene.Boxes().size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.Boxes().size()));
}
BENCHMARK(RedrawWithMarkings)->ArgName("runs")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}
