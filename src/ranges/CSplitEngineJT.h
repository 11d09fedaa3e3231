#pragma once
// The split engine of a JT run, made by CRunJT::Compute for one calculation.
// It files the range's straight rows into the leg lists, places the joints
// behind risers and wall pieces, names the part of each chain end (feed
// units checked against the run's rating, elbows combined into "ZP", "CP",
// "ZC" and "ZL" parts, elbows supplied with their feed unit), gives
// made-to-measure parts their dimension parameters, and in its element pass
// writes every reference with its four-digit rating, the support positions,
// the lines of the double-bar ratings, the feed-unit accessories, packages
// and, once per pass, the end closures and thermal accessories.
//
// Everything the engine keeps from chain to chain and from element to
// element (the last end choice, a joint still to hand to the chain walk, the
// counters of the element pass) lives in the engine and starts afresh with
// each pass; no element is held beyond the calculation.

#include "runs/CSplitEngine.h"

#include <span>
#include <string>
#include <vector>

class CRunJT;

class CSplitEngineJT : public CSplitEngine {
public:
    // `mode` is the calculation's: 1 interactive (message boxes may show
    // when there are no remarks), 0 the silent recalculation.
    explicit CSplitEngineJT(CRunJT& run, int mode = 0);

    CDev* VisitElement(CDev& element) override;
    void ProcessElement(CDev& element, int index) override;
    void PassOnValue(CSplitLink& link, const std::wstring& reference) override;
    std::wstring MakeReference(CSplitLink& link, int madeToMeasure) override;
    int GetLegIndex(const Chain& chain, int index, const std::wstring& reference) override;
    std::wstring MakeParams(CSplitLink& link, CSplitCut& cut, const std::wstring& reference) override;
    int MergeLastParts(Chain& chain, int failed) override;
    int ChooseEndLink(Chain& chain, int flag) override;
    void AddOptions(CSplitLink& link, CSplitRow& row, int& minimum, int& maximum, int index) override;
    void OnPassStart() override;
    void OnPassEnd() override;

    // The bar text of a feed element: mode 'C' for its cover, '?' for the
    // feed itself; empty for other elements.
    std::wstring MakeBarText(const CDev& element, wchar_t mode) const;
    // Writes the support positions of a part whose reference has its
    // four-digit rating into "SUPP" of the joint or start element it is
    // measured from, and counts its supports.
    void SetSupportPositions(CDev& element);
    // The coupling parts, bar supports and group lines of a part of a
    // double-bar rating.
    void SplitDoubleBar(CDev& element, int& group);

    // Built from two bars side by side: "JTC63" and "JTA50".
    int m_bDoubleBar = 0;

    // The pass state, for the tests.
    int GetFeedCount() const { return m_nFeedCount; }
    int GetGroup() const { return m_nGroup; }
    int GetPlugJoints() const { return m_nPlugJoints; }
    int GetLastEndLink() const { return m_nLastEndLink; }

    // An accessory line the engine asked for: part kind, count and text.
    struct CAccessory {
        int m_nKind = 0;
        int m_nCount = 0;
        std::wstring m_strText;
    };
    const std::vector<CAccessory>& GetAccessories() const { return m_arrAccessories; }
    // The messages shown (their numbers), for the tests.
    const std::vector<int>& GetShownMessages() const { return m_arrShown; }

private:
    void FileSplitRows();

    // --- Chain walk ---
    CDev* PlaceRiserJoints(CDev& piece, int& distance);
    void ClearElbows(CDev& piece, int distance, bool inserted);
    void MoveToSubtype(CDev& piece, int subtype);

    // --- References ---
    void StartReference(CSplitLink& link, std::wstring& buffer, int madeToMeasure);
    void BreakerCheck(CDev& element, std::wstring& buffer);
    void SpecialReference(CDev& element, std::wstring& buffer);
    void ElbowReference(CSplitLink& link, std::wstring& buffer, int madeToMeasure);
    void FittingReference(CSplitLink& link, std::wstring& buffer);
    // Writes the element code of an elbow code (1..4, or a combination of
    // two or three elbows); false for a code without one.
    bool ElbowCodeReference(CSplitLink& link, int code, bool rightAngle, std::wstring& buffer);
    bool CombinationFits(std::span<CDev* const> elbows, int code, int pending, bool current,
                         const std::wstring& reference);
    void MarkRating(CDev& element, std::wstring& buffer, int value1, int value2, const std::wstring& text);
    void MarkNeutral(CDev& element, std::wstring& buffer);
    bool IsRightAngle(const CDev& elbow) const;

    // --- Element pass ---
    void CountPlugJoint(CDev& element);
    // Each returns the current element: the one whose reference the later
    // steps rewrite.
    CDev* ProcessElbow(CDev& element);
    CDev* ProcessKit(CDev& element);
    void FireBarrier(CDev& element);
    void KitClearance(CDev& element);
    CDev* ProcessStart(CDev& element);
    void ProcessPackage(CDev& element);
    void ApplyOptions(CDev& current);
    void ExpandRating(CDev& current);
    // Exchanges the element's line for the new reference.
    void MoveLine(CDev& element, const std::wstring& reference);
    // The same, taking over the new reference's text.
    void MoveLine(CDev& element, std::wstring&& reference);
    // Adds `count` accessories of a kind (the run's AddSpecialDevices); 1
    // when added.
    int AddAccessories(int kind, int count, const std::wstring& text);
    // Shows a message box (interactive calculation, no remarks).
    void ShowMessage(int number, const std::wstring& text);

    // --- Feed units ---
    bool AddCover(CDev& element, const std::wstring& group);
    bool AddFlexibleBars(CDev& element, const std::wstring& group, int& v, int& b);
    bool AddBarAccessories(CDev& element, const std::wstring& group, int v, int b, int s);
    int LinkFlag(const CDev& element) const;
    bool AddTransformerPackage(CDev& element, const std::wstring& group);
    void PlaceGroupText(CDev& element, const std::wstring& group);

    // --- Supports and double bars ---
    std::wstring SupportText(const std::wstring& code, const std::wstring& reference, CDev& base, int p,
                             CDev& e, int u, int g, int h, int m, bool head) const;

    CRunJT& m_jt;
    int m_nMode = 0;
    int m_nLastEndLink = 0;
    CDev* m_pPendingJoint = nullptr;
    int m_nFeedCount = -1;
    int m_nGroup = 0;
    int m_nPlugJoints = 0;
    std::vector<CAccessory> m_arrAccessories;
    std::vector<int> m_arrShown;
};
