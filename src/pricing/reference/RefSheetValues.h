#pragma once
// The values file of the reference window's spreadsheet export as text,
// without files or dialogs: the project block, then one block per line
// under the node selected in the form's tree (or, compiled, one block for
// the summary line the caller built with CRefFormModel::BuildTotalRow),
// each with its named values and the table of the form's result rows.
// Lines end with CR LF; the caller saves the text as UTF-16LE after a
// byte-order mark.
//
// Numbers use '.' whatever the user's separator; every label, remark and
// cell goes through the values file's quoting, so that no text can break
// its line or its table row. Writing makes each exported line the form's
// current line in turn; the current line and the separator are put back
// afterwards.
//
// Packaging: a compiled export with the form's packaging flag set leaves
// the labour times out (no labour column, no line labour time, a total
// labour time of 0).

#include "pricing/linear/CLinearExportWriter.h"

#include <string>
#include <vector>

class CRefFormModel;
class CRefLine;
class CRefTables;

// The whole values file (without the byte-order mark). The project values
// are those of the project information and the user's settings.
std::wstring RefSheetText(CRefFormModel& model, bool compiled, const CLinearExportProject& project,
                          double totalWeight);

// The weight in kilograms of the exported lines (or of the summary line
// when compiled), each line's weight set into it: the article weights
// (grams) of its items' first references times their quantities. Without
// open tables every weight is 0.
double RefSheetWeights(CRefFormModel& model, bool compiled, CRefTables* tables);

// "Transport - Hall - JNA 160 A - 3L+N+PE".
std::wstring RefSheetLineText(const CRefFormModel& model, const CRefLine& line);
// The elbows of a line: the positive counters of its kind's elbows.
int RefSheetElbows(const CRefLine& line);
// The tap-off units of the line's slots (none for JBX).
int RefSheetTapOffs(const CRefLine& line);
// The result columns a table holds: those the form shows (column 1 or 3 is
// hidden by the references setting), without the labour column when
// packaging applies.
std::vector<int> RefSheetColumns(const CRefFormModel& model, bool compiled);
