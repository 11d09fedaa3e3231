#pragma once
// The export commands of a design document's bill of materials: CSV, the
// workbook printed or saved through the spreadsheet helper, the CPQ file,
// the facility-management exports and the exchange files for the CAD tool
// and the BIM service. The design window asks it after its views and their
// document, so the commands run whichever view has the focus; their menu
// states come from the design view's command states.

#include "platform/core/CCmdTarget.h"

#include <functional>
#include <optional>
#include <string>

class CPavinDoc;

class CBomExportCommands : public CCmdTarget {
public:
    // The document is looked up at every command (null: nothing runs).
    explicit CBomExportCommands(std::function<CPavinDoc*()> document);

private:
    // The values file of all runs or the current run, then the template
    // workbook the user chooses, printed (or, with [Parameter] ExcelSheet
    // "Save", printed and saved beside the document). Nothing is written
    // while a helper started earlier still works.
    static void PrintSheet(CPavinDoc& doc, bool allRuns);
    // The same, saved as the workbook the user names.
    static void SaveSheetAs(CPavinDoc& doc, bool allRuns);
    // Runs the command on the document, when there is one.
    void MapExport(UINT id, std::function<void(CPavinDoc&)> command);
    // The template workbook chosen in the open dialog; empty when cancelled.
    static std::wstring AskSheetTemplate();
    // What printing and saving a workbook start from: the values file
    // written (of all runs or the current run) and the template workbook
    // chosen; none when the helper may not start (`printing` says for
    // what), the values could not be written or the choice was cancelled.
    struct CSheetSources {
        std::wstring values;
        std::wstring workbook;
    };
    static std::optional<CSheetSources> PrepareSheet(CPavinDoc& doc, bool allRuns, bool printing);

    std::function<CPavinDoc*()> m_document;
};
