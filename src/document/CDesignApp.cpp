#include "document/CDesignApp.h"

#include "platform/framework/CWinApp.h"

CDesignApp* CDesignApp::Get() { return dynamic_cast<CDesignApp*>(AfxGetApp()); }
