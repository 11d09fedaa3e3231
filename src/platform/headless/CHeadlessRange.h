/*
 * Holds plain values that the framework sets and reads back through the range interface; nothing
 * is drawn or scrolled here.
 */
#pragma once
// A headless scroll bar, spin button or progress bar: range, position, page.

#include "platform/framework/ControlPeers.h"
#include "platform/headless/CHeadlessWindow.h"

class CHeadlessRange : public CHeadlessWindow, public IRangePeer {
public:
    CHeadlessRange(CHeadlessHost& host, CWnd& wnd, const CRect& rect, int minimum, int maximum);

    IRangePeer* Range() override { return this; }
    void SetRange(int minimum, int maximum) override;
    void GetRange(int& minimum, int& maximum) const override;
    void SetPos(int pos) override { m_nPos = pos; }
    int GetPos() const override { return m_nPos; }
    void SetPage(int page) override { m_nPage = page; }
    int GetPage() const override { return m_nPage; }

private:
    // The ends are kept as given, so the minimum may be the larger one; code that needs them in
    // order must sort them.
    int m_nMin;
    int m_nMax;
    int m_nPos;
    int m_nPage = 0;
};
