/*
 * Turns a template's dialog units into pixels for one dialog. The constructor takes the two base
 * units from the dialog's font and derives a vertical stretch from the template's items, measuring
 * natural heights through the shared cache; Map then applies both to rectangles.
 */
#include "platform/wx/CWxDialogUnits.h"

#include "platform/framework/ControlKind.h"
#include "platform/framework/WindowStyles.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace {

enum ItemKind { kNone, kEdit, kPushButton, kCheck, kSpin };

ItemKind KindOf(const CDialogItemSpec& item)
{
    switch (ControlKindOf(item.className)) {
    case ControlKind::Edit:
        // A multi-line edit has whatever height its template gives, so it takes no part in the
        // stretch.
        return (item.style & ES_MULTILINE) ? kNone : kEdit;
    case ControlKind::Button: {
        const DWORD kind = item.style & BS_TYPEMASK;
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)
            return kPushButton;
        if (kind == BS_GROUPBOX || kind == BS_OWNERDRAW)
            return kNone;
        return kCheck;
    }
    case ControlKind::Spin:
        return kSpin;
    default:
        return kNone;
    }
}

// Rounds halves away from zero: 42 / 4 gives 11 and -42 / 4 gives -11.
int RoundDiv(long long value, long long divisor)
{
    return static_cast<int>(value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor));
}

} // namespace

int CWxDialogUnits::CHeights::Of(wxWindow* parent, int kind)
{
    if (auto it = m_heights.find(kind); it != m_heights.end())
        return it->second;
    // A hidden throwaway control is asked for its best size; the result is kept by kind alone, so
    // the first parent's font decides it for later dialogs.
    wxWindow* probe = nullptr;
    switch (kind) {
    case kEdit:
        probe = new wxTextCtrl(parent, wxID_ANY, wxT("Xg"));
        break;
    case kPushButton:
        probe = new wxButton(parent, wxID_ANY, wxT("Xg"));
        break;
    case kCheck:
        probe = new wxCheckBox(parent, wxID_ANY, wxT("Xg"));
        break;
    case kSpin:
        probe = new wxSpinButton(parent, wxID_ANY);
        break;
    default:
        return 0;
    }
    probe->Hide();
    const int height = probe->GetBestSize().y;
    probe->Destroy();
    m_heights[kind] = height;
    return height;
}

CWxDialogUnits::CWxDialogUnits(wxWindow* dialog, const CDialogSpec& spec, CHeights& heights)
{
    const wxSize base = dialog->ConvertDialogToPixels(wxSize(4, 8));
    m_baseX = std::max(base.x, 1);
    m_baseY = std::max(base.y, 1);
    double scale = 1.0;
    for (const CDialogItemSpec& item : spec.items) {
        const ItemKind kind = KindOf(item);
        const int units = item.rect.Height();
        if (kind == kNone || units <= 0)
            continue;
        // The neediest item decides: 12 units at a base of 16 give 24 pixels, so a natural height
        // of 36 makes the scale 1.5.
        const double given = static_cast<double>(units) * m_baseY / 8.0;
        scale = std::max(scale, heights.Of(dialog, kind) / given);
    }
    // The cap keeps one very flat item from stretching the whole dialog without limit.
    m_scale = std::min(scale, 3.0);
}

CRect CWxDialogUnits::Map(const CRect& r) const
{
    const auto y = [this](int units) {
        return static_cast<int>(std::lround(static_cast<double>(units) * m_baseY * m_scale / 8.0));
    };
    return CRect(RoundDiv(static_cast<long long>(r.left) * m_baseX, 4), y(r.top),
                 RoundDiv(static_cast<long long>(r.right) * m_baseX, 4), y(r.bottom));
}
