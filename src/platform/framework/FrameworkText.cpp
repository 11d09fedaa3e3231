/*
 * Supplies the framework's prompt texts and fills in their placeholders. A lookup asks the
 * application first and falls back to the built-in English; the caller then passes the result to
 * the formatter if it holds %1 to %9.
 */
#include "platform/framework/FrameworkText.h"

#include "platform/framework/CWinApp.h"

#include <vector>

std::wstring AfxLoadString(UINT id)
{
    std::wstring text;
    if (CWinApp* app = AfxGetApp())
        text = app->LoadResourceString(id);
    // An entry that is present but empty counts as missing, and so does having no application
    // object.
    if (text.empty())
        text = AfxDefaultFrameworkText(id);
    return text;
}

std::wstring AfxFormatStrings(std::wstring text, std::initializer_list<std::wstring> args)
{
    const std::vector<std::wstring> values(args);
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only one digit is read: "%10" with the single argument "a" gives "a0". Inserted text is
        // not scanned again, so a "%1" inside an argument stays as it is.
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - L'1');
            // A placeholder without a matching argument is copied unchanged.
            if (index < values.size()) {
                result += values[index];
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

std::wstring AfxDefaultFrameworkText(UINT id)
{
    switch (id) {
    case AFX_IDS_ALLFILTER:
        return L"All Files (*.*)";
    case AFX_IDS_UNTITLED:
        return L"Untitled";
    case AFX_IDP_ASK_TO_SAVE:
        return L"Save changes to %1?";
    case AFX_IDP_PARSE_INT:
        return L"Please enter an integer.";
    case AFX_IDP_PARSE_REAL:
        return L"Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE:
        return L"Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE:
        return L"Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE:
        return L"Please enter no more than %1 characters.";
    default:
        return {};
    }
}
