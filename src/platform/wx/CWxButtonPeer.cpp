/*
 * Maps button styles to wx widgets and keeps the check state that the program sees. Make chooses
 * the widget; the constructor then finds out by casts which one it got and binds its click. Clicks
 * on kinds without BS_AUTO are undone from m_nManualState before the parent hears BN_CLICKED, so
 * the program alone changes them through SetCheck. A radio button set by the program also has a
 * hidden partner, which Make creates, the constructor finds and the destructor removes.
 */
#include "platform/wx/CWxButtonPeer.h"

#include "platform/framework/CWnd.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/WxResourceImage.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

namespace {

DWORD Kind(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool IsCheckBox(DWORD style)
{
    const DWORD kind = Kind(style);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool IsRadio(DWORD style)
{
    return Kind(style) == BS_RADIOBUTTON || Kind(style) == BS_AUTORADIOBUTTON;
}

// The name of the hidden radio button that holds the "unset" state of a
// radio button the program sets itself.
const wxString kUnsetName = wxS("qlm-radio-unset");

} // namespace

wxWindow* CWxButtonPeer::Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style)
{
    const wxString label(text);
    if (IsCheckBox(style)) {
        long flags = 0;
        // The second flag lets the user's clicks reach the third state as well; for BS_3STATE the
        // click handler then puts the old state back.
        if (Kind(style) == BS_3STATE || Kind(style) == BS_AUTO3STATE)
            flags |= wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER;
        // The box goes to the right of its label, which is what text on the left asks for.
        if (style & BS_LEFTTEXT)
            flags |= wxALIGN_RIGHT;
        return new wxCheckBox(parent, wxId, label, wxDefaultPosition, wxDefaultSize, flags);
    }
    if (IsRadio(style)) {
        if (Kind(style) == BS_RADIOBUTTON) {
            // GTK keeps one button of each group set, so a button alone in
            // its group always shows set. The program decides the state of
            // this kind of button: it gets a group of its own with a hidden
            // first member, set while the button shows unset.
            auto* unset = new wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                            wxRB_GROUP, wxDefaultValidator, kUnsetName);
            unset->Hide();
            return new wxRadioButton(parent, wxId, label);
        }
        // Without wxRB_GROUP the button joins the group of the radio buttons made before it, so
        // the order of creation decides which buttons exclude each other.
        return new wxRadioButton(parent, wxId, label, wxDefaultPosition, wxDefaultSize,
                                 (style & WS_GROUP) ? wxRB_GROUP : 0);
    }
    if (Kind(style) == BS_GROUPBOX)
        return new wxStaticBox(parent, wxId, label);
    auto* button = new wxButton(parent, wxId, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    if (Kind(style) == BS_DEFPUSHBUTTON)
        button->SetDefault();
    return button;
}

CWxButtonPeer::~CWxButtonPeer()
{
    // The partner is a sibling of the button's widget, not its child, so it needs its own removal.
    // The weak reference is null if the parent has already destroyed it.
    wxRadioButton* unset = m_pUnset.get();
    if (!unset)
        return;
    // While input is being dispatched, a handler of the widget may still be on the stack, so the
    // deletion waits.
    if (Host().IsDispatchingInput())
        wxTheApp->ScheduleForDestruction(unset);
    else
        unset->Destroy();
}

CWxButtonPeer::CWxButtonPeer(CWxHost& host, CWnd& wnd, wxWindow* window)
    : CWxWindowPeer(host, wnd, window), m_pCheck(dynamic_cast<wxCheckBox*>(window)),
      m_pRadio(dynamic_cast<wxRadioButton*>(window))
{
    // Make is static and cannot hand the partner over. It creates it directly before the visible
    // button, so it is the previous sibling, and the name tells it from an ordinary radio button.
    if (m_pRadio)
        if (auto* unset = dynamic_cast<wxRadioButton*>(window->GetPrevSibling()); unset && unset->GetName() == kUnsetName)
            m_pUnset = unset;
    ForwardFocus(window);
    if (m_pCheck) {
        On(window, wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The style is read at each click, so a later change of kind takes effect without
            // binding again.
            const DWORD kind = Kind(Wnd().GetStyle());
            if (kind == BS_CHECKBOX || kind == BS_3STATE)
                SetCheck(m_nManualState); // the program decides
            AfxNotifyParent(Wnd(), BN_CLICKED);
        });
    } else if (m_pRadio) {
        On(window, wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // wx has already set the button when this event arrives. A manual one goes back to its
            // stored state, an automatic one records that it is now set.
            if (Kind(Wnd().GetStyle()) == BS_RADIOBUTTON)
                ShowRadio(m_nManualState == BST_CHECKED);
            else
                m_nManualState = BST_CHECKED;
            AfxNotifyParent(Wnd(), BN_CLICKED);
        });
    } else if (dynamic_cast<wxButton*>(window)) {
        On(window, wxEVT_BUTTON, [this](wxCommandEvent&) { AfxNotifyParent(Wnd(), BN_CLICKED); });
    }
}

int CWxButtonPeer::GetCheck() const
{
    if (m_pCheck) {
        switch (m_pCheck->Get3StateValue()) {
        case wxCHK_CHECKED:
            return BST_CHECKED;
        case wxCHK_UNDETERMINED:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    // Both must agree: GTK may show a button set that the program never set, and an automatic
    // button keeps BST_CHECKED stored after another of its group has taken over.
    if (m_pRadio)
        return m_pRadio->GetValue() && m_nManualState == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CWxButtonPeer::SetCheck(int check)
{
    m_nManualState = check;
    if (m_pCheck) {
        const wxCheckBoxState state = check == BST_CHECKED         ? wxCHK_CHECKED
                                      : check == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                                                   : wxCHK_UNCHECKED;
        // A two-state box cannot show the third state, so its display stays as it was.
        if (state != wxCHK_UNDETERMINED || m_pCheck->Is3State())
            m_pCheck->Set3StateValue(state);
    } else if (m_pRadio) {
        // GTK keeps one radio button of a group set; the state of one that
        // cannot be shown unset is kept here.
        ShowRadio(check == BST_CHECKED);
    }
}

// Unsetting works by setting the hidden partner, which makes the group release the visible button;
// without a partner the button is asked directly.
void CWxButtonPeer::ShowRadio(bool set)
{
    if (set)
        m_pRadio->SetValue(true);
    else if (wxRadioButton* unset = m_pUnset.get())
        unset->SetValue(true);
    else
        m_pRadio->SetValue(false);
}

void CWxButtonPeer::StyleChanged(DWORD oldStyle, DWORD newStyle)
{
    // Only the change to the default kind acts, so other style changes do not claim the default
    // again.
    if (Kind(newStyle) == BS_DEFPUSHBUTTON && Kind(oldStyle) != BS_DEFPUSHBUTTON)
        if (auto* button = dynamic_cast<wxButton*>(GetWxWindow()))
            button->SetDefault();
}

void CWxButtonPeer::SetBitmap(UINT bitmapId)
{
    auto* button = dynamic_cast<wxButton*>(GetWxWindow());
    if (!button)
        return;
    // If the resource gives no usable image, the empty bitmap takes away the picture shown before.
    const wxImage image = qlm::LoadResourceImage(ResourceType::Bitmap, bitmapId);
    button->SetBitmap(image.IsOk() ? wxBitmap(image) : wxBitmap());
}
