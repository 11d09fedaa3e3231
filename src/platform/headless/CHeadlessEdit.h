#pragma once
// An edit field of the headless host. A new text (from the program or the
// user) notifies the parent with EN_UPDATE and EN_CHANGE.

#include "platform/framework/ControlPeers.h"
#include "platform/core/GdiConstants.h"
#include "platform/headless/CHeadlessWindow.h"

#include <optional>

class CHeadlessEdit : public CHeadlessWindow, public IEditPeer {
public:
    using CHeadlessWindow::CHeadlessWindow;

    IEditPeer* Edit() override { return this; }
    void SetText(const std::wstring& text) override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void ReplaceSel(const std::wstring& text) override;
    void SetReadOnly(bool readOnly) override { m_bReadOnly = readOnly; }
    void SetLimitText(int maxChars) override { m_nLimit = maxChars; }
    void SetTextColour(COLORREF colour) override { m_textColour = colour; }
    // The text colour the parent chose; nothing when it chose none.
    std::optional<COLORREF> GetTextColour() const { return m_textColour; }
    void SetBackColour(COLORREF colour) override
    {
        m_backColour = colour == CLR_INVALID ? std::nullopt : std::optional<COLORREF>(colour);
    }
    // The colour behind the text; nothing for the desktop's own.
    std::optional<COLORREF> GetBackColour() const { return m_backColour; }

    bool IsReadOnly() const { return m_bReadOnly; }
    int GetLimitText() const { return m_nLimit; }

private:
    void NotifyChange();

    int m_nSelStart = 0;
    int m_nSelEnd = 0;
    bool m_bReadOnly = false;
    int m_nLimit = 0;
    std::optional<COLORREF> m_textColour;
    std::optional<COLORREF> m_backColour;
};
