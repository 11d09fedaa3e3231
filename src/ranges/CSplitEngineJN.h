#pragma once
// The split engine of a JN run, made for one calculation. It files the
// straight rows of the range's split table into the leg lists with the JN
// variant digits, names the key of each chain end, combines consecutive
// elbows into one double-elbow part ("DF410" in the plane, "EDF430" on
// edge) whose reference it hands on to the last elbow it spans, and in its
// element pass rewrites the references in amperes.
//
// The count and length of a double elbow travel in the first elbow's
// element property "EF20nbc" ("count/length"), the last elbow carrying the
// same text followed by "!". A count set too high (typed, or from a damaged
// file) stops at the last chain or the first missing neighbour.

#include "runs/CSplitEngine.h"

#include <optional>
#include <string>

class CRunJN;

class CSplitEngineJN : public CSplitEngine {
public:
    explicit CSplitEngineJN(CRunJN& run);

    void ProcessElement(CDev& element, int index) override;
    void PassOnValue(CSplitLink& link, const std::wstring& reference) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    int ChooseEndLink(Chain& chain, int flag) override;
    void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index) override;

private:
    void FileSplitRows();
    void ElbowKey(CSplitLink& link, std::wstring& key);
    // The double elbow that starts at the elbow ending chain k.
    void CombineElbows(CDev& elbow, int side, int k, std::wstring& key);

    // LEG1, LEG5 and LEG6 of a double-elbow row as numbers.
    struct DoubleElbowRow {
        int length = 0;
        int bend = 0;
        int maximum = 0;
    };
    // The double-elbow row in the plane or on edge, read once per engine:
    // the run's split table does not change while it calculates.
    const DoubleElbowRow& DoubleElbow(bool onEdge);

    CRunJN& m_run;
    int m_nRating = 0;
    std::optional<DoubleElbowRow> m_inPlane;
    std::optional<DoubleElbowRow> m_onEdge;
    // The element pass's reference in amperes: one text for every element,
    // so that no element needs a text of its own to be rewritten.
    std::wstring m_strExpanded;
};
