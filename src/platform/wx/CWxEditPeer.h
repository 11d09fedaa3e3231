#pragma once
// An edit field on wx (wxTextCtrl). Every change of its text, by the user
// or the program, notifies the parent with EN_UPDATE and EN_CHANGE. A
// multi-line edit's line ends are "\r\n" for the program.

#include "platform/framework/ControlPeers.h"
#include "platform/wx/CWxWindowPeer.h"

class wxTextCtrl;

class CWxEditPeer : public CWxWindowPeer, public IEditPeer {
public:
    static wxWindow* Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style);
    CWxEditPeer(CWxHost& host, CWnd& wnd, wxWindow* window);

    IEditPeer* Edit() override { return this; }
    void SetText(const std::wstring& text) override;
    std::wstring GetText() const override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void ReplaceSel(const std::wstring& text) override;
    void SetReadOnly(bool readOnly) override;
    void SetLimitText(int maxChars) override;
    void SetTextColour(COLORREF colour) override;
    void SetBackColour(COLORREF colour) override;

private:
    bool IsMultiLine() const;
    wxTextCtrl* m_pText;
};
