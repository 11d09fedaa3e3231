#pragma once
// The application's document manager: its file dialogs start in the
// projects folder and propose the document's name without its folder.

#include "platform/framework/CDocManager.h"

class CQuillmarDocManager : public CDocManager {
public:
    bool DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, bool openFileDialog,
                          CDocTemplate* docTemplate) override;
};
