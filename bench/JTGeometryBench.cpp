// The sizes and part boxes of JT elements, as the element geometry asks for
// them whenever boxes are rebuilt: 1,000 mixed elements (feed units with
// covers, bars and transformer packages, specials, kits, joints, straights)
// of a JTA 25 run whose device-housing table has 200 rows.
#include "ranges/CRunJT.h"
#include "runs/CDev.h"
#include "runs/CRangeTables.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times two questions put to one JT run: how long an element is, and what box each of its numbered
// components has. Tables() makes the range tables by hand, so no catalogue files are read. Mix
// gives them to the run and then builds the elements, each pointing back at that run. All of this
// happens before the clock starts, so the timed loop holds only the size and box calls.
std::wstring Pad(std::wstring text)
{
    // resize cuts as well as pads: a text over 22 characters would lose its end. The texts given
    // here are all shorter.
    text.resize(22, L' ');
    return text;
}

// Row i and row i + 90 of the filler housings carry the same pattern, because both numbers in it
// repeat by then: i = 0 and i = 90 both give JTC10Q0?.
std::shared_ptr<const CRangeTables> Tables()
{
    auto tables = std::make_shared<CRangeTables>();
    const struct {
        const wchar_t* id;
        const wchar_t* subId;
        const wchar_t* label;
        const wchar_t* pattern;
    } types[] = {
        {L"0", L"2", L"feed 2", L"JT???EA?"},   {L"0", L"3", L"feed 3", L"JT???AC?"}, {L"0", L"6", L"feed 6", L"JT???EC?"},
        {L"0", L"7", L"feed 7", L"JT???AH?"},   {L"0", L"20", L"feed 20", L"JT???AK?"}, {L"1", L"0", L"straight", L"JT???ET?"},
        {L"7", L"1", L"kit", L"JT???EW?"},      {L"8", L"6", L"special 6", L"JT???ZL?"}, {L"80", L"1", L"plate", L"JTB??ZA1"},
    };
    for (const auto& t : types)
        tables->m_arrDevTypes.push_back({t.id, t.subId, t.label, Pad(t.pattern)});
    tables->m_arrHousings.push_back({L"25", 135, 164, 20, 10, 120});
    // 196 rows that match none of the elements, then the four that do.
    for (int i = 0; i < 196; ++i)
        tables->m_arrDevHousings.push_back({Pad(L"JTC" + std::to_wstring(10 + i % 90) + L"Q" + std::to_wstring(i % 10) + L"?"),
                                            300, 200, 200, 0, 0, 0, 0, 0, 0});
    tables->m_arrDevHousings.push_back({Pad(L"JT???EA??"), 300, 220, 260, 0, 0, 0, 0, 0, 0});
    tables->m_arrDevHousings.push_back({Pad(L"JTB????HT0?"), 500, 300, 400, 200, 100, 80, 100, 0, 40});
    tables->m_arrDevHousings.push_back({Pad(L"JT???ZL?"), 450, 200, 250, 0, 0, 0, 0, 0, 0});
    tables->m_arrDevHousings.push_back({Pad(L"JT???EW?"), 600, 50, 0, 401, 150, 200, 100, 0, 50});
    return tables;
}

// The elements keep the address of the run member, so a Mix has to stay where it was built. The
// run is declared first and is therefore destroyed after the elements that point at it.
struct Mix {
    CRunJT run;
    std::vector<std::unique_ptr<CDev>> elements;

    Mix()
    {
        run.SetProp(L"Calibre", L"25");
        run.SetProp(L"Neutral", L"7");
        run.SetRangeTables(Tables());
        for (int i = 0; i < 1000; ++i) {
            auto dev = std::make_unique<CDev>();
            dev->m_pRun = &run;
            dev->m_nPlaced = 1;
            dev->m_nSize = 200;
            // The last digit of i picks the kind, which gives 100 elements for each case from 0 to
            // 7; 8 and 9 both fall to the default, so there are 200 straights.
            switch (i % 10) {
            case 0:
                Feed(*dev, 2, 2, L"ENTRAX", L"120/100");
                dev->SetProp(L"CAPOT", L"16/400");
                break;
            case 1: Feed(*dev, 3, 1, L"CAPOT", L"11"); break;
            case 2: Feed(*dev, 6, 3, L"CAPOT", L"10/300"); break;
            case 3: Feed(*dev, 7, 0, L"JRACC", L"JH26"); break;
            case 4:
                Feed(*dev, 20, 0, L"KVA", L"5");
                // Has to follow Feed, which assigns the whole code. Subtype 20 with form 0 and
                // this 2 at bit 24 gives 0x02000014.
                dev->m_nCode |= 2u << 24;
                break;
            case 5:
                dev->m_nType = CDev::typeSpecial;
                dev->m_nCode = 6;
                dev->SetProp(L"LENGTH", L"400");
                break;
            case 6:
                dev->m_nType = CDev::typeKit;
                dev->m_nCode = 1;
                dev->m_strRef = Pad(L"JTA25EW4");
                break;
            case 7: dev->m_nType = CDev::typeJoint; break;
            default: dev->m_nType = CDev::typeStraight; break;
            }
            elements.push_back(std::move(dev));
        }
    }

    static void Feed(CDev& dev, int subtype, int form, const wchar_t* key, const wchar_t* value)
    {
        dev.m_nType = CDev::typeStart;
        // The subtype fills the low bits and the form starts at bit 20: subtype 2 with form 2
        // gives 0x00200002. A form of 16 or more would run into the bits set from 24 up.
        dev.m_nCode = static_cast<std::uint32_t>(subtype) | static_cast<std::uint32_t>(form) << 20;
        dev.SetProp(key, value);
    }
};

void BM_JTSizesAndPartBoxes(benchmark::State& state)
{
    Mix mix;
    for (auto _ : state) {
        int sum = 0;
        for (const auto& dev : mix.elements) {
            sum += mix.run.GetElementSize(*dev).m_nLength;
            // Components 7 to 24 are 18 calls for a feed, 7 to 17 are 11 for a kit, and 7 to 12
            // are 6 for the rest. Ten elements make 5 * 18 + 11 + 4 * 6 = 125 box calls, so one
            // pass makes 12,500.
            const int last = dev->m_nType == CDev::typeStart ? 24 : dev->m_nType == CDev::typeKit ? 17 : 12;
            for (int n = 7; n <= last; ++n) {
                CComponentBox box;
                sum += mix.run.GetComponentBox(*dev, n, box);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // An item is an element, not a box call, so the reported rate is elements per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mix.elements.size()));
}
BENCHMARK(BM_JTSizesAndPartBoxes)->Unit(benchmark::kMillisecond);

} // namespace
