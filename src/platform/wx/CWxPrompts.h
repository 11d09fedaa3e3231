#pragma once
// Message boxes and standard dialogs on wx: wxMessageDialog, wxFileDialog,
// wxColourDialog, wxFontDialog and wxDirDialog.

#include "platform/core/CDialogServices.h"

class CWxPrompts : public CDialogServices {
public:
    int MessageBox(const CMessageBoxRequest& request) override;
    std::optional<CFileDialogAnswer> GetFileName(const CFileDialogRequest& request) override;
    std::optional<COLORREF> ChooseColor(const CColorDialogRequest& request) override;
    std::optional<CFontDialogAnswer> ChooseFont(const CFontDialogRequest& request) override;
    std::optional<std::wstring> BrowseForFolder(const CFolderDialogRequest& request) override;
};
