/*
 * Presents a wx list box, choice or combo box to the program as one kind of list with item data
 * and Win32 notifications. Make picks the control from the style, the constructor finds out which
 * one it was given, and the item methods use the container interface all three share. Events
 * become notifications to the parent. The program's own changes to items, text and selection run
 * through Quietly, and the selection and typing handlers stay silent while m_bQuiet is set. m_data
 * holds one value for each item and must change in step with the control.
 */
#include "platform/wx/CWxListPeer.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/CWxHost.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

wxWindow* CWxListPeer::Make(wxWindow* parent, int wxId, bool comboBox, DWORD style)
{
    if (!comboBox) {
        long flags = wxLB_SINGLE;
        // The selection kinds exclude one another, and LBS_MULTIPLESEL wins when both bits are
        // set.
        if (style & LBS_MULTIPLESEL)
            flags = wxLB_MULTIPLE;
        else if (style & LBS_EXTENDEDSEL)
            flags = wxLB_EXTENDED;
        if (style & WS_VSCROLL)
            flags |= (style & LBS_DISABLENOSCROLL) ? wxLB_ALWAYS_SB : wxLB_NEEDED_SB;
        return new wxListBox(parent, wxId, wxDefaultPosition, wxDefaultSize, 0, nullptr, flags);
    }
    // The combo kind is a number in the low two bits, not a set of flags: simple is 1, drop-down
    // 2, drop-down list 3. Testing the bit of 2 alone would also match 3, so the masked value is
    // compared.
    if ((style & 0x3) == CBS_DROPDOWNLIST)
        return new wxChoice(parent, wxId);
    return new wxComboBox(parent, wxId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          (style & 0x3) == CBS_SIMPLE ? wxCB_SIMPLE : wxCB_DROPDOWN);
}

CWxListPeer::CWxListPeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWxWindowPeer(host, wnd, window), m_pList(dynamic_cast<wxListBox*>(window)),
      m_pChoice(dynamic_cast<wxChoice*>(window)), m_pCombo(dynamic_cast<wxComboBox*>(window))
{
    // In wx ports where wxComboBox derives from wxChoice, both casts succeed for a combo box. It
    // must therefore be asked about before the choice, here and in the methods below.
    m_pItems = m_pList ? static_cast<wxItemContainer*>(m_pList)
               : m_pCombo ? static_cast<wxItemContainer*>(m_pCombo)
                          : static_cast<wxItemContainer*>(m_pChoice);
    ForwardFocus(window);
    if (m_pList) {
        On(window, wxEVT_LISTBOX, [this](wxCommandEvent&) {
            // The style is read when the event comes, so a later change of LBS_NOTIFY takes
            // effect.
            if (!m_bQuiet && (Wnd().GetStyle() & LBS_NOTIFY))
                AfxNotifyParent(Wnd(), LBN_SELCHANGE);
        });
        On(window, wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            if (Wnd().GetStyle() & LBS_NOTIFY)
                AfxNotifyParent(Wnd(), LBN_DBLCLK);
        });
        return;
    }
    const auto selected = [this](wxCommandEvent&) {
        if (m_bQuiet)
            return;
        // A choice from the list is the user's input: the page that handles
        // it may take the list down, which goes once the toolkit is done
        // with it.
        const CWxHost::CInputScope input(Host());
        // The parent's handler may destroy the window or give it another peer, and this object may
        // then be gone. The reference is a local, and the check only compares the address of this,
        // so no member is touched before the peer is known to be current.
        const CWndRef self = Wnd().GetRef();
        AfxNotifyParent(Wnd(), CBN_SELCHANGE);
        if (CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this)
            AfxNotifyParent(*wnd, CBN_SELENDOK);
    };
    if (m_pCombo) {
        On(window, wxEVT_COMBOBOX, selected);
        On(window, wxEVT_TEXT, [this](wxCommandEvent&) {
            // wx also reports a choice from the list as typing.
            if (m_bQuiet || (m_pCombo->GetSelection() != wxNOT_FOUND &&
                             m_pCombo->GetStringSelection() == m_pCombo->GetValue()))
                return;
            // The same precaution as for a selection: the first notification may end the control
            // before the second is due.
            const CWndRef self = Wnd().GetRef();
            AfxNotifyParent(Wnd(), CBN_EDITUPDATE);
            if (CWnd* wnd = self.Get(); wnd && wnd->GetPeer() == this)
                AfxNotifyParent(*wnd, CBN_EDITCHANGE);
        });
        On(window, wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
            // The state changes before the parent is told, so a handler that asks for it sees the
            // list as dropped.
            m_bDropped = true;
            AfxNotifyParent(Wnd(), CBN_DROPDOWN);
        });
        On(window, wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) {
            m_bDropped = false;
            AfxNotifyParent(Wnd(), CBN_CLOSEUP);
        });
    } else {
        On(window, wxEVT_CHOICE, selected);
    }
}

