/*
 * Keeps the items of an owner-drawn list box or combo box in m_items and has the program draw and
 * measure them. The widget calls back through m_pPeer into DrawItem and MeasureItem, which pass
 * the request on with the item's data. The virtual list box holds only a row count, which Refresh
 * sets, while the combo box has its own strings that must change in step with m_items. Changes
 * made by the program run with m_bQuiet set, so that selection events they raise are not passed on
 * as the user's.
 */
#include "platform/wx/CWxOwnerListPeer.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/WxOwnerDraw.h"

#include <wx/odcombo.h>
#include <wx/vlbox.h>

namespace {

// Until the peer's constructor sets m_pPeer, rows draw nothing and measure 16 pixels.
class CWxOwnerVListBox : public wxVListBox {
public:
    CWxOwnerVListBox(wxWindow* parent, int id, long style)
        : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, style)
    {
    }
    CWxOwnerListPeer* m_pPeer = nullptr;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        if (m_pPeer)
            m_pPeer->DrawItem(dc, rect, static_cast<int>(n), IsSelected(n), false);
    }
    wxCoord OnMeasureItem(size_t n) const override { return m_pPeer ? m_pPeer->MeasureItem(static_cast<int>(n)) : 16; }
    // Left empty so that wx paints no selection behind a row; the program is told of it through
    // ODS_SELECTED.
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}
};

class CWxOwnerCombo : public wxOwnerDrawnComboBox {
public:
    CWxOwnerCombo(wxWindow* parent, int id)
        : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY)
    {
    }
    CWxOwnerListPeer* m_pPeer = nullptr;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        // The face of a combo box with nothing selected comes with wxNOT_FOUND and has no item to
        // draw.
        if (m_pPeer && item != wxNOT_FOUND)
            m_pPeer->DrawItem(dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0,
                              (flags & wxODCB_PAINTING_CONTROL) != 0);
    }
    wxCoord OnMeasureItem(size_t item) const override
    {
        return m_pPeer ? m_pPeer->MeasureItem(static_cast<int>(item)) : 16;
    }
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        // Only the control's face gets the toolkit's background; rows of the open list are left
        // wholly to the program.
        if (flags & wxODCB_PAINTING_CONTROL)
            wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
    }
};

} // namespace

bool CWxOwnerListPeer::IsOwnerDrawn(bool comboBox, DWORD style)
{
    return comboBox ? (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0
                    : (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}

wxWindow* CWxOwnerListPeer::Make(wxWindow* parent, int wxId, bool comboBox, DWORD style)
{
    if (comboBox)
        return new CWxOwnerCombo(parent, wxId);
    long flags = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? wxLB_MULTIPLE : 0;
    return new CWxOwnerVListBox(parent, wxId, flags | wxBORDER_SUNKEN);
}

CWxOwnerListPeer::CWxOwnerListPeer(CWxHost& host, CWnd& wnd, wxWindow* window, bool comboBox, DWORD style)
    : CWxWindowPeer(host, wnd, window), m_bComboBox(comboBox),
      m_bFixed(comboBox ? (style & CBS_OWNERDRAWFIXED) != 0 : (style & LBS_OWNERDRAWFIXED) != 0)
{
    ForwardFocus(window);
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(window)) {
        list->m_pPeer = this;
        On(window, wxEVT_LISTBOX, [this](wxCommandEvent&) {
            if (!m_bQuiet && (Wnd().GetStyle() & LBS_NOTIFY))
                AfxNotifyParent(Wnd(), LBN_SELCHANGE);
        });
        On(window, wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            if (Wnd().GetStyle() & LBS_NOTIFY)
                AfxNotifyParent(Wnd(), LBN_DBLCLK);
        });
    } else if (auto* combo = dynamic_cast<CWxOwnerCombo*>(window)) {
        combo->m_pPeer = this;
        On(window, wxEVT_COMBOBOX, [this](wxCommandEvent&) {
            if (m_bQuiet)
                return;
            const CWxHost::CInputScope input(Host());
            // The parent's handler for CBN_SELCHANGE may destroy the window or give it another
            // peer, so the second notification goes out only if the window still exists and still
            // has this peer.
            const CWndRef self = Wnd().GetRef();
            AfxNotifyParent(Wnd(), CBN_SELCHANGE);
            if (CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this)
                AfxNotifyParent(*wnd, CBN_SELENDOK);
        });
        On(window, wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
            // Set before the notification, so a handler that asks GetDroppedState already gets the
            // new state.
            m_bDropped = true;
            AfxNotifyParent(Wnd(), CBN_DROPDOWN);
        });
        On(window, wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) {
            m_bDropped = false;
            AfxNotifyParent(Wnd(), CBN_CLOSEUP);
        });
    }
}

