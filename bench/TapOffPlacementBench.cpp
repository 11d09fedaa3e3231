// Tap-off units along a calculated run of 100 m: placing 500 free JS units
// from the last choice, then validating them all again (every unit placed
// once more and checked against its neighbours and the joint zones), as a
// change of the run does.
#include "document/CBox.h"
#include "document/CPavinDoc.h"
#include "runs/CTapOffState.h"
#include "properties/TapOffMove.h"
#include "runs/TapOffRemoval.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPieceLength = 3000;
constexpr int kPieces = 34;        // 102 m
constexpr int kUnitsPerPiece = 15; // 510 units, 160 mm apart
constexpr int kUnits = 500;

// A JSA run (rating 40, variant 4: one outlet along the whole of each
// piece) of placed joints along +z from a start element at the origin, seen
// from the document's starting view angles.
class CCalculatedRun {
public:
    CCalculatedRun()
    {
        auto owned = std::make_unique<CRun>(&m_doc);
        m_run = owned.get();
        m_doc.AddRun(std::move(owned));
        m_run->SetCatalog(L"JSA");
        m_run->SetProp(L"Calibre", L"40");
        m_run->SetProp(L"Neutral", L"4");
        m_run->SetProp(L"COTE_NEUTRE", L"0");
        CDev* previous = Add(CDev::typeStart, nullptr);
        for (int k = 0; k <= kPieces; ++k) {
            CDev* joint = Add(CDev::typeJoint, previous);
            joint->m_nCode = 4u << 8;
            joint->m_ptPos = C3DPoint(0, 0, static_cast<double>(k) * kPieceLength);
            if (k > 0) {
                joint->m_nLength = joint->m_nDrawnLength = kPieceLength;
                joint->CreateBox(1).Set(C3DPoint(0, 0, joint->m_ptPos.m_z - 25), 50, 200, 100);
                m_pieces.push_back(joint);
            }
            previous = joint;
        }
        Add(CDev::typeStraight, previous); // the run goes on
        m_run->m_nState = 2;
    }

    // 500 units, 160 mm apart from 280 mm past each piece's start.
    int PlaceUnits()
    {
        CTapOffRow& choice = CTapOffState::Get().LastTapOffChoice;
        choice = CTapOffRow();
        choice.m_strRef = L"JSA40TAP";
        choice.m_nKindMask = 1;
        CTapOffDims dims;
        dims.size = {100, 100, 100};
        choice.SetDims(dims);
        int placed = 0;
        for (CDev* piece : m_pieces)
            for (int i = 0; i < kUnitsPerPiece && placed < kUnits; ++i) {
                const C3DPoint picked(0, 50, piece->m_ptPos.m_z - kPieceLength + 280 + 160 * i);
                placed += MoveTapOffUnit(piece->GetBox(1), picked, 10, nullptr, 0);
            }
        return placed;
    }

    CRun& Run() { return *m_run; }

private:
    CDev* Add(int type, CDev* parent)
    {
        auto dev = std::make_unique<CDev>();
        dev->m_pRun = m_run;
        dev->m_nType = type;
        dev->m_nPlaced = 1;
        dev->m_nEntryPort = 5;
        if (parent) {
            dev->m_pNeighbour[1] = parent;
            parent->m_pNeighbour[5] = dev.get();
        }
        CDev* raw = dev.get();
        m_run->AddElement(std::move(dev));
        return raw;
    }

    CPavinDoc m_doc;
    CRun* m_run = nullptr;
    std::vector<CDev*> m_pieces;
};

void BM_PlaceFiveHundredUnits(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<CCalculatedRun>();
        state.ResumeTiming();
        const int placed = run->PlaceUnits();
        state.PauseTiming();
        if (placed != kUnits) {
            state.SkipWithError("not every unit was placed");
            break;
        }
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceFiveHundredUnits)->Unit(benchmark::kMillisecond);

void BM_ValidateFiveHundredUnits(benchmark::State& state)
{
    CCalculatedRun run;
    const int placed = run.PlaceUnits();
    state.counters["placed"] = placed;
    for (auto _ : state)
        benchmark::DoNotOptimize(ValidateTapOffUnits(run.Run()));
    state.counters["units"] = kUnits;
}
BENCHMARK(BM_ValidateFiveHundredUnits)->Unit(benchmark::kMillisecond);

} // namespace
