#pragma once
// The colour dialog: opens on a colour and gives the chosen one.

#include "platform/core/CDialogServices.h"

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    virtual ~CColorDialog() = default;

    // IDOK when a colour was chosen, else IDCANCEL.
    virtual int DoModal();
    COLORREF GetColor() const { return m_color; }

    CColorDialogRequest m_cc;

private:
    COLORREF m_color = 0;
};
