#pragma once
// Message boxes and standard dialogs of the headless host: each answer comes
// from a script the test writes beforehand, and every request is recorded.
// A message box without a scripted answer is answered as if Enter had been
// pressed (its default button); a file, colour, font or folder dialog without one
// is cancelled. A scripted button that the box does not have is a fault of
// the test and throws std::logic_error.

#include "platform/core/CDialogServices.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CHeadlessPrompts : public CDialogServices {
public:
    // Scripts, consumed in order.
    void AnswerMessageBox(int result) { m_messageAnswers.push_back(result); }
    // Called for every message box while set; it returns the pressed button
    // (0: use the script or the default button).
    void SetMessageBoxHandler(std::function<int(const CMessageBoxRequest&)> handler)
    {
        m_messageHandler = std::move(handler);
    }
    void AnswerFileDialog(std::wstring path, int filterIndex = 1)
    {
        m_fileAnswers.push_back(CFileDialogAnswer{std::move(path), filterIndex});
    }
    void CancelFileDialog() { m_fileAnswers.push_back(std::nullopt); }
    void AnswerColor(COLORREF color) { m_colorAnswers.push_back(color); }
    void CancelColor() { m_colorAnswers.push_back(std::nullopt); }
    void AnswerFont(CFontDialogAnswer answer) { m_fontAnswers.push_back(answer); }
    void CancelFont() { m_fontAnswers.push_back(std::nullopt); }
    void AnswerFolder(std::wstring path) { m_folderAnswers.push_back(std::move(path)); }
    void CancelFolder() { m_folderAnswers.push_back(std::nullopt); }

    // What was asked, in order.
    const std::vector<CMessageBoxRequest>& MessageBoxes() const { return m_messageBoxes; }
    const std::vector<CFileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    const std::vector<CColorDialogRequest>& ColorDialogs() const { return m_colorDialogs; }
    const std::vector<CFontDialogRequest>& FontDialogs() const { return m_fontDialogs; }
    const std::vector<CFolderDialogRequest>& FolderDialogs() const { return m_folderDialogs; }
    // Scripted answers not used yet.
    std::size_t PendingAnswers() const;
    void Clear();

    // The button that Enter presses in a box of this type.
    static int DefaultButton(UINT type);
    // Whether a box of this type has the button.
    static bool HasButton(UINT type, int button);

    int MessageBox(const CMessageBoxRequest& request) override;
    std::optional<CFileDialogAnswer> GetFileName(const CFileDialogRequest& request) override;
    std::optional<COLORREF> ChooseColor(const CColorDialogRequest& request) override;
    std::optional<CFontDialogAnswer> ChooseFont(const CFontDialogRequest& request) override;
    std::optional<std::wstring> BrowseForFolder(const CFolderDialogRequest& request) override;

private:
    std::deque<int> m_messageAnswers;
    std::function<int(const CMessageBoxRequest&)> m_messageHandler;
    std::deque<std::optional<CFileDialogAnswer>> m_fileAnswers;
    std::deque<std::optional<COLORREF>> m_colorAnswers;
    std::deque<std::optional<CFontDialogAnswer>> m_fontAnswers;
    std::deque<std::optional<std::wstring>> m_folderAnswers;
    std::vector<CMessageBoxRequest> m_messageBoxes;
    std::vector<CFileDialogRequest> m_fileDialogs;
    std::vector<CColorDialogRequest> m_colorDialogs;
    std::vector<CFontDialogRequest> m_fontDialogs;
    std::vector<CFolderDialogRequest> m_folderDialogs;
};
