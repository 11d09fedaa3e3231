// Redrawing the design into the design view's back buffer (a wx memory
// bitmap of 1000 x 750).
//
// RedrawBackBuffer: the box drawing alone, for 1,000 and 10,000 bare boxes.
//
// FirstPaint and Repaint: the paint of a calculated design as a user waits
// for it, for runs of 1,000 and 10,000 elements of the test range (elbows
// every 5.7 to 6.5 m), fitted into the buffer as "zoom all" fits it: the
// buffer cleared, the element boxes, the automatic labels refreshed and
// painted. FirstPaint is the paint just after the calculation, which makes
// the labels; Repaint a paint after it, with nothing changed. The label
// styles are in the settings file, as the options dialog writes them, and
// every label kind is shown. The counters give the boxes and labels drawn.
// The last frame of each is left for a person to look at (and to compare
// pictures before and after a change of the drawing) in a folder of its own
// in the temporary folder, named on the error output.
// Needs a display: xvfb-run -a build/bench/WxDesignViewBench
#include "services/CSettingsFile.h"
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "platform/base/Utf16.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDC.h"
#include "platform/core/GdiConstants.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/WxImageConvert.h"
#include "runs/CDev.h"
#include "runs/CRun.h"
#include "view/CBoxPainter.h"
#include "view/CDrawingState.h"
#include "view/CSceneDrawing.h"
#include "document/CLabel.h"
#include "view/LabelStyles.h"

#include "support/DbfFixture.h"
#include "support/DesignTestApp.h"
#include "support/DrawnRun.h"
#include "support/TempDir.h"

#include "BoxBenchScene.h"
#include "BenchPictures.h"
#include "WxBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace qlm::test;

constexpr int kBufferWidth = 1000;
constexpr int kBufferHeight = 750;

void SavePicture(const CBitmap& picture, const std::string& name)
{
    static CBenchPictures pictures("designview");
    pictures.Save(picture, name);
}

void RedrawBackBuffer(benchmark::State& state)
{
    const CBenchScene scene(static_cast<int>(state.range(0)));
    CDC dc;
    dc.AttachBackend(CWxDrawingBackend::CreateMemory());
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, kBufferWidth, kBufferHeight);
    dc.SelectObject(&buffer);
    // The design view's mapping: the whole scene in view, y up, centred.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(130000, 97500);
    dc.SetViewportExt(kBufferWidth, -kBufferHeight);
    dc.SetViewportOrg(100, 600);
    for (auto _ : state) {
        dc.FillSolidRect(CRect(-20000, -80000, 130000, 20000), RGB(255, 255, 255));
        for (CBox* box : scene.Boxes())
            CBoxPainter(*box, dc).Draw();
    }
    benchmark::DoNotOptimize(dc.GetPixel(0, 0));
    SavePicture(buffer, "boxes-" + std::to_string(state.range(0)) + ".png");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RedrawBackBuffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The application with its settings in a settings file, as the program
// keeps them, and the sample article table the calculation weighs with.
class CFileSettingsApp : public CDesignTestApp {
public:
    explicit CFileSettingsApp(const TempDir& folder) : m_file(folder.File(L"QLM.INI"))
    {
        m_pDbfContext = &m_engine.Context();
        m_strArticleDir = qlm::FromUtf8(QLM_SHARE_DIR "/BD/");
    }
    std::wstring GetSetting(const std::wstring& section, const std::wstring& key,
                            const std::wstring& defaultValue) const override
    {
        return m_file.GetSetting(section, key, defaultValue);
    }
    void WriteSetting(const std::wstring& section, const std::wstring& key, const std::wstring& value) override
    {
        m_file.WriteSetting(section, key, value);
    }

private:
    CSettingsFile m_file;
    RecordingContext m_engine;
};

// A calculated design: one run of `elements` elements.
struct CalculatedDesign {
    explicit CalculatedDesign(int elements)
    {
        CTestRangeRun& run = AddDrawnRun(
            doc, elements, [](int i) { return i % 2 == 0 ? 2 : 4; }, [](int i) { return 5700 + (i % 7) * 130; });
        run.Compute(0);
    }
    CPavinDoc doc;
};

