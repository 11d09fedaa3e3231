#include "platform/wx/WxModalStacking.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <wx/dialog.h>
#include <wx/weakref.h>

namespace qlm {

namespace {

// What the owner's map handler needs: the dialog, if it still lives, and
// the handler's own id, to be called once.
struct OwnerMapWatch {
    wxWeakRef<wxDialog> dialog;
    GtkWidget* owner = nullptr;
    gulong handler = 0;
};

void DeleteWatch(gpointer data, GClosure*)
{
    delete static_cast<OwnerMapWatch*>(data);
}

gboolean OnOwnerMapped(GtkWidget* owner, GdkEvent*, gpointer data)
{
    auto* watch = static_cast<OwnerMapWatch*>(data);
    wxDialog* dialog = watch->dialog.get();
    GdkWindow* ownerWindow = gtk_widget_get_window(owner);
    GtkWidget* widget = dialog && dialog->IsShown() ? static_cast<GtkWidget*>(dialog->GetHandle()) : nullptr;
    GdkWindow* dialogWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (dialogWindow && ownerWindow && gtk_widget_get_mapped(widget)) {
        // The owner is managed now: the dialog's link to it means something
        // to the window manager, which keeps it above the owner from here.
        gdk_window_set_transient_for(dialogWindow, ownerWindow);
#ifdef GDK_WINDOWING_X11
        // Asked with the X server's time of now, later than the owner's
        // mapping, so that the manager's focus-stealing guard lets it pass.
        if (GDK_IS_X11_WINDOW(dialogWindow))
            gdk_window_focus(dialogWindow, gdk_x11_get_server_time(dialogWindow));
        else
#endif
            gdk_window_focus(dialogWindow, GDK_CURRENT_TIME);
    }
    // Once only; the watch goes with the handler.
    g_signal_handler_disconnect(owner, watch->handler);
    return FALSE;
}

} // namespace

void KeepAboveOwnerShownLater(wxDialog& dialog)
{
    wxWindow* parent = dialog.GetParent();
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    auto* widget = owner ? static_cast<GtkWidget*>(owner->GetHandle()) : nullptr;
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_widget_get_mapped(widget))
        return;
    auto* watch = new OwnerMapWatch{&dialog, widget, 0};
    watch->handler = g_signal_connect_data(widget, "map-event", G_CALLBACK(OnOwnerMapped), watch, DeleteWatch,
                                           GConnectFlags(0));
}

} // namespace qlm
