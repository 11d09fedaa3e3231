#pragma once
// The test range: a run class with range tables built in code, standing for
// the busway ranges in the tests of the run core. Its catalogue code is
// given (so a test can be a "JTA" or a "JRC" run), its tables are shared by
// all test-range runs unless a test hands a run its own copy, and the few
// operations that ranges replace and tests need to steer are switches here.
//
// Type table (ID, SUBID, label): 0/0 "FEED", 0/1 "FEED-1", 0/104 "FEED-BOX"
// (feed page),
// 1/0..3 "STRAIGHT-A".."STRAIGHT-D", 2/0 "ELBOW", 3/0 "TEE", 4/0 "CROSS",
// 7/0 "KIT", 7/1 "KIT-SIDE", 8/0 "SPECIAL", 8/7 "PHASE-SWAP", 64/0
// "JOINT", 32/0 "JOINT-2", and the part kinds (ID 80): 0 "??L?", 1 "??E?",
// 2 "??K?", 3 "??X?".
// Housings: "25" 100 x 200 (edge 30, 40, junction 50), "40" 120 x 220,
// "JTA3BB10" and "JTA3BB7" for the rating-pattern rules, "TBL" for
// equipment.
// Device housings: kits "??K*" length 1000, margin 50, extra 7.
// Split rows: "??L*" with LEG1 "100-4000" and "??E*" with "300-600"; then
// the chain ends of the split engine (part code at positions 5 and 6, see
// TestSplitEngine.h): "FA" start 300, "FM" start made to measure 300-1500,
// "EA" end piece 300, "CA" elbow 400 and 400, "CM" elbow made to measure
// 150-1200 on both legs, "TA" tee 500 on three legs, "KA" kit 200 and 200, "LA" elbow 400 and
// 400 (a part code some ranges redo the chain before for).
// Linear formulas: straights of variants 0 ("??L?? M") and 1 ("??B?? M 2"),
// and the feed's label ("??F?? 1").

#include "runs/CRangeTables.h"
#include "runs/CRun.h"

#include <memory>
#include <string>

class CPavinDoc;

namespace qlm::test {

// A fresh copy of the test range's tables, for a test that changes them.
std::shared_ptr<CRangeTables> MakeTestRangeTables();
// The tables every test-range run starts with.
std::shared_ptr<const CRangeTables> TestRangeTables();

class CTestRangeRun : public CRun {
public:
    // A run of the test range with the catalogue code (and Calibre "25").
    explicit CTestRangeRun(CPavinDoc* document, std::wstring catalog = L"JTA");

    // CheckSpecialElement answers this for every element.
    int m_nSpecial = 0;
    int CheckSpecialElement(const CDev* /*element*/) override { return m_nSpecial; }

    // When set, the JT element options live in properties of the owning
    // element (found as the JT range finds it), as range JT keeps them.
    bool m_bJtOptions = false;
    int ElementOption(std::wstring_view option, CDev& element, int n) override;
};

} // namespace qlm::test