// The memory buffer of the design view, mapped as "zoom all" maps it: the
// drawing's extents fitted, y up, centred.
class CViewBuffer {
public:
    CViewBuffer()
    {
        m_dc.AttachBackend(CWxDrawingBackend::CreateMemory());
        m_bitmap.CreateCompatibleBitmap(&m_dc, kBufferWidth, kBufferHeight);
        m_dc.SelectObject(&m_bitmap);
    }
    void Fit(CPavinDoc& doc)
    {
        CRect extents;
        doc.GetExtents(extents);
        extents.NormalizeRect();
        m_dc.SetMapMode(MM_ISOTROPIC);
        m_dc.SetWindowExt(std::max(extents.Width(), 1), std::max(extents.Height(), 1));
        m_dc.SetWindowOrg(extents.CenterPoint());
        m_dc.SetViewportExt(kBufferWidth, -kBufferHeight);
        m_dc.SetViewportOrg(kBufferWidth / 2, kBufferHeight / 2);
    }
    // The paint: the buffer cleared, then the design.
    void Paint(CPavinDoc& doc)
    {
        const int saved = m_dc.SaveDC();
        m_dc.SetMapMode(MM_TEXT);
        m_dc.SetViewportOrg(0, 0);
        m_dc.SetWindowOrg(0, 0);
        m_dc.FillSolidRect(CRect(0, 0, kBufferWidth, kBufferHeight), RGB(255, 255, 255));
        m_dc.RestoreDC(saved);
        CSceneDrawing(doc).Draw(m_dc, {});
    }
    COLORREF Pixel() { return m_dc.GetPixel(0, 0); }
    void Save(const std::string& name) const { SavePicture(m_bitmap, name); }

private:
    CDC m_dc;
    CBitmap m_bitmap;
};

// The settings folder and file with every kind's style written as the
// options dialog saves it, and every kind shown.
struct StyledSettings {
    StyledSettings() : app(folder)
    {
        for (int kind = 0; kind < CLabel::kKindCount; ++kind) {
            label_styles::Write(kind, label_styles::Read(kind));
            CDrawingState::Get().SetLabelVisible(kind, true);
        }
    }
    TempDir folder;
    CFileSettingsApp app;
};

void Count(benchmark::State& state, CPavinDoc& doc)
{
    int boxes = 0;
    for (CBox* box = doc.GetScene().Iterate(0); box; box = doc.GetScene().Iterate(1))
        ++boxes;
    state.counters["boxes"] = boxes;
    std::size_t elements = 0;
    for (int i = 0; i < doc.GetRunCount(); ++i)
        elements += doc.GetRun(i)->GetElements().size();
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["labels"] = static_cast<double>(doc.GetLabels().size());
}

void FirstPaint(benchmark::State& state)
{
    StyledSettings settings;
    CViewBuffer buffer;
    std::unique_ptr<CalculatedDesign> design;
    for (auto _ : state) {
        state.PauseTiming();
        design.reset();
        design = std::make_unique<CalculatedDesign>(static_cast<int>(state.range(0)));
        buffer.Fit(design->doc);
        state.ResumeTiming();
        buffer.Paint(design->doc);
    }
    benchmark::DoNotOptimize(buffer.Pixel());
    buffer.Save("first-paint-" + std::to_string(state.range(0)) + ".png");
    Count(state, design->doc);
}
BENCHMARK(FirstPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state)
{
    StyledSettings settings;
    CViewBuffer buffer;
    CalculatedDesign design(static_cast<int>(state.range(0)));
    buffer.Fit(design.doc);
    buffer.Paint(design.doc);
    for (auto _ : state)
        buffer.Paint(design.doc);
    benchmark::DoNotOptimize(buffer.Pixel());
    buffer.Save("repaint-" + std::to_string(state.range(0)) + ".png");
    Count(state, design.doc);
}
BENCHMARK(Repaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWxBenchmarks(argc, argv);
}
