#pragma once
// The joint page: moves a joint or kit along its straight stretch between
// its own piece (the first length) and its downstream neighbour's piece
// (the second length), keeping their total, or changes the total. A typed
// value outside the minima is refused with a message naming the bound. An
// element without a downstream neighbour shows its values read-only.
//
// In the plug-in mode (mode 1) the element is a tap-off unit set freely on
// its plug-in piece: the two lengths are the unit's distances from the
// piece's ends, the total is the piece's length (not shown), the minima are
// the farthest the unit may go each way, and a move rewrites the unit's
// shift "DELTAPLUG" and places it again (a unit that no longer fits goes).

#include "properties/CElementPage.h"
#include "properties/CJointRules.h"

#include <string>

class CJointPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 172;
    static constexpr int kFirst = 1006;
    static constexpr int kSecond = 1017;
    static constexpr int kTotal = 1018;
    static constexpr int kFirstValue = 1070;
    static constexpr int kSecondValue = 1069;
    static constexpr int kTotalValue = 1071;
    static constexpr int kScroll = 1046;

    explicit CJointPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    // The neighbours in line: downstream (at the entry port, where the run
    // goes on) and upstream (the parent).
    CDev* Downstream() const;
    CDev* Upstream() const;
    void ReadLimits();
    // The plug-in mode's split and minima; false when the unit has no
    // plug-in piece (its pages are then closed).
    bool ReadPlugInLimits();
    void ApplyPlugIn();
    void WriteTexts();
    void SetScroll();
    void ApplySplit();
    void Refuse(int id, const CJointRules::Outcome& outcome);

    std::wstring m_strFirst;
    std::wstring m_strSecond;
    std::wstring m_strTotal;
    CJointRules::Split m_split;
    CJointRules::Minima m_minima;
    int m_nScrollPos = 0;
    double m_fFirstRatio = 1;
    double m_fSecondRatio = 1;
    bool m_bForceApply = false;
    bool m_bReadOnly = false;
    bool m_bPlugIn = false;
};
