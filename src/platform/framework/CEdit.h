#pragma once
// An edit field. Setting its text (SetWindowText) notifies the parent with
// EN_CHANGE, as typing does.

#include "platform/framework/CWnd.h"

class CEdit : public CWnd {
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // Character positions; end -1 selects to the end, start -1 removes the
    // selection.
    void SetSel(int start, int end, bool noScroll = false);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const std::wstring& text);
    bool SetReadOnly(bool readOnly = true);
    void SetLimitText(int maxChars);
    void LimitText(int maxChars = 0) { SetLimitText(maxChars); }
};
