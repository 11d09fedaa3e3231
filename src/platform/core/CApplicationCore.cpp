/*
 * Tracks the current application through one global pointer, each object remembering its
 * predecessor.
 */
#include "platform/core/CApplicationCore.h"

#include "platform/core/CmdTargets.h"

namespace {

CApplicationCore* g_pCurrentApp = nullptr;

} // namespace

// The initializer reads the global before the body overwrites it.
CApplicationCore::CApplicationCore() : m_pPrevious(g_pCurrentApp)
{
    g_pCurrentApp = this;
}

CApplicationCore::~CApplicationCore()
{
    if (g_pCurrentApp == this)
        g_pCurrentApp = m_pPrevious;
}

CApplicationCore* CApplicationCore::Current()
{
    return g_pCurrentApp;
}

CCmdTarget* AfxGetAppTarget()
{
    return g_pCurrentApp;
}
