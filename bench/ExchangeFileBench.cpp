// The exchange file of a 1,000-element JT run: a feed, then parts of a
// straight length closed by a placed joint (which carries the part's length), with an elbow every tenth part,
// written whole for the CAD tool and for the BIM service.
#include "bom/CExchangeWriter.h"
#include "document/CPavinDoc.h"
#include "document/Ports.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

CDev& Add(CRun& run, CDev* parent, int port, int type, int length, std::wstring ref, std::uint32_t code)
{
    auto dev = std::make_unique<CDev>();
    CDev& element = *dev;
    element.m_pRun = &run;
    element.m_nType = type;
    element.m_nPlaced = 1;
    element.m_strRef = std::move(ref);
    element.m_nCode = code;
    element.m_nLength = element.m_nDrawnLength = length;
    element.m_nEntryPort = port;
    if (parent) {
        element.m_nOrientation = parent->GetNeighbourOrientation(port);
        element.m_pNeighbour[static_cast<std::size_t>(OppositePort(port))] = parent;
        parent->m_pNeighbour[static_cast<std::size_t>(port)] = &element;
        parent->m_bPortOpen[static_cast<std::size_t>(port)] = 0;
    }
    run.AddElement(std::move(dev));
    return element;
}

void Build(CPavinDoc& doc)
{
    auto owned = std::make_unique<CRun>(&doc);
    CRun& run = *owned;
    run.SetCatalog(L"JTA");
    run.SetProp(L"Name", L"R1");
    run.SetProp(L"Calibre", L"25");
    run.SetProp(L"Neutral", L"4");
    run.m_nState = 2;
    doc.AddRun(std::move(owned));
    doc.SetCurrentRun(&run);
    CDev* element = &Add(run, nullptr, 4, CDev::typeStart, 0, L"JTA25EA01", 2u | (1u << 20));
    int port = 4;
    for (int part = 0; part < 499; ++part) {
        if (part % 10 == 9) {
            element = &Add(run, element, port, CDev::typeElbow, 400, L"JTA25EL" + std::to_wstring(part), 0);
            port = port == 4 ? 1 : 4;
        } else {
            element = &Add(run, element, port, CDev::typeStraight, 0, L"JTA25ES", 0);
        }
        // A placed joint carries the length of the piece it closes.
        element = &Add(run, element, port, CDev::typeJoint, 3000, L"JTA25EJ" + std::to_wstring(part), 1u << 8);
    }
    Add(run, element, port, CDev::typeStart, 0, L"JTA25EEND", 1);
}

void BM_ExchangeFile(benchmark::State& state)
{
    CPavinDoc doc;
    Build(doc);
    CRun& run = *doc.GetCurrentRun();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CExchangeWriter writer(run, state.range(0) != 0);
        const std::string file = writer.WriteBytes();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["elements"] = static_cast<double>(run.GetElements().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExchangeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
