#pragma once
// The framework's own texts: string-table entries of its prompts, loaded
// through the application (the patched string table), with plain English
// stand-ins for the prompts the framework shows itself when the table has
// no such entry.

#include "platform/core/WinTypes.h"

#include <initializer_list>
#include <string>

// String-table entries of the framework's prompts.
constexpr UINT AFX_IDS_OPENFILE = 61440;        // title of the open dialog
constexpr UINT AFX_IDS_SAVEFILE = 61441;        // title of the save dialog
constexpr UINT AFX_IDS_ALLFILTER = 61442;       // "All Files (*.*)"
constexpr UINT AFX_IDS_UNTITLED = 61443;        // name of a new document
constexpr UINT AFX_IDS_SAVEFILECOPY = 61444;    // title of the save-a-copy dialog
constexpr UINT AFX_IDS_PREVIEW_PAGEDESC = 61507; // preview: "Page %u" / "Pages %u-%u"
constexpr UINT AFX_IDS_PREVIEW_PAGENUM = 61508;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;     // "Save changes to %1?"
constexpr UINT AFX_IDP_PARSE_INT = 61712;       // not a whole number
constexpr UINT AFX_IDP_PARSE_REAL = 61713;      // not a number
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714; // whole number out of %1..%2
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715; // number out of %1..%2
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716; // text longer than %1
// File errors, "%1" the file's name.
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728; // damaged or unknown content
constexpr UINT AFX_IDP_FAILED_INVALID_PATH = 61729;   // file or folder not found
constexpr UINT AFX_IDP_FAILED_DISK_FULL = 61730;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61731;    // cannot be opened for reading
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61732;    // cannot be created for writing
constexpr UINT AFX_IDP_FAILED_IO_ERROR_READ = 61733;
constexpr UINT AFX_IDP_FAILED_IO_ERROR_WRITE = 61734;

// The text of string-table entry id: the application's string table (unless
// it holds a placeholder no language file filled and there is a stand-in),
// else the stand-in above, else an empty text.
std::wstring AfxLoadString(UINT id);

// Puts args[0] for "%1", args[1] for "%2", ... into text (up to nine).
std::wstring AfxFormatStrings(std::wstring text, std::initializer_list<std::wstring> args);

// The stand-in text of a framework prompt; empty for other ids.
std::wstring AfxDefaultFrameworkText(UINT id);
