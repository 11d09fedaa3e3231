#pragma once
// The split engine of a JX run, made for one calculation. It files the
// straight rows of the range's split table into the leg lists (1800 mm
// pieces stay out; a stock run keeps only its own short pieces), names the
// key of each chain end (feed units, elbows alone or two elbows as one
// "ZP", "CP" or "ZC" part), splits straight lengths into 3000 mm pieces
// completed by 1800 and 1200 mm ones, and in its element pass rewrites
// every "JX1" reference into its final "OZS" catalogue reference. When a
// pass ends it adds the joint kits and checks the tap-off units.
//
// A run with "STOCK" = "1" is restricted to the stock program: fixed
// neutral and IP, no elbows, no feed units of subtypes 2 and 4, only three
// tap-off references.

#include "runs/CSplitEngine.h"

#include <string>
#include <unordered_map>

class CRunJX;

class CSplitEngineJX : public CSplitEngine {
public:
    explicit CSplitEngineJX(CRunJX& run);

    void ProcessElement(CDev& element, int index) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    int ChooseEndLink(Chain& chain, int flag) override;
    int SplitLength(int length, std::span<const std::int32_t> lengths, int minimumLeftover,
                    std::wstring& text) override;
    void OnPassStart() override;
    void OnPassEnd() override;

    // The final "OZS" reference of a "JX1" reference of the element; empty
    // for any other reference.
    std::wstring FinalReference(const CDev& element, const std::wstring& reference) const;

    // 1 for a run restricted to the stock program.
    int m_bStock = 0;

private:
    void FileSplitRows();
    void ElbowKey(CSplitLink& link, std::wstring& key);
    // The index of the chain that ends with the link (a chain it begins
    // does not count), searched from the current chain back; -1 when none.
    int ChainEndingWith(const CSplitLink& link) const;
    bool IsChainEnd(const CSplitLink& link) const;
    // Applies the code of one or two elbows; false when a two-elbow code
    // must fall back to the single elbow's.
    bool ApplyElbowCode(CSplitLink& link, int q, int k, std::wstring& key);
    // The first two legs of the split row of a two-elbow key, read as
    // ranges once per key and engine: the run's split table does not change
    // while it calculates. No row gives two empty legs.
    struct PairLegs {
        struct Leg {
            bool empty = true;
            int minimum = -1;
            int maximum = -1;
        };
        Leg legs[2];
    };
    const PairLegs& LegsOf(const std::wstring& key);
    void CountJointKits();
    void CheckTapOffUnits();

    // Writes the final reference of a "JX1" reference into `n`; false (and
    // `n` unspecified) for any other reference.
    bool WriteFinalReference(const CDev& element, const std::wstring& r, std::wstring& n) const;

    CRunJX& m_run;
    // The run's "IP" as a number, read when the engine is made: the
    // calculation never changes it.
    int m_nIp = 0;
    // The element pass's final reference: one text for every element.
    std::wstring m_strFinal;
    std::unordered_map<std::wstring, PairLegs> m_pairLegs;
};