void CWxListPeer::SetRect(const CRect& rect)
{
    if (m_pList || !GetWxWindow()) {
        CWxWindowPeer::SetRect(rect);
        return;
    }
    // A Win32 combo box's rectangle includes its dropped list, so the given height is not used for
    // the control itself. With a best height of 30, (10, 20, 110, 220) becomes (10, 20, 110, 50).
    const int height = GetWxWindow()->GetBestSize().y;
    CWxWindowPeer::SetRect(CRect(rect.left, rect.top, rect.right, rect.top + height));
}

void CWxListPeer::SetText(const std::wstring& text)
{
    if (!GetWxWindow())
        return;
    // ChangeValue sets the text without a text event, unlike SetValue.
    if (m_pCombo)
        Quietly([&] { m_pCombo->ChangeValue(wxString(text)); });
    else if (m_pChoice)
        Quietly([&] {
            // A choice can show only its own items, so the text has to match one, case included.
            // Without a match the selection stays as it was.
            const int index = m_pChoice->FindString(wxString(text), true);
            if (index != wxNOT_FOUND)
                m_pChoice->SetSelection(index);
        });
}

std::wstring CWxListPeer::GetText() const
{
    if (!GetWxWindow())
        return {};
    if (m_pCombo)
        return m_pCombo->GetValue().ToStdWstring();
    if (m_pChoice)
        return m_pChoice->GetStringSelection().ToStdWstring();
    return {};
}

int CWxListPeer::GetCount() const
{
    // The window is tested first because m_pItems points into the control and is of no use once
    // that has gone.
    return GetWxWindow() ? static_cast<int>(m_pItems->GetCount()) : 0;
}

int CWxListPeer::InsertString(int index, const std::wstring& text)
{
    if (!GetWxWindow())
        return -1;
    // An index out of range appends: with three items, both -1 and 7 become 3. The position really
    // used is returned.
    if (index < 0 || index > GetCount())
        index = GetCount();
    Quietly([&] { m_pItems->Insert(wxString(text), static_cast<unsigned>(index)); });
    // The new value goes in at the item's own position; otherwise the data of the items after it
    // would be off by one.
    m_data.insert(m_data.begin() + index, 0);
    return index;
}

int CWxListPeer::DeleteString(int index)
{
    if (!GetWxWindow() || !Valid(index))
        return -1;
    Quietly([&] { m_pItems->Delete(static_cast<unsigned>(index)); });
    m_data.erase(m_data.begin() + index);
    // The result is the number of items left, as with LB_DELETESTRING, not the index removed.
    return GetCount();
}

void CWxListPeer::ResetContent()
{
    if (!GetWxWindow())
        return;
    Quietly([&] {
        m_pItems->Clear();
        if (m_pCombo)
            m_pCombo->ChangeValue(wxEmptyString);
    });
    m_data.clear();
}

