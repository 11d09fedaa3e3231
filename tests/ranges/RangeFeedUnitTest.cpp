// The start element a new run of every range gets (the first element of a
// run with a catalogue, of subtype 1) on the sample catalogue: drawn with one
// straight length to a plain end piece and calculated, the run has no
// remarks, every line of its bill of materials is a catalogue part (never an
// element label), and the start stands for a part of the article table, or
// for none where the range ships it inside a kit.

#include "platform/base/TextUtil.h"
#include "runs/CDevTypeRow.h"
#include "runs/TextNumber.h"

#include "CsvSource.h"
#include "ThreeRangesFixture.h"

namespace {

using namespace qlm::test;

struct StartCase {
    const char* name;
    const wchar_t* catalog;
    const wchar_t* calibre;
    const wchar_t* neutral;
    // The start's part; empty when it holds no line of its own.
    std::wstring part;
    // The kit the range ships the start in, if any.
    std::wstring kit;
};

class RangeFeedUnit : public ThreeRangesFixture {
protected:
    // The designation of the sample article of that reference ("" when the
    // article table has none).
    static std::string Designation(const std::wstring& reference)
    {
        static const CCsvSource articles("../BD/ARTICLE.DBU");
        for (const auto& row : articles.Rows())
            if (articles.Cell(row, "REFERENCE") == qlm::Narrow(reference))
                return articles.Cell(row, "DESIGN_1");
        return {};
    }
};

TEST_F(RangeFeedUnit, ANewRunsStartCalculatesIntoACataloguePart)
{
    const StartCase cases[] = {
        {"JT feed unit", L"JTA", L"25", L"4", L"JTA2500AL4", L""},
        {"JR end closure", L"JRA", L"16", L"4", L"JRB0190EC10", L""},
        {"JS end closure in the feed kit", L"JSA", L"25", L"4", L"", L"JSA400AF1"},
        {"JHF end closure", L"JHF", L"16", L"1", L"JHF16EC1", L""},
        {"JX end closure", L"OZC", L"25", L"5", L"OZSC400GS42EC", L""},
        {"JN end closure in the end kit", L"JNA", L"10", L"4", L"", L""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRun& run = NewRun<CRun>(c.catalog, c.calibre, c.neutral);
        // As the document starts a run: subtype 1, straights of the run's
        // default variant.
        const int variant = qlm::TextToInt(*run.GetProp(L"DroitParDefaut"));
        CDev& start = *run.GetOrigin();
        start.m_nCode = start.m_nBaseCode = 1u | (static_cast<std::uint32_t>(variant) << 8);
        Link(run, start, start.m_nEntryPort, CDev::typeStart, 3000, variant);

        ASSERT_EQ(run.Compute(1), 1);
        EXPECT_EQ(run.m_nState, 2) << "calculated without remarks";
        const std::map<std::wstring, int> bom = Bom(run);
        EXPECT_FALSE(bom.empty());
        for (const auto& [reference, quantity] : bom) {
            EXPECT_EQ(reference.find(L"#["), std::wstring::npos) << Describe(bom);
            EXPECT_FALSE(qlm::StartsWith(reference, L"ZZZ")) << Describe(bom);
            for (const CDevTypeRow& row : run.GetDevTypes())
                EXPECT_NE(reference, qlm::Trim(row.m_strLabel)) << Describe(bom);
        }
        if (!c.kit.empty()) {
            EXPECT_EQ(Count(bom, c.kit), 1) << Describe(bom);
            EXPECT_FALSE(Designation(c.kit).empty()) << "the article table names the kit";
        }
        if (c.part.empty()) {
            EXPECT_EQ(start.m_bInBom, 0) << qlm::Narrow(start.m_strRef);
            continue;
        }
        EXPECT_EQ(qlm::Trim(start.m_strRef), c.part);
        EXPECT_EQ(Count(bom, c.part), 1) << Describe(bom);
        EXPECT_FALSE(Designation(c.part).empty()) << "the article table names the part";
    }
}

} // namespace
