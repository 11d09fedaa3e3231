#pragma once
// The length page of an element. With a port selected it edits the
// element's two lengths (the catalogue length and the drawn length, kept
// alike unless the user separates them); with the body selected it edits
// one length by its mode: 0 the shown length, 6, 7 and 8 the element's
// "LENGTH" within the mode's limits, with a scroll bar.

#include "properties/CElementPage.h"
#include "properties/CLengthRules.h"

#include <string>

class CLengthPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 170;
    static constexpr int kFirst = 1006;
    static constexpr int kFirstLabel = 1071;
    static constexpr int kFirstValue = 1070;
    static constexpr int kSameLabel = 1095;
    static constexpr int kSame = 1019;
    static constexpr int kSecondLabel = 1050;
    static constexpr int kSecond = 1017;
    static constexpr int kSecondValue = 1069;
    static constexpr int kMinText = 1097;
    static constexpr int kScroll = 1046;
    static constexpr int kMaxText = 1096;

    explicit CLengthPage(CRun* run);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;

private:
    void OnSameClicked();
    void SavePort(double x, double y, bool parsed);
    void SaveBody(double x, bool parsed);
    void SaveShown(double x, bool parsed);
    // The sum of the body sizes across the entry port of the element and
    // of its neighbour there.
    int BodySizesAcrossEntry() const;
    void ShowSame(bool same);

    std::wstring m_strFirst;
    std::wstring m_strSecond;
    std::wstring m_strLoadedFirst;
    std::wstring m_strLoadedSecond;
    int m_nSame = 0;
    int m_nValue = 0;
    CLengthRules::Limits m_limits{};
};
