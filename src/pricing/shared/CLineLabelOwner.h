#pragma once
// What the label panel needs of the pricing form that shows it: the form's
// window (whose buttons 1148 and 1149 and results area 1045 place the
// panel), the label and remark of the form's current line, and the form's
// way of closing its edit panel with the panel's apply code.

#include <string>

class CWnd;

class CLineLabelOwner {
public:
    // Apply codes of the label panel.
    static constexpr int kApplyNothing = 0;
    static constexpr int kApplyLabel = 10;
    static constexpr int kApplyRemove = 11;

    virtual CWnd* LabelPanelOwnerWnd() = 0;
    // The label and remark of the current line; null when there is none.
    virtual std::wstring* CurrentLineLabel() = 0;
    virtual std::wstring* CurrentLineRemark() = 0;
    // The panel window is gone: close the edit panel and apply the code.
    virtual void OnLabelPanelClosed(int code) = 0;

protected:
    ~CLineLabelOwner() = default;
};
