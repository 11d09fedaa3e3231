/*
 * Lays out one or two panes in a wxSplitterWindow and reports the sash back to the framework.
 * LayoutRows applies heights and minimums, touching the splitter just where something differs;
 * after a user's drag a posted callback sends WM_ROWSMOVED, and GetRowHeights then reads the
 * heights from the sash.
 */
#include "platform/wx/CWxSplitterPeer.h"

#include "platform/framework/CWnd.h"

#include <wx/splitter.h>

#include <algorithm>

wxWindow* CWxSplitterPeer::Make(wxWindow* parent, int wxId)
{
    return new wxSplitterWindow(parent, wxId, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
}

CWxSplitterPeer::CWxSplitterPeer(CWxHost& host, CWnd& wnd, wxWindow* window) : CWxWindowPeer(host, wnd, window)
{
    wxSplitterWindow* splitter = Window();
    // With gravity 0 a resize goes entirely to the bottom row.
    splitter->SetSashGravity(0.0);
    // A minimum above 0 keeps a drag to the edge from removing a pane.
    splitter->SetMinimumPaneSize(1);
    ForwardSize(window);
    On(splitter, wxEVT_SPLITTER_DOUBLECLICKED, [](wxSplitterEvent& event) { event.Veto(); });
    On(splitter, wxEVT_SPLITTER_UNSPLIT, [](wxSplitterEvent& event) { event.Veto(); });
    On(splitter, wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
        event.Skip();
        // The new position is in place once the event is over.
        Window()->CallAfter([life = Wnd().GetRef()] {
            if (CWnd* wnd = life.Get(); wnd && wnd->HasWindow())
                wnd->SendMessage(WM_ROWSMOVED);
        });
    });
}

wxSplitterWindow* CWxSplitterPeer::Window() const
{
    return static_cast<wxSplitterWindow*>(GetWxWindow());
}

void CWxSplitterPeer::LayoutRows(const std::vector<CWnd*>& panes, const std::vector<int>& heights,
                                 const std::vector<int>& minimums)
{
    wxSplitterWindow* splitter = Window();
    if (!splitter || panes.empty())
        return;
    wxWindow* top = CWxWindowPeer::WindowOf(panes[0]);
    wxWindow* bottom = panes.size() > 1 ? CWxWindowPeer::WindowOf(panes[1]) : nullptr;
    if (!top)
        return;
    // wx has one minimum for both panes, so the larger wins: 40 and 60 give 60.
    const int minimum = std::max({1, minimums.empty() ? 0 : minimums[0], minimums.size() > 1 ? minimums[1] : 0});
    splitter->SetMinimumPaneSize(minimum);
    if (!bottom) {
        if (splitter->GetWindow1() != top)
            splitter->Initialize(top);
        return;
    }
    const int position = std::max(heights.empty() ? 0 : heights[0], minimum);
    if (!splitter->IsSplit() || splitter->GetWindow1() != top || splitter->GetWindow2() != bottom) {
        // A split window refuses to split again, so changed panes need an Unsplit first.
        if (splitter->IsSplit())
            splitter->Unsplit();
        splitter->SplitHorizontally(top, bottom, position);
    } else if (splitter->GetSashPosition() != position) {
        splitter->SetSashPosition(position, true);
    }
}

std::vector<int> CWxSplitterPeer::GetRowHeights() const
{
    wxSplitterWindow* splitter = Window();
    if (!splitter)
        return {};
    const int height = splitter->GetClientSize().y;
    if (!splitter->IsSplit())
        return {height};
    const int top = splitter->GetSashPosition();
    // The sash takes its own share: a client height of 300 with the sash at 120 and 5 thick gives
    // 120 and 175.
    return {top, std::max(0, height - top - splitter->GetSashSize())};
}
