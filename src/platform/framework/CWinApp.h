#pragma once
// The application object: one per process (the program's theApp), current
// from its construction to its destruction.

#include "platform/framework/WinTypes.h"

#include <string>

class CWnd;

class CWinApp {
public:
    explicit CWinApp(std::wstring appName = {});
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The application's name: the caption of the framework's message boxes.
    const std::wstring& GetAppName() const { return m_strAppName; }
    void SetAppName(std::wstring name) { m_strAppName = std::move(name); }

    // Shows a framework message box (AfxMessageBox): caption the
    // application's name, owner the main window.
    virtual int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId);

    // The text of string-table entry id; empty when there is none.
    virtual std::wstring LoadResourceString(UINT id) const;

    CWnd* m_pMainWnd = nullptr;

private:
    std::wstring m_strAppName;
    CWinApp* m_pPrevious = nullptr;
};

// The current application object; null when there is none.
CWinApp* AfxGetApp();
