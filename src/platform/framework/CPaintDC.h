#pragma once
// The drawing context of a window's WM_PAINT handler: it draws on the
// window's surface, and the host shows the result when the context goes.

#include "platform/framework/CDC.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    // The part to paint: the whole client area.
    CRect m_rcPaint;
};
