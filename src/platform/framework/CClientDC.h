#pragma once
// A drawing context on a window's client area outside painting (rubber
// bands, measuring text); what it draws shows when it goes.

#include "platform/framework/CDC.h"

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
};
