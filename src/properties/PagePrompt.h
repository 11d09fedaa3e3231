#pragma once
// The message of a refused value on a property page: shown while the
// property window is held pinned (its pin put back afterwards), so that the
// window does not close under the message box.

#include <string>

namespace qlm::props {

void ShowPinnedMessage(const std::wstring& text);
// The framework's whole-number range prompt with its two limits.
void ShowRangePrompt(const std::wstring& lower, const std::wstring& upper);

} // namespace qlm::props
