#pragma once
// A static control on wx: a label (wxStaticText), an icon or picture
// (wxStaticBitmap), an etched line (wxStaticLine) or a frame or filled
// rectangle (a bordered panel). With SS_NOTIFY a click notifies the parent.
// An owner-drawn static is a panel that the program paints.

#include "platform/wx/CWxWindowPeer.h"

class CWxStaticPeer : public CWxWindowPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style, DWORD exStyle);
    // style: the control's style (the window's own is set after its peer is
    // made); text: its text, kept for the kinds that show none themselves
    // (an owner-drawn static paints its own).
    CWxStaticPeer(CWxHost& host, CWnd& wnd, wxWindow* window, DWORD style, std::wstring text);

    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void SetIcon(UINT iconId) override;
    void SetBitmap(UINT bitmapId) override;

private:
    std::wstring m_strText;
};
