/*
 * Answers queries for system colours and window metrics. The global functions forward to the
 * current host and use the fixed tables in qlm only when there is none.
 */
#include "platform/framework/SystemSettings.h"

#include "platform/framework/CHost.h"

COLORREF GetSysColor(int index)
{
    CHost* host = CHost::Current();
    return host ? host->GetSysColor(index) : qlm::DefaultSysColor(index);
}

int GetSystemMetrics(int index)
{
    // With a host present its answer is returned as it is, even 0; the default table is not
    // consulted afterwards.
    CHost* host = CHost::Current();
    return host ? host->GetSystemMetric(index) : qlm::DefaultSystemMetric(index);
}

namespace qlm {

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
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    // Black is also a real entry, such as COLOR_BTNTEXT, so a caller cannot recognise an unknown
    // index by the result.
    default: return RGB(0, 0, 0);
    }
}

int DefaultSystemMetric(int index)
{
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXFRAME:
    case SM_CYFRAME: return 0;
    default: return 0;
    }
}

} // namespace qlm