void CWxOwnerListPeer::DrawItem(wxDC& dc, const wxRect& rect, int item, bool selected, bool comboFace)
{
    // DeleteString and ResetContent shorten m_items before the widget hears of it, so a row the
    // widget still counts may have no item here.
    if (!Valid(item))
        return;
    UINT state = selected ? ODS_SELECTED : 0;
    if (comboFace)
        state |= ODS_COMBOBOXEDIT;
    if (!IsEnabled())
        state |= ODS_DISABLED;
    qlm::SendDrawItem(Wnd(), dc, rect, m_bComboBox ? ODT_COMBOBOX : ODT_LISTBOX, item, state,
                      m_items[static_cast<std::size_t>(item)].data);
}

int CWxOwnerListPeer::MeasureItem(int item)
{
    // A fixed-height control is asked about item 0, and the first positive height is kept for the
    // peer's life. If the answer is 20, each later row gets 20 without a message; an answer of 0
    // is returned but asked for again next time.
    if (m_bFixed && m_nFixedHeight > 0)
        return m_nFixedHeight;
    const DWORD_PTR data = Valid(item) ? m_items[static_cast<std::size_t>(item)].data : 0;
    const int height = qlm::SendMeasureItem(Wnd(), m_bComboBox ? ODT_COMBOBOX : ODT_LISTBOX, m_bFixed ? 0 : item, data);
    if (m_bFixed)
        m_nFixedHeight = height;
    return height;
}

void CWxOwnerListPeer::Refresh()
{
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow())) {
        // The count must follow m_items before the repaint, as wx asks for rows up to the count it
        // was last given.
        list->SetItemCount(m_items.size());
        list->RefreshAll();
    } else if (GetWxWindow()) {
        GetWxWindow()->Refresh();
    }
}

void CWxOwnerListPeer::SetText(const std::wstring& text)
{
    // The first item whose text matches exactly, case included, is selected; without a match the
    // selection stays.
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)].text == text) {
            SetCurSel(i);
            return;
        }
}

std::wstring CWxOwnerListPeer::GetText() const
{
    return GetItemText(GetCurSel());
}

void CWxOwnerListPeer::SetRect(const CRect& rect)
{
    if (!m_bComboBox || !GetWxWindow()) {
        CWxWindowPeer::SetRect(rect);
        return;
    }
    // The template's height of a combo box includes its drop-down.
    const int height = GetWxWindow()->GetBestSize().y;
    // With a best height of 24, a rect 100 wide and 150 high becomes 100 by 24.
    CWxWindowPeer::SetRect(CRect(rect.left, rect.top, rect.right, rect.top + height));
}

int CWxOwnerListPeer::InsertString(int index, const std::wstring& text)
{
    // An index outside 0 to the count means append: with three items, both -1 and 7 become 3.
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_items.insert(m_items.begin() + index, Item{text, 0});
    // The former value is put back rather than false, so a change made inside another quiet one
    // does not end the quiet early.
    const bool was = m_bQuiet;
    m_bQuiet = true;
    if (auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow()))
        combo->Insert(wxString(text), static_cast<unsigned>(index));
    m_bQuiet = was;
    Refresh();
    return index;
}

