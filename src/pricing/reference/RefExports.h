#pragma once
// The CSV and XML exports of the reference pricing window as text, without
// files or dialogs: per line (one block per line under the node selected in
// the form's tree) or compiled (the summary line, which the caller has
// built with CRefFormModel::BuildTotalRow). Both walk the form's results
// table (CRefFormModel::GetItemText) with the exported line made current;
// the current line is restored afterwards.

#include <string>
#include <string_view>
#include <vector>

class CRefFormModel;
class CRefLine;

// The lines under the selected node, in the order of the results.
std::vector<int> RefExportLines(const CRefFormModel& model);

// The text of a family (empty outside 0 to 3).
std::wstring RefExportFamilyText(const CRefFormModel& model, int family);
// The text that names the selected node in a compiled export: the root's,
// a family's, a family's and a kind's code, or a line's family, code and
// label, joined by " - ".
std::wstring RefExportNodeText(const CRefFormModel& model);
// The file name an export proposes: the project's title (without ".ref")
// and the extension; when the selected node is not the root, the text that
// names it comes between them after " - ", so that the name says what the
// file holds ("Offices - Lighting - JBA - Hall 2.csv"). Characters a file
// name cannot hold become "_".
std::wstring RefExportFileName(const CRefFormModel& model, std::wstring_view title, std::wstring_view extension);
// A kind's product code in upper case.
std::wstring RefExportProductCode(const CRefFormModel& model, int kind);

// The CSV text (";" between fields, CR LF after each row): the titles once,
// then per line a description row and its rows. A field holding ";", a
// double quote or a line break is quoted, its quotes doubled.
std::wstring RefCsvText(CRefFormModel& model, bool compiled);

// The configurator's XML (tabs for nesting, CR LF after each line, no
// declaration); configurator is the program's name for its root element.
std::wstring RefXmlText(CRefFormModel& model, bool compiled, const std::wstring& configurator);

// The five XML special characters as entities; characters that XML 1.0
// does not allow are dropped.
std::wstring EscapeXml(std::wstring_view text);

// One CSV field, quoted when it must be.
std::wstring RefCsvField(std::wstring_view text);

// The length a line exports in metres: whole, or for a JBX line with a
// decimals code the digits after the code's leading 1 as the fraction
// (15 and 150 give .50, 153 gives .53): "%d" or "%.2f".
std::wstring RefExportLength(const CRefLine& line);
