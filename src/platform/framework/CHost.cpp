#include "platform/framework/CHost.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/SysColor.h"

#include <stdexcept>

namespace {

CHost* g_pCurrentHost = nullptr;

} // namespace

CHost::CHost() : m_pPrevious(g_pCurrentHost)
{
    g_pCurrentHost = this;
}

CHost::~CHost()
{
    if (g_pCurrentHost == this)
        g_pCurrentHost = m_pPrevious;
}

bool CHost::LoadPicture(const std::wstring& path, CBitmap& bitmap)
{
    CBitmap loaded;
    if (!loaded.LoadFromFile(path))
        return false;
    return bitmap.Attach(loaded.GetSurface());
}

COLORREF CHost::GetSysColor(int index) const
{
    return DefaultSysColor(index);
}

CHost* CHost::Current()
{
    return g_pCurrentHost;
}

CHost& AfxGetHost()
{
    if (g_pCurrentHost == nullptr)
        throw std::logic_error("no window host");
    return *g_pCurrentHost;
}
