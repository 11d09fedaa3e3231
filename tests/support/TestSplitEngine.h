#pragma once
// The test range's split engine: its leg lists come from a table of rows
// built in code (standard straights of 3000, 2000 and 1000 mm and a
// made-to-measure straight, a straight list whose made-to-measure row the
// range cannot make ("!!")), its chain-end references from the element
// types, and it counts the calls of every operation a range replaces so
// that the tests see them happen.
//
// Chain-end references: the run's prefix ("JTA25") and a part code at
// positions 5 and 6: start element "FA" (made to measure "FM"), end piece
// (start element of subtype 1) "EA", elbow "CA"/"CM", tee "TA", kit "KA",
// phase swap (special, subtype 7) "__" (no part); anything else "XX", which
// no row matches. An element's property "PART" (two characters) gives its
// part code instead.

#include "runs/CSplitEngine.h"
#include "runs/CSplitRow.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qlm::test {

class CTestRangeRun;

// One split-table row and the leg list (kind text) it is filed in.
using CTestLegRow = std::pair<CSplitRow, std::wstring>;

// The standard straight rows of the test range.
std::vector<CTestLegRow> TestStraightRows();

class CTestSplitEngine : public CSplitEngine {
public:
    explicit CTestSplitEngine(CRun& run, const std::vector<CTestLegRow>& rows = TestStraightRows());

    CDev* VisitElement(CDev& element) override;
    void ProcessElement(CDev& element, int index) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    int ChooseEndLink(Chain& chain, int flag) override;
    void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index) override;
    void ApplyCuts() override;
    void OnPassStart() override;
    void OnPassEnd() override
    {
        ++m_nPassEnds;
        if (m_onPassEnd)
            m_onPassEnd(*this);
    }
    // Called at the end of each pass (a test adds its remarks here).
    std::function<void(CTestSplitEngine&)> m_onPassEnd;

    // Settings a test may change before BuildChains.
    void SetStrict(int strict) { m_bStrict = strict; }
    void SetStep(int step) { m_nStep = step; }
    // Asks for the chain before to be redone when a chain's straight fails.
    void SetRedo(int redo) { m_nRedo = redo; }
    int GetRest() const { return m_nRest; }
    int GetChainIndex() const { return m_nChain; }
    void SetChainIndex(int chain) { m_nChain = chain; }
    std::vector<CSplitCut>& Cuts() { return m_Cuts; }

    // The cuts each chain applied, in chain order, while m_bRecordCuts is on
    // (an engine a run makes for itself keeps none unless asked).
    std::vector<std::vector<CSplitCut>> m_appliedCuts;
    bool m_bRecordCuts = true;
    // Calls of the operations a range replaces in this pass.
    int m_nVisits = 0;
    int m_nProcessed = 0;
    int m_nOptions = 0;
    int m_nPassStarts = 0;
    int m_nPassEnds = 0;
    // MergeLastParts answers this when set (else 1).
    int m_nMergeAnswer = -1;
};

} // namespace qlm::test
