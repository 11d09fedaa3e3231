#include "platform/wx/WxFrameExtents.h"

#include <glib-object.h>

#include <wx/toplevel.h>

#include <memory>

namespace qlm {

namespace {

// wx hears of the decorations through the window's "property-notify-event"
// handler, which it connects with the window itself as its data.
void BlockExtentsHandler(wxTopLevelWindow& window, bool block)
{
    auto* widget = static_cast<gpointer>(window.GetHandle());
    if (!widget || !G_IS_OBJECT(widget))
        return;
    const guint signal = g_signal_lookup("property-notify-event", G_OBJECT_TYPE(widget));
    if (signal == 0)
        return;
    const auto match = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
    if (block)
        g_signal_handlers_block_matched(widget, match, signal, 0, nullptr, nullptr, &window);
    else
        g_signal_handlers_unblock_matched(widget, match, signal, 0, nullptr, nullptr, &window);
}

} // namespace

void HearFrameExtentsWhileShown(wxTopLevelWindow& window)
{
    auto blocked = std::make_shared<bool>(false);
    window.Bind(wxEVT_SHOW, [&window, blocked](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown() == !*blocked)
            return;
        *blocked = !event.IsShown();
        BlockExtentsHandler(window, *blocked);
    });
}

} // namespace qlm
