#pragma once
// The split engine turns a run's drawing into catalogue parts. It cuts the
// element tree into chains (one straight stretch with the node at each
// end), finds each chain end's part in the range's split table, makes the
// straight length between the end parts of standard and made-to-measure
// straight parts, inserts a joint at every cut, gives elements and joints
// their references, keeps the run's linear-length lines and bill of
// materials in step, and records the calculation remarks.
//
// Each busway range derives its own engine, fills the leg lists from its
// split table in its constructor (AddPartLegs) and supplies the pure
// operations. A run makes its range's engine for one calculation and
// deletes it afterwards. One calculation may make several passes (the user
// may ask for another after fixing lengths): a pass is BuildChains, then
// Compute, then HasRemarks and ShowErrors. BuildChains opens the pass (the
// engine's per-pass state is reset and OnPassStart called), Compute closes
// it (OnPassEnd). Every value a range keeps from chain to chain lives in its
// engine and is reset in OnPassStart.
//
// No operation reports an error to its caller: what cannot be calculated
// becomes a remark and the "UnKnown" colour on the elements concerned, and
// the engine goes on with the next chain. Lengths are whole millimetres.

#include "runs/CCalcRemarkList.h"
#include "runs/CLegLimits.h"
#include "runs/CLengthSplitter.h"
#include "runs/CSplitCut.h"
#include "runs/CSplitLegRow.h"
#include "runs/CSplitLink.h"
#include "runs/CSplitRow.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDev;
struct CCalculationPlan;
class CPendingConnection;
class CRun;

class CSplitEngine {
public:
    using Chain = std::vector<CSplitLink>;
    static constexpr int kLegLists = 5;

    explicit CSplitEngine(CRun& run);
    CSplitEngine(const CSplitEngine&) = delete;
    CSplitEngine& operator=(const CSplitEngine&) = delete;
    virtual ~CSplitEngine();

    // --- The operations a range replaces ---

