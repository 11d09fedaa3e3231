/*
 * Asks the GTK widget behind a wx window for its widths, with 0 when there is no widget to ask.
 */
#include "platform/wx/WxToolkitWidths.h"

#include <gtk/gtk.h>

#include <wx/menu.h>
#include <wx/window.h>

namespace qlm {

namespace {

GtkWidget* WidgetOf(wxWindow& window)
{
    auto* widget = static_cast<gpointer>(window.GetHandle());
    return widget && GTK_IS_WIDGET(widget) ? GTK_WIDGET(widget) : nullptr;
}

} // namespace

int MenuTitlesWidth(wxMenuBar& bar)
{
    GtkWidget* widget = WidgetOf(bar);
    if (!widget)
        return 0;
    gint minimum = 0;
    gtk_widget_get_preferred_width(widget, &minimum, nullptr);
    return minimum;
}

int LaidOutWidth(wxWindow& window)
{
    GtkWidget* widget = WidgetOf(window);
    // Until the widget is realized its allocation does not tell of a real layout, so 0 is given
    // instead.
    return widget && gtk_widget_get_realized(widget) ? gtk_widget_get_allocated_width(widget) : 0;
}

} // namespace qlm
