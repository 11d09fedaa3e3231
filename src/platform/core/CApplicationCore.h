#pragma once
// The application object as windowless code sees it: a command target that
// loads the program's string-table entries, shows the framework's message
// boxes, keeps the recent-file list and asks for file names. The window
// framework's application (CWinApp) is the one class made from it. One
// application is current from its construction to its destruction; one made
// while another lives is current until it goes, then the earlier one is
// again.

#include "platform/core/CCmdTarget.h"
#include "platform/core/WinTypes.h"

#include <string>

class CDocTemplate;

class CApplicationCore : public CCmdTarget {
public:
    // The current application; null when there is none.
    static CApplicationCore* Current();

    // The text of string-table entry id; empty when there is none.
    virtual std::wstring LoadResourceString(UINT id) const = 0;
    // Shows a framework message box (AfxMessageBox); returns the button
    // pressed.
    virtual int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId) = 0;
    // Puts path at the top of the recent-file list.
    virtual void AddToRecentFileList(const std::wstring& path) = 0;
    // The file dialog for fileName (a proposal in, the chosen path out),
    // titled with string titleId; docTemplate, when given, sets the filter.
    // False when the user cancelled.
    virtual bool DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                                  CDocTemplate* docTemplate) = 0;

protected:
    CApplicationCore();
    ~CApplicationCore() override;

private:
    CApplicationCore* m_pPrevious = nullptr;
};
