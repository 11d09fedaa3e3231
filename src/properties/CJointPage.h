#pragma once
// The joint page: moves a joint or kit along its straight stretch between
// its own piece (the first length) and its downstream neighbour's piece
// (the second length), keeping their total, or changes the total. A typed
// value outside the minima is refused with a message naming the bound. An
// element without a downstream neighbour, and a tap-off unit (whose
// placement is not built here), shows its values read-only.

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
};
