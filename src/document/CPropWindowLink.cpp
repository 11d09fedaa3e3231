/*
 * Forwards notices and show or close requests to the attached window through one borrowed pointer;
 * with none attached Notify answers 0 and the others do nothing.
 */
#include "document/CPropWindowLink.h"

namespace {

CPropWindowLink* g_window = nullptr;

} // namespace

int CPropWindowLink::Notify(CObjWithProp* object, int message)
{
    return g_window ? g_window->OnNotify(object, message) : 0;
}

void CPropWindowLink::Attach(CPropWindowLink* window) { g_window = window; }

CPropWindowLink* CPropWindowLink::Attached() { return g_window; }

void CPropWindowLink::Show()
{
    if (g_window)
        g_window->OnShow();
}

void CPropWindowLink::CloseIfNotPinned()
{
    if (g_window)
        g_window->OnCloseIfNotPinned();
}
