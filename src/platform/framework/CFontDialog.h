#pragma once
// The font dialog: opens on a font description (and colour with
// CF_EFFECTS) and gives the chosen font, its colour and its size in tenths
// of a point.

#include "platform/core/CDialogServices.h"
#include "platform/core/CommonDialogFlags.h"

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CWnd* parent = nullptr);
    virtual ~CFontDialog() = default;

    // IDOK when a font was chosen, else IDCANCEL.
    virtual int DoModal();
    void GetCurrentFont(LOGFONT* font) const { *font = m_answer.font; }
    COLORREF GetColor() const { return m_answer.color; }
    int GetSize() const { return m_answer.pointSize; }

    CFontDialogRequest m_cf;

private:
    CFontDialogAnswer m_answer;
};
