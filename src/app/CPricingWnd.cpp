/*
 * Creates the pricing child window, moves its ownership into the window itself, and tells the
 * frame when it is destroyed.
 */
#include "app/CPricingWnd.h"

#include "app/CMainFrame.h"

bool CPricingWnd::CreateIn(CMainFrame& frame, std::unique_ptr<CPricingWnd>& self)
{
    if (self.get() != this || !Create(L"", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, rectDefault, &frame))
        return false;
    m_pFrame = &frame;
    OwnSelf(std::move(self));
    return true;
}

void CPricingWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (CMainFrame* frame = m_pFrame) {
        // Cleared before the call, so a repeated destroy cannot notify the frame twice.
        m_pFrame = nullptr;
        frame->PricingWndDestroyed(this);
    }
}
