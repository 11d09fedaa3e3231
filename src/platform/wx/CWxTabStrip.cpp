#include "platform/wx/CWxTabStrip.h"

#include <glib-object.h>

namespace {

// The current tab dressed as an unchosen one: no bar under it, nor a
// frame or shade of its own.
constexpr const char* kUnmarkedStyle =
    "tab:checked { box-shadow: none; background-image: none; border-color: transparent; }";

} // namespace

CWxTabStrip::CWxTabStrip(wxWindow* parent, int wxId, long style)
    : wxNotebook(parent, wxId, wxDefaultPosition, wxDefaultSize, style)
{
    // The provider type is GTK's own; it is known once the toolkit has its theme.
    const GType type = g_type_from_name("GtkCssProvider");
    if (type != 0 && G_TYPE_IS_OBJECT(type))
        m_pStyle = static_cast<GtkCssProvider*>(g_object_new(type, nullptr));
}

CWxTabStrip::~CWxTabStrip()
{
    if (m_pStyle)
        g_object_unref(m_pStyle);
}

void CWxTabStrip::MarkCurrent(bool mark)
{
    if (mark == m_bMarked)
        return;
    m_bMarked = mark;
    if (m_pStyle)
        GTKApplyCssStyle(m_pStyle, mark ? "" : kUnmarkedStyle);
    Refresh();
}