std::wstring CWxListPeer::GetItemText(int index) const
{
    return GetWxWindow() && Valid(index) ? m_pItems->GetString(static_cast<unsigned>(index)).ToStdWstring()
                                         : std::wstring();
}

DWORD_PTR CWxListPeer::GetItemData(int index) const
{
    return Valid(index) ? m_data[static_cast<std::size_t>(index)] : 0;
}

bool CWxListPeer::SetItemData(int index, DWORD_PTR data)
{
    if (!Valid(index))
        return false;
    m_data[static_cast<std::size_t>(index)] = data;
    return true;
}

int CWxListPeer::GetCurSel() const
{
    if (!GetWxWindow())
        return -1;
    // wx does not allow GetSelection on a list box with multiple selection, so the first entry of
    // the selection array stands for the current item.
    if (m_pList && m_pList->HasMultipleSelection()) {
        wxArrayInt selections;
        m_pList->GetSelections(selections);
        return selections.empty() ? -1 : selections[0];
    }
    const int index = m_pList ? m_pList->GetSelection() : m_pCombo ? m_pCombo->GetSelection() : m_pChoice->GetSelection();
    return index == wxNOT_FOUND ? -1 : index;
}

int CWxListPeer::SetCurSel(int index)
{
    if (!GetWxWindow())
        return -1;
    // An index that Valid refuses clears the selection instead of leaving it, and the result is
    // then -1.
    const int target = Valid(index) ? index : wxNOT_FOUND;
    Quietly([&] {
        if (m_pList) {
            if (target == wxNOT_FOUND)
                m_pList->DeselectAll();
            else
                m_pList->SetSelection(target);
        } else if (m_pCombo) {
            m_pCombo->SetSelection(target);
            // Clearing the selection must also empty the edit field, so that GetText does not go
            // on returning the old item.
            if (target == wxNOT_FOUND)
                m_pCombo->ChangeValue(wxEmptyString);
        } else {
            m_pChoice->SetSelection(target);
        }
    });
    return target == wxNOT_FOUND ? -1 : target;
}

void CWxListPeer::SetTopIndex(int index)
{
    if (m_pList && Valid(index))
        m_pList->SetFirstItem(index);
}

bool CWxListPeer::GetSel(int index) const
{
    if (!Valid(index))
        return false;
    // A list box may have several items selected, so it is asked about this one; the other
    // controls have a single selection to compare with.
    if (m_pList)
        return m_pList->IsSelected(index);
    return GetCurSel() == index;
}

void CWxListPeer::SetSel(int index, bool selected)
{
    if (m_pList && Valid(index))
        Quietly([&] { m_pList->SetSelection(index, selected); });
}

void CWxListPeer::ShowDropDown(bool show)
{
    // Only a combo box can be opened or closed here; for a choice or a list box the call does
    // nothing.
    if (!m_pCombo)
        return;
    if (show)
        m_pCombo->Popup();
    else
        m_pCombo->Dismiss();
}

void CWxListPeer::SetEditSel(int start, int end)
{
    if (!m_pCombo)
        return;
    const long length = m_pCombo->GetLastPosition();
    const long from = std::clamp<long>(start, 0, length);
    // A negative end means the end of the text, and the end never comes before the start. In a
    // text of length 5, (2, -1) selects 2 to 5, while (4, 2) leaves an empty selection at 4.
    const long to = end < 0 ? length : std::clamp<long>(end, from, length);
    m_pCombo->SetSelection(from, to);
}

void CWxListPeer::GetEditSel(int& start, int& end) const
{
    // Both results are set first, so a control without an edit field reports 0, 0.
    start = end = 0;
    if (!m_pCombo)
        return;
    long from = 0;
    long to = 0;
    // With two pointers this asks for the selected text range; without arguments the same name
    // gives the chosen item's index.
    m_pCombo->GetSelection(&from, &to);
    start = static_cast<int>(from);
    end = static_cast<int>(to);
}
