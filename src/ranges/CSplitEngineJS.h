#pragma once
// The split engine of a JS run, made for one calculation. It files the
// range's straight rows into the leg lists with the JS rating and variant
// rewriting, absorbs short riser pieces into the elbows beside them and
// places the joints of risers, names the key of each chain end (elbows by
// their side, tees and crosses, feed units), gives made-to-measure parts
// their dimension parameters, merges two elbows into one double elbow,
// splits straight lengths in 5 mm steps and, in its element pass, rewrites
// the capital references to the current in amperes and counts the end
// pieces, feed units and SPK kits whose accessories it adds at the end of
// the pass.
//
// Everything the engine keeps from element to element (the piece a split
// hands to the next visit, the counters of the element pass) lives in the
// engine and starts afresh with each pass; the engine holds no element
// beyond the calculation. The run outlives the engine.

#include "runs/CSplitEngine.h"

#include <string>
#include <unordered_map>
#include <vector>

class CRunJS;

class CSplitEngineJS : public CSplitEngine {
public:
    explicit CSplitEngineJS(CRunJS& run);

    CDev* VisitElement(CDev& element) override;
    void ProcessElement(CDev& element, int index) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    int GetLegIndex(const Chain& chain, int index, const std::wstring& reference) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    int ChooseEndLink(Chain& chain, int flag) override;
    void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index) override;
    // Rounds the length to the 5 mm step, splits it, refuses a split that
    // ends in two short pieces where a 2000 piece could serve, and tries
    // the alternatives that use one piece fewer. Returns the rest.
    int SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                    std::wstring& text) override;
    void OnPassStart() override;
    void OnPassEnd() override;

    // 1 when the run holds a feed unit and none lies on the path from the
    // element up to the start element.
    int HasUnitOffPath(const CDev& element) const;

    // The flags the engine takes from its run.
    int m_bCapital = 0;
    int m_bFamilyA = 0;
    // JSA runs with the setting [Design] RiserUK.
    int m_bRiserUK = 0;
    // The run's "ELBOWS" is "ALL" or "JCT".
    int m_bElbows = 0;

    // The counters of the element pass.
    int GetEnds() const { return m_nEnds; }
    int GetFeeds() const { return m_nFeeds; }
    int GetSpk() const { return m_nSpk; }

    // An accessory line the engine asked for: part kind, count and text.
    struct CAccessory {
        int m_nKind = 0;
        int m_nCount = 0;
        std::wstring m_strText;
    };
    // Adds `count` accessory lines of the part kind (the run's
    // AddSpecialDevices); 1 when the kind has a reference.
    int AddAccessories(int kind, int count, const std::wstring& text);
    // The accessories asked for so far in this calculation.
    const std::vector<CAccessory>& GetAccessories() const { return m_arrAccessories; }

private:
    void FileSplitRows();
    // The rewriting of a split row filed for variant `v`; false drops it.
    bool RewriteRow(std::wstring& row, const std::wstring& type, const std::wstring& v) const;
    bool RewriteCapital(std::wstring& row, const std::wstring& type, const std::wstring& v) const;
    void RewriteSmall(std::wstring& row, const std::wstring& type) const;

    // The visit's two steps: riser pieces beside elbows and riser joints.
    void AbsorbRiserPiece(CDev& element);
    CDev* PlaceRiserJoints(CDev& element);
    void MoveToVariantOne(CDev& element, int rating);

    // The key of a chain end by element type.
    void ElbowKey(CSplitLink& link, std::wstring& key, int& k) const;
    void FittingKey(CSplitLink& link, std::wstring& key);
    void SpecialKey(CDev& element, std::wstring& key);
    void FinalForm(std::wstring& key, int k, bool own) const;
    // The length at a port of the link: the cut's distance at the cut's
    // port, else the chain length there.
    int LengthAt(const CSplitLink& link, const CSplitCut& cut, int port) const;
    std::wstring OffsetTerm(const CSplitLink& link, const CSplitCut& cut, int kind) const;

    // The merged key of the last two parts of a chain (empty: no rule).
    std::wstring MergedKey(CSplitLink& last, CSplitLink& prev, int& flag);
    // What the run's split row of a merged key says about the merge: whether
    // it names a part, and the range of lengths its first leg allows.
    struct CMergeRow {
        bool m_bUsable = false;
        int m_nLow = -1;
        int m_nHigh = -1;
    };
    const CMergeRow& MergeRow(const std::wstring& merged);

    // The element pass's steps.
    void Count(CDev& element);
    void RewriteReference(CDev& element);
    // The rewriting this pass made of the reference for that type and
    // variant form; null when there is none yet.
    const std::wstring* KnownRewrite(const std::wstring& reference, int type, int form) const;
    // Rewrites the made-to-measure sizes of `r`; `readSide` turns true when
    // the result depends on the side the element's child leaves it.
    void RewriteDims(CDev& element, std::wstring& r, std::size_t p, bool& readSide) const;
    void CheckAbsorbedPiece(CDev& element);

    CRunJS& m_run;
    int m_nRating = 0;
    bool m_bNeutral3 = false;
    // A piece a riser split made, handed back at the next visit.
    CDev* m_pPending = nullptr;
    // The run holds a feed unit (set when a pass starts).
    bool m_bAnyUnit = false;
    int m_nEnds = -1;
    int m_nFeeds = 0;
    int m_nSpk = 0;
    std::vector<CAccessory> m_arrAccessories;
    // The element pass's rewritten references by the reference they were
    // made from. Besides the text the rewriting reads only the element's
    // type and variant form, and the run's tables and flags, which hold for
    // the whole calculation; a rewriting that read the element's connection
    // side is not kept.
    struct CRewrite {
        int m_nType = 0;
        int m_nForm = 0;
        std::wstring m_strRef;
    };
    std::unordered_map<std::wstring, std::vector<CRewrite>> m_rewrites;
    // MergeRow's answers of this pass by merged key. The split rows are the
    // run's tables, set when the run is made, so a key keeps its answer.
    std::unordered_map<std::wstring, CMergeRow> m_mergeRows;
    // Working room of SplitLength, kept so that its alternatives allocate
    // nothing; no value lives on from one call to the next.
    std::vector<std::int32_t> m_arrLonger;
    std::wstring m_strSecond;
};
