/*
 * Checks how edits change an element's two code words, and in what state a tap-off unit is made.
 * The first test runs a table of edits, each on a fresh element with the same starting words, and
 * compares both words whole, so a stray change in another bit shows as well. The second test makes
 * a unit for a run and reads its fields directly.
 */
#include "document/CPavinDoc.h"
#include "runs/CDev.h"
#include "runs/CRun.h"

#include "support/DesignTestApp.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qlm::test;

struct CodeEditCase {
    const char* name;
    std::function<void(CDev&)> edit;
    std::uint32_t code;
    std::uint32_t baseCode;
};

// Each edit changes its own bits, in both code words unless it keeps the
// drawn variant in the base code, and leaves the other bits alone.
TEST(ElementEdits, CodeEditsTouchTheirBitsInTheirWords)
{
    // The value given to SetCodeBits is cut to the mask: 0xFFFFA000 under 0x0000F000 turns
    // 0x12345678 into 0x1234A678. Only the calculated variant leaves the base word as it was.
    const CodeEditCase cases[] = {
        {"bits under a mask", [](CDev& e) { e.SetCodeBits(0x0000F000u, 0xFFFFA000u); }, 0x1234A678u, 0x9ABCAEF0u},
        {"whole code", [](CDev& e) { e.SetCode(0x00ABCD00u); }, 0x00ABCD00u, 0x00ABCD00u},
        {"calculated variant", [](CDev& e) { e.SetCalculatedVariant(0x15); }, 0x12345578u, 0x9ABCDEF0u},
        {"joint marks", [](CDev& e) { e.SetJointMarks(3); }, 0x12343678u, 0x9ABC3EF0u},
        {"equipment code", [](CDev& e) { e.SetEquipmentCode(0x07u); }, 0x07345678u, 0x07BCDEF0u},
        {"cover mark", [](CDev& e) { e.ClearCoverMark(); }, 0x02345678u, 0x8ABCDEF0u},
    };
    for (const CodeEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDev element;
        element.m_nCode = 0x12345678u;
        element.m_nBaseCode = 0x9ABCDEF0u;
        c.edit(element);
        EXPECT_EQ(element.m_nCode, c.code);
        EXPECT_EQ(element.m_nBaseCode, c.baseCode);
        // These edits do not raise the modified flag.
        EXPECT_EQ(element.m_bModified, 0);
    }
}

TEST(ElementEdits, ANewTapOffUnitIsPlacedOutsideTheBillAndOnNoHost)
{
    CDesignTestApp app;
    CPavinDoc doc;
    CRun run{&doc};
    const auto unit = CDev::MakeTapOffUnit(run, L"UNIT-1");
    EXPECT_EQ(unit->m_nType, CDev::typeTapOff);
    EXPECT_TRUE(unit->IsPlaced());
    EXPECT_EQ(unit->m_bInBom, 0);
    EXPECT_EQ(unit->m_pRun, &run);
    EXPECT_EQ(unit->m_strRef, L"UNIT-1");
    EXPECT_EQ(unit->m_pHost, nullptr);
    // The unit points to its run but is not among the run's elements; the returned pointer holds
    // it.
    EXPECT_EQ(run.IndexOfElement(unit.get()), -1);
}

} // namespace
