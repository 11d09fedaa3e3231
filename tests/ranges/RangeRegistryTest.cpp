// The registry of ranges: every range is found by its catalogue code and by
// its file key, and a range brought by a run class of its own and one row is
// drawn, calculated and filed like the program's own ranges.

#include "ThreeRangesFixture.h"

#include "document/RunFileKeys.h"
#include "ranges/CRangeRegistry.h"
#include "ranges/CRunJX.h"
#include "ranges/RangeFamily.h"

#include <gtest/gtest.h>

namespace {

using namespace qlm::test;

TEST(RangeRegistry, EveryRangeIsFoundByItsCodeAndItsFileKeyAndMakesARunOfItsCode)
{
    for (const CRangeRow& row : CRangeRegistry::Known().Rows()) {
        SCOPED_TRACE(qlm::Narrow(row.code));
        // Comparing addresses instead of contents also catches duplicates: if two rows had the
        // same code, the lookup could return only one of them and the other would fail here.
        EXPECT_EQ(CRangeRegistry::Known().FindByCode(row.code), &row);
        EXPECT_EQ(CRangeRegistry::Known().FindByFileKey(row.fileKey), &row);
        EXPECT_EQ(FileKeyOfCatalog(row.code), row.fileKey);
        EXPECT_EQ(CreateRunForFileKey(row.fileKey)->GetCatalog(), row.code);
        EXPECT_EQ(CreateRunForCatalog(row.code, nullptr)->GetCatalog(), row.code);
    }
    // An unknown code keeps its text and makes a plain run.
    EXPECT_EQ(FileKeyOfCatalog(L"JQZ"), L"JQZ");
    EXPECT_EQ(CreateRunForCatalog(L"JQZ", nullptr)->GetCatalog(), L"JQZ");
}

TEST(RangeFamily, IsToldByTheCodesFirstTwoLettersAsWritten)
{
    struct Case {
        const wchar_t* code;
        RangeFamily family;
    };
    // Case matters: "JSA" and "Jsa" fall into different families and "jta" into none. The third
    // letter does not, so "JTX" is still kJT, while a text shorter than two letters gives kOther.
    const Case cases[] = {
        {L"JTA", RangeFamily::kJT},    {L"JTC", RangeFamily::kJT},  {L"JRC", RangeFamily::kJR},
        {L"JSA", RangeFamily::kJS},    {L"Jsa", RangeFamily::kJsOld}, {L"Jsc", RangeFamily::kJsOld},
        {L"JNT", RangeFamily::kJN},    {L"JHF", RangeFamily::kJH},  {L"JVC", RangeFamily::kJV},
        {L"OZC", RangeFamily::kOZ},    {L"JTX", RangeFamily::kJT},  {L"jta", RangeFamily::kOther},
        {L"J", RangeFamily::kOther},   {L"", RangeFamily::kOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyOf(c.code), c.family) << qlm::Narrow(c.code);
    EXPECT_TRUE(IsAnyJS(FamilyOf(L"JSC")));
    EXPECT_TRUE(IsAnyJS(FamilyOf(L"Jsc")));
    EXPECT_FALSE(IsAnyJS(FamilyOf(L"JTA")));
}

TEST(RangeFamily, TheExportsAFamilyOffers)
{
    struct Case {
        const wchar_t* code;
        bool facility, cpq, exchange, bim;
    };
    // JSA and Jsa differ in the first three flags, so the families must keep the two spellings
    // apart for the exports to come out right.
    const Case cases[] = {
        {L"JTA", true, true, true, true},    {L"JRC", true, true, true, false},  {L"JSA", true, true, true, false},
        {L"Jsa", false, false, false, false}, {L"JNT", false, true, false, false}, {L"OZC", false, true, true, true},
        {L"JHF", false, false, false, false}, {L"JVA", false, false, false, false},
    };
    for (const Case& c : cases) {
        const CFamilyExports exports = ExportsOf(FamilyOf(c.code));
        EXPECT_EQ(exports.facility, c.facility) << qlm::Narrow(c.code);
        EXPECT_EQ(exports.cpq, c.cpq) << qlm::Narrow(c.code);
        EXPECT_EQ(exports.exchange, c.exchange) << qlm::Narrow(c.code);
        EXPECT_EQ(exports.bim, c.bim) << qlm::Narrow(c.code);
    }
}

// A range of the tests' own: the copper JX range's tables and calculation
// under a catalogue code of its own.
class CRunTestRange : public CRunJX {
public:
    // The base is built as "OZC", a code it knows, and the code is replaced only once the base
    // constructor has finished.
    explicit CRunTestRange(CPavinDoc* document) : CRunJX(L"OZC", document) { SetCatalog(L"OZT"); }
};

class AddedRange : public ThreeRangesFixture {
protected:
    // The row is registered for as long as this member lives, that is, from before the test body
    // starts until the fixture is destroyed, so other tests do not see the code.
    CRangeRegistry::CAddedRange m_range{CRangeRow{
        L"OZTfile", L"OZT", [](CPavinDoc* document) { return std::make_unique<CRunTestRange>(document); }}};
};

TEST_F(AddedRange, IsDrawnCalculatedAndFiledByItsOwnClass)
{
    auto& run = NewRun<CRunTestRange>(L"OZT", L"25", L"5");
    run.SetProp(L"IP", L"42");
    run.SetProp(L"DroitParDefaut", L"4");
    CDev& start = *run.GetOrigin();
    // The low byte, the subtype, is 0 and the next byte holds variant 4, giving 0x400. The same 4
    // is set as DroitParDefaut and passed to Link, so start and straight agree on the variant.
    start.m_nCode = start.m_nBaseCode = 4u << 8;
    Link(run, start, start.m_nEntryPort, CDev::typeStart, 6000, 4);

    ASSERT_EQ(run.Compute(1), 1);
    EXPECT_EQ(run.m_nState, 2) << "calculated";
    const auto bom = Bom(run);
    EXPECT_GT(Count(bom, L"OZSC250GS42ST3000E"), 0) << Describe(bom);

    EXPECT_EQ(FileKeyOfCatalog(L"OZT"), L"OZTfile");
    // The temporary run lives until the end of the full expression, so the cast pointer is still
    // valid while it is compared with null.
    EXPECT_NE(dynamic_cast<CRunTestRange*>(CreateRunForFileKey(L"OZTfile").get()), nullptr);
}

TEST(RangeRegistry, AnAddedRangeGoesWithItsRow)
{
    {
        CRangeRegistry::CAddedRange added{CRangeRow{
            L"OZTfile", L"OZT", [](CPavinDoc* document) { return std::make_unique<CRunTestRange>(document); }}};
        EXPECT_NE(CRangeRegistry::Known().FindByCode(L"OZT"), nullptr);
    }
    // Leaving the block destroyed the added row, so the lookup is null again and the file key
    // falls back to the code's own text.
    EXPECT_EQ(CRangeRegistry::Known().FindByCode(L"OZT"), nullptr);
    EXPECT_EQ(FileKeyOfCatalog(L"OZT"), L"OZT");
}

} // namespace
