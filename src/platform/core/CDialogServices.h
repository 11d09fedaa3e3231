#pragma once
// The host's message boxes and standard dialogs (file open/save, colour,
// font, folder). The framework's wrappers (AfxMessageBox, CWnd::MessageBox,
// CFileDialog, CColorDialog, CFontDialog, CFolderDialog) reach them through the current
// host; the wx host shows real dialogs, the headless host answers from a
// script and records what was asked.

#include "platform/core/LogFont.h"
#include "platform/core/Types.h"
#include "platform/core/WinTypes.h"

#include <optional>
#include <string>

class CWnd;

struct CMessageBoxRequest {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;   // MB_ buttons | icon | default button
    UINT helpId = 0; // help context (not shown)
    CWnd* owner = nullptr;
};

struct CFileDialogRequest {
    bool open = true;
    std::wstring title;      // empty: the host's own title
    std::wstring defaultExt; // without the dot; added to a typed name without extension
    std::wstring fileName;   // proposed name or path
    std::wstring filter;     // "Text (*.txt)|*.txt|All files|*.*||"
    int filterIndex = 1;     // 1-based
    std::wstring initialDir;
    DWORD flags = 0; // OFN_
    CWnd* owner = nullptr;
};

struct CFileDialogAnswer {
    std::wstring path; // full path of the chosen file
    int filterIndex = 1;
};

struct CColorDialogRequest {
    COLORREF initial = 0;
    DWORD flags = 0; // CC_
    CWnd* owner = nullptr;
};

struct CFontDialogRequest {
    LOGFONT font;      // lfHeight: the character height in pixels (negative)
    COLORREF color = 0; // with CF_EFFECTS
    DWORD flags = 0;   // CF_
    CWnd* owner = nullptr;
};

struct CFontDialogAnswer {
    LOGFONT font;
    COLORREF color = 0;
    int pointSize = 0; // tenths of a point
};

struct CFolderDialogRequest {
    std::wstring title;
    std::wstring initialPath; // selected when the dialog opens (may be empty)
    CWnd* owner = nullptr;
};

class CDialogServices {
public:
    virtual ~CDialogServices() = default;

    // Returns the pressed button: IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int MessageBox(const CMessageBoxRequest& request) = 0;
    // An empty result means the user cancelled.
    virtual std::optional<CFileDialogAnswer> GetFileName(const CFileDialogRequest& request) = 0;
    virtual std::optional<COLORREF> ChooseColor(const CColorDialogRequest& request) = 0;
    virtual std::optional<CFontDialogAnswer> ChooseFont(const CFontDialogRequest& request) = 0;
    virtual std::optional<std::wstring> BrowseForFolder(const CFolderDialogRequest& request) = 0;
};
