/*
 * Finds prompt texts and fills in their arguments. A lookup asks the current application first and
 * turns to the built-in English table when that yields nothing usable. Filling is a separate step
 * that the caller makes on the loaded text.
 */
#include "platform/core/FrameworkText.h"

#include "platform/core/CApplicationCore.h"

#include <vector>

std::wstring AfxLoadString(UINT id)
{
    std::wstring text;
    if (CApplicationCore* app = CApplicationCore::Current())
        text = app->LoadResourceString(id);
    // A placeholder that no language file filled ("MSG_" and a number) is
    // no text to show: the stand-in serves where there is one.
    if (text.empty() || (text.starts_with(L"MSG_") && !AfxDefaultFrameworkText(id).empty()))
        text = AfxDefaultFrameworkText(id);
    return text;
}

std::wstring AfxFormatStrings(std::wstring text, std::initializer_list<std::wstring> args)
{
    const std::vector<std::wstring> values(args);
    std::wstring result;
    result.reserve(text.size());
    // One pass over the original text: inserted values are not scanned again, so a file name
    // containing "%1" comes through unchanged.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - L'1');
            // A marker with no matching value is copied as it stands: "%1 and %2" with only "5"
            // becomes "5 and %2". Just one digit counts, so "%12" is the first value followed by
            // "2".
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
    case AFX_IDS_OPENFILE:
        return L"Open";
    case AFX_IDS_SAVEFILE:
        return L"Save As";
    case AFX_IDS_SAVEFILECOPY:
        return L"Save a Copy";
    case AFX_IDS_PREVIEW_PAGEDESC:
        // The %u markers are not digits, so AfxFormatStrings would leave them in place.
        return L"Page %u\nPages %u-%u\n";
    case AFX_IDS_PREVIEW_PAGENUM:
        return L"Page %u";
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
    case AFX_IDP_FAILED_INVALID_FORMAT:
        return L"%1\nThe file is damaged or not in the expected format.";
    case AFX_IDP_FAILED_INVALID_PATH:
        return L"%1\nThe file or its folder cannot be found.";
    case AFX_IDP_FAILED_DISK_FULL:
        return L"%1\nThe disk is full.";
    case AFX_IDP_FAILED_TO_OPEN_DOC:
        return L"%1\nThe file cannot be opened.";
    case AFX_IDP_FAILED_TO_SAVE_DOC:
        return L"%1\nThe file cannot be created.";
    case AFX_IDP_FAILED_IO_ERROR_READ:
        return L"%1\nThe file could not be read.";
    case AFX_IDP_FAILED_IO_ERROR_WRITE:
        return L"%1\nThe file could not be written.";
    default:
        return {};
    }
}
