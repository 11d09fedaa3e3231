#pragma once
// The calculation of a JR run: the split engine of range JR. Beyond the
// base engine it keeps the alternate ("F") housing flag of each element as
// the run passes fire-wall specials, names the parts of chain ends (elbows
// combined into one "CP", "ZP" or "ZC" part where two right-angled elbows
// follow each other, tees, connection and adapter units), narrows their
// length windows by fire-barrier kits and connection units, gives
// made-to-measure parts their dimension parameters, and after the splitting
// gives each element its catalogue reference, the covers and flexible bars of
// connection units, fire barriers, group suffixes, supports and, for the
// whole run, the joint accessories.
//
// What a pass keeps from element to element (the group counter, the last end
// choice, the joint counts) starts afresh in OnPassStart: one calculation
// never sees another's values.

#include "ranges/CRunJR.h"
#include "runs/CHousingRow.h"
#include "runs/CSplitEngine.h"

#include <optional>
#include <string>
#include <vector>

class CSplitEngineJR : public CSplitEngine {
public:
    // `mode` is the calculation's: 1 interactive, 0 the silent
    // recalculation (which never shows a message box).
    CSplitEngineJR(CRunJR& run, int mode = 0);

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

    // The parameter text of a connection unit's cover (letter 'C') or
    // flexible bars (any other letter); empty for other elements.
    std::wstring GetConnectionParams(CDev& element, wchar_t letter) const;
    // Writes the support text of the element's owner ("SUPP") and counts its
    // supports.
    void PlanSupports(CDev& element);

    // Whether made-to-measure elbows may absorb straight length ("ELBOWS"
    // "ALL" or "JCT", the default).
    bool ElbowsStretch() const { return m_bStrict != 0; }
    // Whether the last pass found a branch longer than 89999 mm beyond the
    // start element (and showed the message in an interactive calculation
    // without remarks).
    bool FoundLongBranch() const { return m_bLongBranch; }

private:
    CRunJR& JR() const { return m_jr; }
    // The run's reference basis during a pass; null outside one.
    const CRunJR::ReferenceBasis* Basis() const { return m_basis ? &*m_basis : nullptr; }
    // The run's housing, or with `alternate` its "F" housing: read once in
    // a pass, from the run outside one.
    CHousingRow RunHousing(bool alternate) const;
    // A length window of a split row, as CRun::ParseRange reads it. The
    // windows of the few rows a run meets recur from chain to chain: the
    // last ones read are kept by their text.
    void ParseWindow(const std::wstring& text, int& first, int& last);
    // Exchanges the element's bill-of-materials line for the new reference.
    void ExchangeLine(CDev& element, const std::wstring& reference);
    // The same, the new reference moving into the element.
    void ExchangeLine(CDev& element, std::wstring&& reference);
    // The side of an elbow: the connection side between its parent port
    // and its first other linked port.
    int ElbowSide(const CDev& elbow) const;
    void MakeElbowReference(CSplitLink& link, std::wstring& buffer);
    void MakeStartReference(CDev& element, std::wstring& buffer);
    // The steps of the element pass.
    // The joint that took the barrier's line, or null.
    CDev* ProcessFireBarrier(CDev& element);
    void ProcessStart(CDev& element);
    // Each true when it added parts that carry the group suffix.
    bool AddCover(CDev& element, const std::wstring& suffix);
    bool AddFlexibleBars(CDev& element, const std::wstring& suffix);
    void AddJointAccessories();
    // Adds `count` side elements of a part kind with the text after their
    // reference (the run's special parts, each with its grid line); the
    // reference and text, or empty when the kind has none or none is added.
    std::wstring AddParts(int kind, int count, const std::wstring& text);

    CRunJR& m_jr;
    int m_nMode = 0;
    int m_nGroup = 0;
    int m_nLastEnd = 0;
    bool m_bLongBranch = false;
    std::wstring m_strBuffer;
    std::wstring m_strElbowPrefix;
    // Read from the run when a pass starts, dropped when it ends: nothing in
    // a pass changes what it is made of.
    std::optional<CRunJR::ReferenceBasis> m_basis;
    // The run's two housings, kept as the basis is.
    struct PassHousings {
        CHousingRow normal;
        CHousingRow alternate;
    };
    std::optional<PassHousings> m_housings;
    struct Window {
        std::wstring text;
        int first;
        int last;
    };
    std::vector<Window> m_windows;
};