    // Called for each element of the chain walk; an element returned is the
    // next one of the walk. The base returns null.
    virtual CDev* VisitElement(CDev& element);
    // The range's work on a placed element after the chains are split
    // (`index` counts from 1 in the run's list). The base does nothing.
    virtual void ProcessElement(CDev& element, int index);
    // Hands the link's pending value on to the next chain (elbow) or to the
    // later chains from the same tee.
    virtual void PassOnValue(CSplitLink& link, const std::wstring& reference);
    // The part reference of a chain end and the key of its split-table row;
    // "__" at positions 5 and 6 means no part at this end.
    virtual std::wstring MakeReference(CSplitLink& link, int madeToMeasure) = 0;
    // Which of the row's legs (1..6) serves the link.
    virtual int GetLegIndex(const Chain& chain, int index, const std::wstring& reference);
    // The dimension parameters appended to a made-to-measure reference.
    virtual std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) = 0;
    // Combines the chain's end parts where the range allows it: 1 when the
    // chain may go on to its straight splitting, 0 when it failed.
    virtual int MergeLastParts(Chain& chain, int failed) = 0;
    // Lets a made-to-measure end part absorb `extra` mm (also at the other
    // end when `other` is set): 1 when it was absorbed, else 0 with nothing
    // changed.
    virtual int StretchEndPart(Chain& chain, int extra, int other);
    // The link whose end part may grow, or -1.
    virtual int ChooseEndLink(Chain& chain, int flag) = 0;
    // May change a leg's minimum and maximum. The base does nothing.
    virtual void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index);
    // The standard pieces of a length (rounded to the step): one letter per
    // piece appended to `text`, the leftover returned.
    virtual int SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                            std::wstring& text);
    // Makes the joints of the chain's cuts, from the last cut to the first.
    // The cuts' references move into the elements and joints: afterwards
    // only the cuts' other fields are left to read.
    virtual void ApplyCuts();
    // While the cuts are applied within the run's own calculation of a
    // shown run: the realign that rebuilds the scene after the pass places
    // every link box, so the splits leave their link connections to it.
    bool LeavesLinksToRealign() const { return m_bLinksToRealign; }
    // The run's calculation tells its engine, before each pass, what the
    // steps after the pass redo (see CCalculationPlan). An engine no
    // calculation told leaves nothing to later steps.
    void FollowPlan(const CCalculationPlan& plan);

    // Called when a pass begins (after the base has reset its own per-pass
    // state) and when it ends; the ranges reset their counters here.
    virtual void OnPassStart() {}
    virtual void OnPassEnd() {}

    // --- The calculation ---

    // Files a split-table row into the leg list its kind (0..4) names; a
    // fixed-length row whose length equals one of the run's "L1" to "L4" is
    // dropped, as is a row of any other kind.
    void AddPartLegs(const CSplitRow& row, const std::wstring& kind);
    // Opens a pass: builds the chains from the run's tree. Returns 1.
    int BuildChains();
    // Splits every chain, lets the range process the elements and writes the
    // support count to the run's "SUPP"; closes the pass. Returns 1.
    int Compute(int mode);
    // Splits one chain (the one at m_nChain): 1, or 0 when it failed.
    int SplitChain(Chain& chain);
    // Books the chain's straight length out of (n 0) or back into (n > 0)
    // the run's linear-length lines; with n > 1 also the n - 1 chains before
    // m_nChain, moving m_nChain back. Returns the chain's length.
    int BookChainLengths(const Chain& chain, int n);
    // Finds the part at one chain end and records its cut: 1, or 0 when no
    // part fits (remark 16, the element in "UnKnown").
    int SplitLink(Chain& chain, int index, int failed);
    // Lays the element's own reference (up to its "=") over the buffer: 1,
    // or 0 for joints, straights and elements with their generic label.
    int UseElementReference(const CSplitLink& link, std::wstring& buffer) const;
    // Makes one part of the two end elements A and B (B takes the
    // reference); an empty reference fails the ends unless `flag` is 0.
    int MergeLinks(CDev* first, CDev* second, const std::wstring& reference, int flag);
    // Makes the cut's joint and gives references and variants: the joint
    // made, or null.
    CDev* CutAt(CSplitCut& cut) { return CutAt(cut, nullptr); }

    // --- Straight lengths ---

    // Makes the straight length left between the end parts (m_nRest) of
    // standard and made-to-measure parts: 1 when all of it was given to
    // parts, else 0 (the rest booked as linear length, remark 14 when no
    // combination fits).
    int SplitStraight(Chain& chain, int last);
    // Normalises the dimension parameters of a made-to-measure reference in
    // place: "x=1200" becomes "l=1200", "x=1,2,3" "a=1,b=2,c=3" (R-form
    // "x=1,y=3,z=2"); `merge` reverses a bare list first.
    static void FormatDims(std::wstring& reference, int merge, const std::wstring& letter);

    // --- Remarks ---

    void AddRemark(CDev* element, int code, const std::wstring& text, int value1, int value2)
    {
        m_remarks.AddRemark(element, code, text, value1, value2);
    }
    void CommitRemark() { m_remarks.CommitRemark(); }
    void ResetRemarks(int flag) { m_remarks.ResetRemarks(flag); }
    int HasRemarks() const { return m_remarks.HasRemarks(); }
    // Shows the remarks in the calculation-errors dialog when there are
    // some and the user has not switched them off: 0 when nothing was
    // shown, else the dialog's result (2 asks for another pass: the chains
    // and remarks are then emptied).
    int ShowErrors();
    const CCalcRemarkList& GetRemarks() const { return m_remarks; }

    // --- Access ---

    CRun& GetRun() const { return *m_pRun; }
    const std::vector<Chain>& GetChains() const { return m_Chains; }
    const std::vector<CSplitCut>& GetCuts() const { return m_Cuts; }
    const std::vector<CSplitLegRow>& GetLegList(int kind) const { return m_LegList[static_cast<std::size_t>(kind)]; }
    int GetSupports() const { return m_nSupports; }

    // Rounds to the step: a remainder above half the step rounds up, any
    // other down; unchanged without a step.
    int RoundToStep(int length) const;