int CWxOwnerListPeer::DeleteString(int index)
{
    if (!Valid(index))
        return -1;
    m_items.erase(m_items.begin() + index);
    const bool was = m_bQuiet;
    m_bQuiet = true;
    // The combo box's own strings must lose the same index, or its selection would name a
    // different item of m_items.
    if (auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow()))
        combo->Delete(static_cast<unsigned>(index));
    m_bQuiet = was;
    Refresh();
    return GetCount();
}

void CWxOwnerListPeer::ResetContent()
{
    m_items.clear();
    const bool was = m_bQuiet;
    m_bQuiet = true;
    if (auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow()))
        combo->Clear();
    m_bQuiet = was;
    Refresh();
}

std::wstring CWxOwnerListPeer::GetItemText(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].text : std::wstring();
}

DWORD_PTR CWxOwnerListPeer::GetItemData(int index) const
{
    return Valid(index) ? m_items[static_cast<std::size_t>(index)].data : 0;
}

bool CWxOwnerListPeer::SetItemData(int index, DWORD_PTR data)
{
    if (!Valid(index))
        return false;
    m_items[static_cast<std::size_t>(index)].data = data;
    return true;
}

int CWxOwnerListPeer::GetCurSel() const
{
    int index = wxNOT_FOUND;
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow())) {
        unsigned long cookie = 0;
        // GetSelection is meant for single-selection lists; a multiple one yields its first
        // selected row instead.
        index = list->HasMultipleSelection() ? list->GetFirstSelected(cookie) : list->GetSelection();
    } else if (auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow()))
        index = combo->GetSelection();
    return Valid(index) ? index : -1;
}

int CWxOwnerListPeer::SetCurSel(int index)
{
    // An index that is not valid, such as -1, clears the selection and gives -1 back.
    const int target = Valid(index) ? index : wxNOT_FOUND;
    const bool was = m_bQuiet;
    m_bQuiet = true;
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow())) {
        if (list->HasMultipleSelection())
            list->DeselectAll();
        else
            list->SetSelection(target);
    } else if (auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow())) {
        combo->SetSelection(target);
    }
    m_bQuiet = was;
    return target == wxNOT_FOUND ? -1 : target;
}

int CWxOwnerListPeer::GetTopIndex() const
{
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow()))
        return static_cast<int>(list->GetVisibleRowsBegin());
    return 0;
}

void CWxOwnerListPeer::SetTopIndex(int index)
{
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow()); list && Valid(index))
        list->ScrollToRow(static_cast<std::size_t>(index));
}

bool CWxOwnerListPeer::GetSel(int index) const
{
    if (auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow()); list && Valid(index))
        return list->IsSelected(static_cast<std::size_t>(index));
    // Without the test for 0 or more, -1 would equal the -1 GetCurSel gives for no selection and
    // count as selected.
    return index >= 0 && index == GetCurSel();
}

void CWxOwnerListPeer::SetSel(int index, bool selected)
{
    auto* list = dynamic_cast<CWxOwnerVListBox*>(GetWxWindow());
    if (!list || !Valid(index))
        return;
    const bool was = m_bQuiet;
    m_bQuiet = true;
    // Select works on multiple-selection lists only, so a single-selection list goes through
    // SetSelection, where a newly chosen row replaces the former one.
    if (list->HasMultipleSelection())
        list->Select(static_cast<std::size_t>(index), selected);
    else
        list->SetSelection(selected ? index : wxNOT_FOUND);
    m_bQuiet = was;
}

void CWxOwnerListPeer::ShowDropDown(bool show)
{
    auto* combo = dynamic_cast<CWxOwnerCombo*>(GetWxWindow());
    if (!combo)
        return;
    // m_bDropped is not touched here; the drop-down and close-up events of the widget set it.
    if (show)
        combo->Popup();
    else
        combo->Dismiss();
}
