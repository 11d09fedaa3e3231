#pragma once
// An application object of the framework with the design services: the part
// of them that the framework's application answers (the documents open, the
// wait cursor, the beep, the question to save over the main window). The program's
// application and the tests' derive from it.

#include "document/CDesignApp.h"
#include "platform/framework/CWinApp.h"

#include <string>

class CDesignWinApp : public CWinApp, public CDesignApp {
public:
    explicit CDesignWinApp(std::wstring appName);

    // The framework application's wait cursor, while a window host runs
    // (a calculation in a tool or a test has no cursor to show).
    void SetWaitCursor(bool on) override;
    // The window host's beep (none without a host).
    void Beep() override;
    // The documents of the first template of the document manager.
    int GetOpenDocumentCount() override;
    // Over the main window, with the application's name as the title.
    int AskToSaveChanges(const std::wstring& prompt) override;
};
