/*
 * Supplies the host's default behaviour and the free functions that reach the current host. The
 * free cursor and window-class functions ask CHost::Current and fall back to a neutral result when
 * it is null, while AfxGetHost throws instead. The cursor and the class table are kept in the host
 * object and go with it.
 */
#include "platform/framework/CHost.h"

#include "platform/base/TextUtil.h"
#include "platform/framework/CBitmap.h"
#include "platform/framework/CDrawingBackend.h"
#include "platform/framework/CScreenDC.h"
#include "platform/framework/CStockObjects.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/SystemSettings.h"

#include <stdexcept>

CHost::CHost() = default;

CHost::~CHost() = default;

bool CHost::LoadPicture(const std::wstring& path, CBitmap& bitmap)
{
    // Reading into a temporary keeps the caller's bitmap unchanged when the file cannot be read.
    CBitmap loaded;
    if (!loaded.LoadFromFile(path))
        return false;
    return bitmap.Attach(loaded.GetSurface());
}

// CHost is the one host class there is.
CHost* CHost::Current()
{
    return static_cast<CHost*>(CHostCore::Current());
}

CHost& AfxGetHost()
{
    CHost* host = CHost::Current();
    if (host == nullptr)
        throw std::logic_error("no window host");
    return *host;
}

COLORREF CHost::GetSysColor(int index) const
{
    return qlm::DefaultSysColor(index);
}

int CHost::GetSystemMetric(int index) const
{
    return qlm::DefaultSystemMetric(index);
}

CSize CHost::SystemFontMetrics()
{
    CScreenDC dc;
    TEXTMETRIC metrics;
    // Without a screen backend, or when measuring fails, the base class's metrics are the answer.
    if (dc.HasBackend()) {
        dc.SelectStockObject(SYSTEM_FONT);
        if (dc.GetTextMetrics(&metrics))
            return CSize(metrics.tmAveCharWidth, metrics.tmHeight);
    }
    return CHostCore::SystemFontMetrics();
}

std::unique_ptr<CDrawingBackend> CHost::CreateScreenBackend()
{
    return nullptr;
}

UINT CHost::SetCursor(UINT cursorId, CWnd* wnd)
{
    const UINT previous = m_nCursor;
    m_nCursor = cursorId;
    ShowCursor(cursorId, wnd);
    return previous;
}

ATOM CHost::RegisterWindowClass(const CWndClass& wndClass)
{
    const std::wstring key = qlm::ToUpper(wndClass.name);
    // Keys are upper case, so after "Edit" a registration of "EDIT" returns 0 and the first entry
    // stays.
    if (key.empty() || m_classes.count(key))
        return 0;
    m_classes.emplace(key, wndClass);
    // The counter starts at 0xC000, so the first class gets 0xC001; a rejected name uses up no
    // atom.
    return ++m_nLastAtom;
}

const CWndClass* CHost::FindWindowClass(const std::wstring& name) const
{
    auto it = m_classes.find(qlm::ToUpper(name));
    // The pointer survives later registrations, since std::map does not move its elements.
    return it == m_classes.end() ? nullptr : &it->second;
}

ATOM RegisterWindowClass(const CWndClass& wndClass)
{
    CHost* host = CHost::Current();
    return host ? host->RegisterWindowClass(wndClass) : 0;
}

const CWndClass* FindWindowClass(const std::wstring& name)
{
    CHost* host = CHost::Current();
    return host ? host->FindWindowClass(name) : nullptr;
}

UINT AfxSetCursor(UINT cursorId, CWnd* wnd)
{
    CHost* host = CHost::Current();
    return host ? host->SetCursor(cursorId, wnd) : IDC_ARROW;
}

UINT AfxGetCursor()
{
    CHost* host = CHost::Current();
    return host ? host->GetCursor() : IDC_ARROW;
}
