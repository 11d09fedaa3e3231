#pragma once
// A button on wx: wxButton for push buttons, wxCheckBox for check boxes,
// wxRadioButton for radio buttons, wxStaticBox for group boxes. A click
// notifies the parent with BN_CLICKED; a check box without BS_AUTO...
// keeps its state until the program changes it, as the system's does; so
// does a radio button without BS_AUTO..., shown set or unset as the program
// says whatever the other radio buttons show.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

#include <wx/radiobut.h>
#include <wx/weakref.h>

class wxCheckBox;

class CWxButtonPeer : public CWxWindowPeer, public IButtonPeer {
public:
    // Makes the widget that fits the button's style.
    static wxWindow* Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style);
    CWxButtonPeer(CWxHost& host, CWnd& wnd, wxWindow* window);
    ~CWxButtonPeer() override;

    IButtonPeer* Button() override { return this; }
    int GetCheck() const override;
    void SetCheck(int check) override;
    void StyleChanged(DWORD oldStyle, DWORD newStyle) override;
    // A push button shows the bitmap resource (its label stays for the
    // accessibility tools).
    void SetBitmap(UINT bitmapId) override;

private:
    void ShowRadio(bool set);

    wxCheckBox* m_pCheck = nullptr;
    wxRadioButton* m_pRadio = nullptr;
    int m_nManualState = 0; // a radio button's state when wx cannot show it unset
    // The hidden member of a program-set radio button's own group.
    wxWeakRef<wxRadioButton> m_pUnset;
};
