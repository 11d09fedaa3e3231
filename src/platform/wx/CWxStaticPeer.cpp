/*
 * Chooses a wx widget for a static control from its style and keeps its text and picture up to
 * date. Make picks a bitmap, line, panel or label; the later calls find out with dynamic_cast
 * which one they have and skip what it cannot show. Clicks reach the parent if the style has
 * SS_NOTIFY, and an owner-drawn static forwards its input so that the program can paint it.
 */
#include "platform/wx/CWxStaticPeer.h"

#include "platform/framework/CStatic.h"
#include "platform/framework/ControlNotify.h"
#include "platform/wx/WxResourceImage.h"

#include <wx/artprov.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <utility>

namespace {

// The type is a number in the masked bits, not a set of flags, so it is compared as a whole.
bool IsPicture(DWORD style)
{
    const DWORD kind = style & SS_TYPEMASK;
    return kind == SS_ICON || kind == SS_BITMAP;
}

bool IsFrame(DWORD style)
{
    const DWORD kind = style & SS_TYPEMASK;
    return (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) || kind == SS_ETCHEDFRAME || kind == SS_OWNERDRAW;
}

// The system icons come from wx's art provider at message box size; another id is loaded from the
// program's resources. An icon that cannot be loaded gives an empty bitmap.
wxBitmap IconBitmap(UINT iconId)
{
    const char* art = nullptr;
    switch (iconId) {
    case IDI_HAND:
        art = wxART_ERROR;
        break;
    case IDI_QUESTION:
        art = wxART_QUESTION;
        break;
    case IDI_EXCLAMATION:
        art = wxART_WARNING;
        break;
    case IDI_ASTERISK:
    case IDI_APPLICATION:
        art = wxART_INFORMATION;
        break;
    default:
        break;
    }
    if (art)
        return wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
    const wxImage picture = qlm::LoadResourceImage(ResourceType::Icon, iconId);
    return picture.IsOk() ? wxBitmap(picture) : wxBitmap();
}

} // namespace

// The order of the tests matters: pictures, lines and frames are picked out first, and whatever
// type remains becomes a text label.
wxWindow* CWxStaticPeer::Make(wxWindow* parent, int wxId, const std::wstring& text, DWORD style, DWORD exStyle)
{
    const long border = (style & SS_SUNKEN) || (exStyle & WS_EX_STATICEDGE) ? static_cast<long>(wxBORDER_SUNKEN) : 0L;
    if (IsPicture(style))
        return new wxStaticBitmap(parent, wxId, wxNullBitmap, wxDefaultPosition, wxDefaultSize, border);
    const DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT)
        return new wxStaticLine(parent, wxId, wxDefaultPosition, wxDefaultSize,
                                kind == SS_ETCHEDHORZ ? wxLI_HORIZONTAL : wxLI_VERTICAL);
    // A frame without a sunken border gets a simple one so that it is visible; an owner-drawn
    // panel gets none, since the program draws it.
    if (IsFrame(style))
        return new wxPanel(parent, wxId, wxDefaultPosition, wxDefaultSize,
                           kind == SS_OWNERDRAW ? border : (border ? border : static_cast<long>(wxBORDER_SIMPLE)));
    // Without automatic resizing the label keeps the rectangle it was given when its text changes,
    // which alignment and the ellipsis depend on.
    long flags = wxST_NO_AUTORESIZE | border;
    if (kind == SS_CENTER)
        flags |= wxALIGN_CENTRE_HORIZONTAL;
    else if (kind == SS_RIGHT)
        flags |= wxALIGN_RIGHT;
    if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE)
        flags |= wxST_ELLIPSIZE_END;
    auto* label = new wxStaticText(parent, wxId, wxEmptyString, wxDefaultPosition, wxDefaultSize, flags);
    // SetLabelText shows an ampersand as it is, while SetLabel takes it as the mark of a mnemonic.
    // SetText must make the same choice.
    if (style & SS_NOPREFIX)
        label->SetLabelText(wxString(text));
    else
        label->SetLabel(wxString(text));
    return label;
}

CWxStaticPeer::CWxStaticPeer(CWxHost& host, CWnd& wnd, wxWindow* window, DWORD style, std::wstring text)
    : CWxWindowPeer(host, wnd, window), m_strText(std::move(text))
{
    // An owner-drawn static is painted by the program (WM_PAINT).
    if ((style & SS_TYPEMASK) == SS_OWNERDRAW)
        ForwardInput(window);
    if (style & SS_NOTIFY) {
        On(window, wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            // Skipping lets the widget's own mouse handling go on beside the notification.
            event.Skip();
            AfxNotifyParent(Wnd(), STN_CLICKED);
        });
        On(window, wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
            event.Skip();
            AfxNotifyParent(Wnd(), STN_DBLCLK);
        });
    }
}

void CWxStaticPeer::SetText(const std::wstring& text)
{
    // Compared before the member is overwritten, so that setting the same text again causes no
    // repaint.
    const bool changed = text != m_strText;
    // Stored for every kind of widget, because those without a label have no other place for it
    // and GetText answers from here.
    m_strText = text;
    auto* label = dynamic_cast<wxStaticText*>(GetWxWindow());
    if (!label) {
        // A static that the program paints shows its new text at its next
        // painting.
        if (changed && (Wnd().GetStyle() & SS_TYPEMASK) == SS_OWNERDRAW)
            Invalidate(nullptr, true);
        return;
    }
    if (Wnd().GetStyle() & SS_NOPREFIX)
        label->SetLabelText(wxString(text));
    else
        label->SetLabel(wxString(text));
}

std::wstring CWxStaticPeer::GetText() const
{
    if (auto* label = dynamic_cast<wxStaticText*>(GetWxWindow()))
        return label->GetLabel().ToStdWstring();
    return m_strText;
}

// Has no effect on a static that was not created as a picture.
void CWxStaticPeer::SetIcon(UINT iconId)
{
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(GetWxWindow()))
        picture->SetBitmap(IconBitmap(iconId));
}

void CWxStaticPeer::SetBitmap(UINT bitmapId)
{
    auto* picture = dynamic_cast<wxStaticBitmap*>(GetWxWindow());
    if (!picture)
        return;
    const wxImage image = qlm::LoadResourceImage(ResourceType::Bitmap, bitmapId);
    // A bitmap that cannot be loaded clears the picture instead of leaving the old one.
    picture->SetBitmap(image.IsOk() ? wxBitmap(image) : wxBitmap());
}
