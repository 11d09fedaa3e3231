#pragma once
// Writes the values of a values file as an .xlsx workbook: a sheet of the
// document's values (when it has any), then one sheet per sheet block: its
// title and values above its table, the table's titles, alignments and
// number formats, and under it the totals of the columns that the flags
// line marks. The template's name is kept as the workbook's custom property
// "Template". Texts go in without the blanks around them; a quantity
// written as text with its unit ("50 m") goes in as a number whose format
// shows the unit; the repeat of the item mark (kind 23) is left out.

#include "sheethelper/SheetValues.h"

#include <set>
#include <string>
#include <string_view>

namespace qlm::sheets {

class CWorkbookWriter {
public:
    // Writes the workbook at the path (UTF-8). Answers what went wrong, or
    // an empty text when the workbook is complete.
    static std::string Write(const SheetValues& values, const std::string& path, const std::wstring& templateName);

    // A template: one sheet that says what it is for.
    static std::string WriteTemplate(const std::string& path, const std::wstring& purpose);

    // The number format of the values file as a workbook's format code: a
    // blank between two digit places is the thousands separator; the blanks
    // around the code go.
    static std::wstring NumberFormat(std::wstring_view format);

    // A sheet name the workbook accepts: no []:*?/\ (each becomes "_"), no
    // quote at either end, at most 31 characters, never empty, not one of
    // the names used (compared without regard to case).
    static std::wstring SheetName(std::wstring_view name, std::set<std::wstring>& used);

    // A bare field that reads wholly as a number (C locale).
    static bool ReadNumber(std::wstring_view text, double& number);

    // A quantity text: a number, then nothing or a blank and a unit (no
    // digit and no double quote in it), with blanks around it allowed.
    static bool ReadQuantity(std::wstring_view text, double& number, std::wstring& unit);

    // A text without the white space at either end.
    static std::wstring_view Trimmed(std::wstring_view text);
};

} // namespace qlm::sheets
