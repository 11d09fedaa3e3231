#pragma once
// The language object's message boxes as the framework's application shows
// them: captioned with the current application's name, over its main
// window, through CWinApp::DoMessageBox. The start-up gives one to the
// language object (CLanguageUi::SetShellMessageBoxes).

#include "services/CShellMessageBoxes.h"

class CFrameworkMessageBoxes : public CShellMessageBoxes {
public:
    // Empty when no application is current.
    std::wstring AppName() const override;
    int MessageBox(const std::wstring& text, UINT type, UINT helpId) override;
};
