/*
 * Walks the shown child windows of a top-level window, depth first, and stops at the first open
 * drop-down list, asking wx about owner-drawn combo boxes and GTK about native ones.
 */
#include "platform/wx/CWxOwnPopups.h"

#include <glib-object.h>

#include <wx/choice.h>
#include <wx/odcombo.h>
#include <wx/window.h>

namespace {

// A GTK combo box (a wxChoice or a wxComboBox) says whether its list shows.
bool ToolkitListShown(wxChoice& list)
{
    gboolean shown = FALSE;
    if (auto* widget = static_cast<gpointer>(list.GetHandle()); widget && G_IS_OBJECT(widget))
        g_object_get(widget, "popup-shown", &shown, nullptr);
    return shown != FALSE;
}

bool AnyListOpen(const wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        // A hidden child is skipped with all it contains, and a child dialog is left out because
        // it is a top-level window itself.
        if (child->IsTopLevel() || !child->IsShown())
            continue;
        if (auto* owner = dynamic_cast<wxOwnerDrawnComboBox*>(child); owner && owner->IsPopupShown())
            return true;
        if (auto* list = dynamic_cast<wxChoice*>(child); list && ToolkitListShown(*list))
            return true;
        if (AnyListOpen(*child))
            return true;
    }
    return false;
}

} // namespace

bool CWxOwnPopups::IsListOpen(const wxWindow& top)
{
    return AnyListOpen(top);
}
