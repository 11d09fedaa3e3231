/*
 * Answers system colour queries from the current host, or from a fixed table of classic colours
 * when there is no host.
 */
#include "platform/framework/SysColor.h"

#include "platform/framework/CHost.h"

COLORREF DefaultSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
    }
}

COLORREF GetSysColor(int index)
{
    // The host is looked up on every call, so a change of host shows at the next query.
    CHost* host = CHost::Current();
    return host ? host->GetSysColor(index) : DefaultSysColor(index);
}
