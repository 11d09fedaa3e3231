/*
 * Mirrors the program's list of panes into the fields of a wxStatusBar. m_panes is the kept copy:
 * a change of width, style or icon rebuilds the fields through ApplyFields, while a change of text
 * alone is written straight to its field. Texts and pictures depend on the bar's present size, so
 * the size handler applies both again from that copy.
 */
#include "platform/wx/CWxStatusBarPeer.h"

#include "platform/framework/CStatusBar.h"
#include "platform/wx/WxResourceImage.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/statusbr.h>

wxWindow* CWxStatusBarPeer::Make(wxWindow* parent, int wxId)
{
    return new wxStatusBar(parent, wxId, wxSTB_DEFAULT_STYLE);
}

CWxStatusBarPeer::CWxStatusBarPeer(CWxHost& host, CWnd& wnd, wxWindow* window) : CWxWindowPeer(host, wnd, window)
{
    // Skip lets the bar's own size handling run as well. Texts held back while the bar was too
    // narrow get in here.
    On(window, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ApplyTexts();
        PlaceIcons();
    });
}

wxStatusBar* CWxStatusBarPeer::Bar() const
{
    return static_cast<wxStatusBar*>(GetWxWindow());
}

void CWxStatusBarPeer::RelayoutFrame()
{
    // Posted, so the layout runs from the event loop after the current call has returned. A bar
    // whose parent is no wxFrame is left alone.
    if (wxWindow* bar = GetWxWindow())
        if (auto* frame = dynamic_cast<wxFrame*>(bar->GetParent()))
            frame->SendSizeEvent(wxSEND_EVENT_POST);
}

void CWxStatusBarPeer::Show(bool show)
{
    // Read before the base call, which changes it; showing a bar already shown costs no layout.
    const bool changed = IsVisible() != show;
    CWxWindowPeer::Show(show);
    if (changed)
        RelayoutFrame();
}

void CWxStatusBarPeer::SetPanes(const std::vector<CStatusPane>& panes)
{
    m_panes = panes;
    ApplyFields();
}

void CWxStatusBarPeer::SetPane(int index, const CStatusPane& pane)
{
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    const CStatusPane old = m_panes[static_cast<std::size_t>(index)];
    // Stored even if the text cannot be set now: ApplyTexts takes it from here at the next size
    // event.
    m_panes[static_cast<std::size_t>(index)] = pane;
    if (old.width != pane.width || old.style != pane.style || old.iconId != pane.iconId ||
        old.iconSize != pane.iconSize) {
        ApplyFields();
        return;
    }
    if (wxStatusBar* bar = Bar(); bar && FieldsFit())
        bar->SetStatusText((pane.style & SBPS_DISABLED) ? wxString() : wxString(pane.text), index);
}

bool CWxStatusBarPeer::FieldsFit() const
{
    const wxStatusBar* bar = Bar();
    // Strictly wider: with fixed panes of 80 and 100 a bar of 180 does not fit, one of 181 does.
    return bar && bar->GetSize().x > m_nFixedWidth;
}

void CWxStatusBarPeer::ApplyTexts()
{
    wxStatusBar* bar = Bar();
    // An empty pane list leaves the bar's fields as they were, so the counts can differ and the
    // indexes would not match.
    if (!bar || !FieldsFit() || bar->GetFieldsCount() != static_cast<int>(m_panes.size()))
        return;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const CStatusPane& pane = m_panes[i];
        const wxString text = (pane.style & SBPS_DISABLED) ? wxString() : wxString(pane.text);
        // Setting an equal text again would only cost a repaint at each size event.
        if (bar->GetStatusText(static_cast<int>(i)) != text)
            bar->SetStatusText(text, static_cast<int>(i));
    }
}

void CWxStatusBarPeer::ApplyFields()
{
    wxStatusBar* bar = Bar();
    if (!bar || m_panes.empty())
        return;
    // A negative width is wx's mark for a field that shares the remaining room. For example a
    // stretching pane, one of 80 and a last one without width whose text measures 30 give -1, 80
    // and 42; with a size grip on a bar 24 high the last becomes 66, and m_nFixedWidth is 80 + 66
    // = 146.
    std::vector<int> widths;
    std::vector<int> styles;
    for (const CStatusPane& pane : m_panes) {
        int width = pane.width;
        if (pane.style & SBPS_STRETCH)
            width = -1;
        else if (width <= 0)
            width = bar->GetTextExtent(wxString(pane.text.empty() ? L"    " : pane.text)).x + 12;
        // The size grip takes its room from the last pane.
        if (width > 0 && widths.size() + 1 == m_panes.size() && bar->HasFlag(wxSTB_SIZEGRIP))
            width += bar->GetSize().y;
        widths.push_back(width);
        styles.push_back((pane.style & SBPS_NOBORDERS) ? wxSB_FLAT : (pane.style & SBPS_POPOUT) ? wxSB_RAISED
                                                                                              : wxSB_NORMAL);
    }
    m_nFixedWidth = 0;
    for (int width : widths)
        m_nFixedWidth += std::max(width, 0);
    // The count goes first, since the styles must match the fields in number. ApplyTexts needs
    // both the new count and m_nFixedWidth.
    bar->SetFieldsCount(static_cast<int>(widths.size()), widths.data());
    bar->SetStatusStyles(static_cast<int>(styles.size()), styles.data());
    ApplyTexts();
    // Pictures of the panes that have one.
    for (auto& [index, picture] : m_icons)
        picture->Destroy();
    m_icons.clear();
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const CStatusPane& pane = m_panes[i];
        if (pane.iconId == 0)
            continue;
        // A pane whose icon does not load keeps its field and text and gets no entry in m_icons.
        wxImage image = qlm::LoadResourceImage(ResourceType::Icon, pane.iconId);
        if (!image.IsOk())
            continue;
        if (pane.iconSize.cx > 0 && pane.iconSize.cy > 0)
            image.Rescale(pane.iconSize.cx, pane.iconSize.cy, wxIMAGE_QUALITY_HIGH);
        m_icons[static_cast<int>(i)] = new wxStaticBitmap(bar, wxID_ANY, wxBitmap(image));
    }
    PlaceIcons();
}

void CWxStatusBarPeer::PlaceIcons()
{
    wxStatusBar* bar = Bar();
    if (!bar)
        return;
    for (auto& [index, picture] : m_icons) {
        wxRect field;
        if (index < bar->GetFieldsCount() && bar->GetFieldRect(index, field)) {
            const wxSize size = picture->GetBitmap().GetSize();
            // Centred in the field: a picture 16 wide in a field at x 100 with width 40 lands at
            // 100 + (40 - 16) / 2 = 112.
            picture->SetSize(field.x + (field.width - size.x) / 2, field.y + (field.height - size.y) / 2, size.x,
                             size.y);
        }
    }
}

void CWxStatusBarPeer::SetMinHeight(int height)
{
    if (wxStatusBar* bar = Bar()) {
        bar->SetMinHeight(height);
        RelayoutFrame();
    }
}
