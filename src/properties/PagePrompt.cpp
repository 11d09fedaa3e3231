/*
 * Shows a message box while holding the property window pinned, and builds the whole-number range
 * prompt on top of that.
 */
#include "properties/PagePrompt.h"

#include "platform/core/AfxMessageBox.h"
#include "platform/core/FrameworkText.h"
#include "platform/core/MessageBoxFlags.h"
#include "properties/CPropDialog.h"

namespace qlm::props {

void ShowPinnedMessage(const std::wstring& text)
{
    CPropDialog* window = CPropDialog::Get();
    const bool pinned = window && window->IsPinned();
    if (window)
        window->SetPinned(true);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    // Fetched again because the window may have gone while the box ran its message loop, which
    // would leave the earlier pointer dangling.
    if (CPropDialog* still = CPropDialog::Get())
        still->SetPinned(pinned);
}

void ShowRangePrompt(const std::wstring& lower, const std::wstring& upper)
{
    ShowPinnedMessage(AfxFormatStrings(AfxLoadString(AFX_IDP_PARSE_INT_RANGE), {lower, upper}));
}

} // namespace qlm::props
