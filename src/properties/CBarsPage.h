#pragma once
// The bars page of a JR connection unit: the bar length U, the bar width V
// (from the housing's bar layout) and its thickness T, stored as "BARS";
// the element's bar spacings must leave room for the chosen bar.

#include "properties/CElementPage.h"

class CBarsPage : public CElementPage {
public:
    static constexpr UINT kTemplate = 30753;
    static constexpr int kLength = 1685;
    static constexpr int kLengthHint = 1624;
    static constexpr int kWidth = 1627;
    static constexpr int kThickness = 1626;

    explicit CBarsPage(CRun* run);

    // Fills the bar controls from the element (the end-piece page calls it
    // after its saves).
    void RefreshBars();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnWidthChanged();
    void ShowThickness();
    // A refused value: the message (unless the window is losing activation,
    // the window pinned meanwhile), then the control to correct.
    void Refuse(const std::wstring& message, int id);
};