protected:
    // The length splitter kept for the engine's life, for a range's own
    // SplitLength: it remembers its searches from call to call.
    CLengthSplitter& GetLengthSplitter() { return m_lengthSplitter; }

    CRun* m_pRun;
    std::vector<Chain> m_Chains;
    int m_nChain = 0;
    std::vector<CSplitCut> m_Cuts;
    int m_nRest = 0;
    CDev* m_pFirstDev = nullptr;
    CDev* m_pLastDev = nullptr;
    // Let made-to-measure end parts absorb straight length before a
    // leftover is made or reported.
    int m_bStrict = 0;
    // < 0: go back over earlier chains; > 0: the chain index at which a
    // repetition ends.
    int m_nRedo = 0;
    // Rounding step of straight lengths (0: none).
    int m_nStep = 0;
    int m_nSupports = 0;

private:
    // With `pending`, the cuts of one chain in a row share their put-off
    // link connections. With `consume` the cut's references move into the
    // element and the joint (the cut is not read again).
    CDev* CutAt(CSplitCut& cut, CPendingConnection* pending, bool consume = false);
    CSplitLink MakeLink(CDev& element) const;
    void RollBack(const Chain& chain, int start);
    void ForgetRolledBackElement(CDev& element);
    void MarkKitNearCut(CSplitCut& cut, CDev* from, int distance, bool& marked);
    // The straight-splitting helpers.
    struct StraightState;
    bool SplitStraightPass(Chain& chain, int last, StraightState& state);
    void PlaceStandardPieces(StraightState& state);
    void AppendPiece(StraightState& state, const CSplitLegRow& row, int kind, int length, bool fromMadeToMeasure);
    int FinishStraight(Chain& chain, StraightState& state);

    // The limits of leg list `kind` (0..4; any other: no list), read once
    // and again only after AddPartLegs changed the list.
    const CLegLimits& LegLimits(int kind);
    // CRun::ParseRange of a leg text, answered again without parsing for
    // the texts read last: the chain ends of a run read the same few.
    void ReadLegRange(std::wstring_view text, int& minimum, int& maximum);

    // Filled by AddPartLegs alone, which keeps the limits read from each in
    // step.
    std::array<std::vector<CSplitLegRow>, kLegLists> m_LegList;
    std::array<CLegLimits, kLegLists> m_legLimits;
    std::array<bool, kLegLists> m_bLegLimitsRead{};
    CLegLimits m_noLegLimits;
    CCalcRemarkList m_remarks;
    // The split row a chain end is worked out with: SplitLink and
    // StretchEndPart each copy the table's row into it before reading it,
    // so that its texts keep their room from one chain end to the next.
    CSplitRow m_endRow;
    // SplitLength's search, kept for the engine's life: the chains of a run
    // mostly ask it with the same standard lengths.
    CLengthSplitter m_lengthSplitter;
    // The leg texts ReadLegRange read last, with their ranges; the entry
    // at m_nNextLegRange is replaced next. The texts are kept in place (a
    // longer one is not kept): the engine's memory stays as it was.
    static constexpr std::size_t kLegTextKept = 15;
    struct LegRange {
        std::array<wchar_t, kLegTextKept> text{};
        std::size_t length = 0;
        int minimum = -1;
        int maximum = -1;
    };
    static constexpr std::size_t kLegRangesKept = 4;
    std::array<LegRange, kLegRangesKept> m_legRanges;
    std::size_t m_nLegRangesKept = 0;
    std::size_t m_nNextLegRange = 0;
    // Set by ApplyCuts when the plan says so (see LeavesLinksToRealign).
    bool m_bLinksToRealign = false;
    // What the calculation's plan left to the steps after the pass: the
    // scene stays empty through the pass, and its rebuild realigns the run.
    bool m_bInCalculation = false;
    bool m_bRealignFollows = false;
};
