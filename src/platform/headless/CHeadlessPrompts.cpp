/*
 * Plays the part of the user for message boxes and standard dialogs. Each call first records its
 * request and then looks for an answer. Message boxes ask the handler, then the script, then fall
 * back on the default button; the other dialogs take the next entry of their own queue.
 */
#include "platform/headless/CHeadlessPrompts.h"

#include "platform/core/MessageBoxFlags.h"

#include <stdexcept>

namespace {

// The buttons of each box type, left to right.
std::vector<int> Buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

// An empty queue and a scripted cancellation both give nullopt, but only the latter uses up an
// entry.
template <class T>
std::optional<T> TakeAnswer(std::deque<std::optional<T>>& answers)
{
    if (answers.empty())
        return std::nullopt;
    std::optional<T> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

int CHeadlessPrompts::DefaultButton(UINT type)
{
    const std::vector<int> buttons = Buttons(type);
    // The default-button bits hold the index times 256: MB_YESNO with MB_DEFBUTTON2 gives 0x100 >>
    // 8 = 1, so IDNO. An index past the last button falls back to the first.
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

bool CHeadlessPrompts::HasButton(UINT type, int button)
{
    for (int b : Buttons(type))
        if (b == button)
            return true;
    return false;
}

std::size_t CHeadlessPrompts::PendingAnswers() const
{
    // Scripted cancellations are entries too and count as pending.
    return m_messageAnswers.size() + m_fileAnswers.size() + m_colorAnswers.size() + m_fontAnswers.size() +
           m_folderAnswers.size();
}

void CHeadlessPrompts::Clear()
{
    // Drops scripts and records alike; a message box handler stays set.
    m_messageAnswers.clear();
    m_fileAnswers.clear();
    m_colorAnswers.clear();
    m_fontAnswers.clear();
    m_folderAnswers.clear();
    m_messageBoxes.clear();
    m_fileDialogs.clear();
    m_colorDialogs.clear();
    m_fontDialogs.clear();
    m_folderDialogs.clear();
}

int CHeadlessPrompts::MessageBox(const CMessageBoxRequest& request)
{
    // Recorded before the handler runs, so the handler already finds this request last in
    // MessageBoxes().
    m_messageBoxes.push_back(request);
    int result = 0;
    if (m_messageHandler)
        result = m_messageHandler(request);
    // The script is touched only if the handler gave 0, so an answer from the handler leaves the
    // queue as it was.
    if (result == 0 && !m_messageAnswers.empty()) {
        result = m_messageAnswers.front();
        m_messageAnswers.pop_front();
    }
    if (result == 0)
        return DefaultButton(request.type);
    // The handler's answers are checked as well as scripted ones. A scripted answer has already
    // left the queue when this throws.
    if (!HasButton(request.type, result))
        throw std::logic_error("scripted answer is not a button of the message box");
    return result;
}

std::optional<CFileDialogAnswer> CHeadlessPrompts::GetFileName(const CFileDialogRequest& request)
{
    m_fileDialogs.push_back(request);
    return TakeAnswer(m_fileAnswers);
}

std::optional<COLORREF> CHeadlessPrompts::ChooseColor(const CColorDialogRequest& request)
{
    m_colorDialogs.push_back(request);
    return TakeAnswer(m_colorAnswers);
}

std::optional<CFontDialogAnswer> CHeadlessPrompts::ChooseFont(const CFontDialogRequest& request)
{
    m_fontDialogs.push_back(request);
    return TakeAnswer(m_fontAnswers);
}

std::optional<std::wstring> CHeadlessPrompts::BrowseForFolder(const CFolderDialogRequest& request)
{
    m_folderDialogs.push_back(request);
    return TakeAnswer(m_folderAnswers);
}
