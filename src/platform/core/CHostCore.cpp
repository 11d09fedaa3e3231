/*
 * Tracks the current host in one shared pointer: each new host remembers the one it displaces, so
 * hosts destroyed in reverse order of construction hand the role back.
 */
#include "platform/core/CHostCore.h"

#include <stdexcept>

namespace {

CHostCore* g_pCurrentHost = nullptr;

} // namespace

CHostCore::CHostCore() : m_pPrevious(g_pCurrentHost)
{
    g_pCurrentHost = this;
}

CHostCore::~CHostCore()
{
    if (g_pCurrentHost == this)
        g_pCurrentHost = m_pPrevious;
}

CHostCore* CHostCore::Current()
{
    return g_pCurrentHost;
}

CSize CHostCore::SystemFontMetrics() { return kNoScreenFontMetrics; }

CDialogServices& AfxGetHostDialogs()
{
    if (g_pCurrentHost == nullptr)
        throw std::logic_error("no window host");
    return g_pCurrentHost->Dialogs();
}
