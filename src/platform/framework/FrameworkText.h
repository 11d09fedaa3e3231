#pragma once
// The framework's own texts: string-table entries of its prompts, loaded
// through the application (the patched string table), with plain English
// stand-ins for the prompts the framework shows itself when the table has
// no such entry.

#include "platform/framework/WinTypes.h"

#include <initializer_list>
#include <string>

// String-table entries of the framework's prompts.
constexpr UINT AFX_IDS_ALLFILTER = 61442;       // "All Files (*.*)"
constexpr UINT AFX_IDS_UNTITLED = 61443;        // name of a new document
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;     // "Save changes to %1?"
constexpr UINT AFX_IDP_PARSE_INT = 61712;       // not a whole number
constexpr UINT AFX_IDP_PARSE_REAL = 61713;      // not a number
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714; // whole number out of %1..%2
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715; // number out of %1..%2
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716; // text longer than %1

// The text of string-table entry id: the application's string table, else
// the stand-in above, else an empty text.
std::wstring AfxLoadString(UINT id);

// Puts args[0] for "%1", args[1] for "%2", ... into text (up to nine).
std::wstring AfxFormatStrings(std::wstring text, std::initializer_list<std::wstring> args);

// The stand-in text of a framework prompt; empty for other ids.
std::wstring AfxDefaultFrameworkText(UINT id);
