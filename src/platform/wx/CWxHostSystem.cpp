// The wx host's system colours and metrics, cursors and screen context.
#include "platform/wx/CWxHost.h"

#include "platform/framework/Cursors.h"
#include "platform/framework/SystemSettings.h"
#include "platform/wx/CWxDrawingBackend.h"
#include "platform/wx/CWxWindowPeer.h"

#include <wx/cursor.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace {

// The program's two resize cursors are the system's.
constexpr UINT kColumnSizeCursor = 30980;
// The program's two identifiers lie outside the system's set, so they are matched here by number
// and share a case with the system cursor of the same shape.
constexpr UINT kRowSizeCursor = 30981;

// Any identifier without a case becomes the arrow, so a caller always gets a usable cursor. For
// example, 30980 and IDC_SIZEWE both give the west-east arrows.
wxStockCursor StockCursor(UINT cursorId)
{
    switch (cursorId) {
    case IDC_IBEAM: return wxCURSOR_IBEAM;
    case IDC_WAIT: return wxCURSOR_WAIT;
    case IDC_CROSS: return wxCURSOR_CROSS;
    case IDC_SIZENWSE: return wxCURSOR_SIZENWSE;
    case IDC_SIZENESW: return wxCURSOR_SIZENESW;
    case IDC_SIZEWE:
    case kColumnSizeCursor: return wxCURSOR_SIZEWE;
    case IDC_SIZENS:
    case kRowSizeCursor: return wxCURSOR_SIZENS;
    case IDC_SIZEALL: return wxCURSOR_SIZING;
    case IDC_HAND: return wxCURSOR_HAND;
    default: return wxCURSOR_ARROW;
    }
}

} // namespace

// Asks the toolkit anew at each call and keeps nothing here, so a changed theme shows at the next
// call. An index without a case is answered by the base class.
COLORREF CWxHost::GetSysColor(int index) const
{
    wxSystemColour colour;
    switch (index) {
    case COLOR_WINDOW: colour = wxSYS_COLOUR_WINDOW; break;
    case COLOR_WINDOWTEXT: colour = wxSYS_COLOUR_WINDOWTEXT; break;
    case COLOR_HIGHLIGHT: colour = wxSYS_COLOUR_HIGHLIGHT; break;
    case COLOR_HIGHLIGHTTEXT: colour = wxSYS_COLOUR_HIGHLIGHTTEXT; break;
    case COLOR_BTNFACE: colour = wxSYS_COLOUR_BTNFACE; break;
    case COLOR_BTNSHADOW: colour = wxSYS_COLOUR_BTNSHADOW; break;
    case COLOR_GRAYTEXT: colour = wxSYS_COLOUR_GRAYTEXT; break;
    case COLOR_BTNTEXT: colour = wxSYS_COLOUR_BTNTEXT; break;
    case COLOR_BTNHIGHLIGHT: colour = wxSYS_COLOUR_BTNHIGHLIGHT; break;
    case COLOR_3DDKSHADOW: colour = wxSYS_COLOUR_3DDKSHADOW; break;
    default: return CHost::GetSysColor(index);
    }
    const wxColour c = wxSystemSettings::GetColour(colour);
    // The toolkit may have no valid colour for an entry, and its channels would then mean nothing,
    // so the base class answers instead. RGB packs red into the lowest byte: 255, 128, 0 becomes
    // 0x000080FF.
    return c.IsOk() ? RGB(c.Red(), c.Green(), c.Blue()) : CHost::GetSysColor(index);
}

int CWxHost::GetSystemMetric(int index) const
{
    int value = -1;
    switch (index) {
    case SM_CXVSCROLL: value = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X); break;
    case SM_CYHSCROLL: value = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y); break;
    default: return CHost::GetSystemMetric(index);
    }
    // wx answers -1 for a metric it does not know. Zero is refused too, since a scroll bar needs
    // some thickness: 15 is returned as it is, while 0 and -1 go to the base class.
    return value > 0 ? value : CHost::GetSystemMetric(index);
}

std::unique_ptr<CDrawingBackend> CWxHost::CreateScreenBackend()
{
    return CWxDrawingBackend::CreateMemory();
}

std::shared_ptr<CWxFontCache> CWxHost::ScreenFonts()
{
    // The cache is made at the first request and then shared. Callers hold it jointly with the
    // host, so it lasts as long as the last holder.
    if (!m_pScreenFonts)
        m_pScreenFonts = std::make_shared<CWxFontCache>();
    return m_pScreenFonts;
}

void CWxHost::ShowCursor(UINT cursorId, CWnd* wnd)
{
    wxWindow* window = CWxWindowPeer::WindowOf(wnd);
    if (!window)
        return;
    // The cursor belongs to this one window, not to the whole screen, and stays until another is
    // set on it.
    window->SetCursor(wxCursor(StockCursor(cursorId)));
}
