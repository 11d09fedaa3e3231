/*
 * Attaches the current host's screen backend on construction, if there is one, and releases the
 * context on destruction.
 */
#include "platform/framework/CScreenDC.h"

#include "platform/framework/CDrawingBackend.h"
#include "platform/framework/CHost.h"

CScreenDC::CScreenDC()
{
    if (CHost* host = CHost::Current())
        if (std::unique_ptr<CDrawingBackend> backend = host->CreateScreenBackend())
            AttachBackend(std::move(backend));
}

CScreenDC::~CScreenDC()
{
    DeleteDC();
}
