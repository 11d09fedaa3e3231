#pragma once
// A dialog's own window on wx: a wxDialog for a pop-up dialog, a panel for a
// child dialog (property pages, forms). Its size comes from the template in
// dialog units; the modal loop is wx's.

#include "platform/wx/CWxDialogUnits.h"
#include "platform/wx/CWxWindowPeer.h"

class wxDialog;

class CWxDialogPeer : public CWxWindowPeer {
public:
    static wxWindow* Make(wxWindow* parent, const CDialogSpec& spec);
    // The wx style of a top-level window of these window styles.
    static long TopLevelStyle(DWORD style, DWORD exStyle);
    CWxDialogPeer(CWxHost& host, CWnd& wnd, wxWindow* window, const CDialogSpec& spec,
                  CWxDialogUnits::CHeights& heights, wxWindow* owner);

    CRect MapDialogRect(const CRect& dialogUnits) const { return m_units.Map(dialogUnits); }
    wxDialog* GetDialog() const;
    // A pop-up dialog shows centred on its owner (on the screen without
    // one) the first time, unless the program has placed it itself.
    void PlaceFirstTime();

    void Show(bool show) override;
    void SetRect(const CRect& rect) override;

private:
    CWxDialogUnits m_units;
    bool m_bPlaced = false;
};
