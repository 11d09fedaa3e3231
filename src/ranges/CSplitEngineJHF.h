#pragma once
// The split engine of a JHF run, made for one calculation. It files the
// straight rows of the range's split table into the leg lists (rows of
// made-to-measure lengths, "7" at position 10, stay out), names the key of
// each chain end (feed units by their variant and side, elbows by their
// side and mirror bit, tees and branch fittings), gives made-to-measure
// lengths their class letter and dimension parameters, merges two elbows
// at a chain's end into one double-elbow part and, in its element pass,
// packs the option letters and earth code into the final references, adds
// the elbow and junction joints of branch fittings and the side part of
// covered feed units.
//
// Everything the engine keeps from chain to chain (which end part grows)
// starts afresh with each pass.

#include "runs/CSplitEngine.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

class CRunJHF;

class CSplitEngineJHF : public CSplitEngine {
public:
    explicit CSplitEngineJHF(CRunJHF& run);

    void ProcessElement(CDev& element, int index) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    int GetLegIndex(const Chain& chain, int index, const std::wstring& reference) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    // With the flag: the first end when the first pending cut is a
    // positioned ("X" at 8) part, else the last; without it the last and
    // the first end in turn.
    int ChooseEndLink(Chain& chain, int flag) override;
    void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index) override;
    void ApplyCuts() override;
    void OnPassStart() override;

    // The mirror bit that decides an element's side codes: for a tee asked
    // with flag 0, that of the first element beyond its fittings and joints
    // along its through port; else the element's own. 0 without element.
    static int GetMirrorFlag(const CDev* element, int flag);
    // The merged code of two elbow codes ("LB".."LF"): the double-elbow
    // code, "ZZ" for a pair the range does not make.
    static std::wstring MergedElbowCode(std::wstring_view last, std::wstring_view before);
    // The partner of a double-elbow code (the other hand), or the code.
    static std::wstring PartnerCode(std::wstring_view code);

private:
    void FileSplitRows();
    void FeedUnitKey(CDev& element, CSplitLink& link, std::wstring& key, int t);
    void TeeKey(CDev& element, CSplitLink& link, std::wstring& key, int t, int u);
    // The final reference of a JHF part: options packed, earth code.
    void FinishReference(CDev& element);
    void AddBranchJoints(CDev& fitting);
    // The length range (LEG2) of the split row of a double-elbow reference;
    // none when no row matches. Read once per reference and engine: the
    // run's split table does not change while it calculates.
    const std::optional<std::pair<int, int>>& DoubleElbowRange(const std::wstring& reference);

    CRunJHF& m_run;
    int m_nRating = 0;
    // The last end link chosen (0 or the chain's last index).
    int m_nLastEndLink = 0;
    std::unordered_map<std::wstring, std::optional<std::pair<int, int>>> m_doubleElbowRanges;
    // The element pass's finished reference: one text for every element.
    std::wstring m_strFinished;
};
