#pragma once
// The export operations of one design document: the bill of materials as a
// CSV file or as the spreadsheet helper's values file ("XlExport.txt"), the
// CPQ file and the facility-management export. A command handler builds one
// on the stack for the document, calls one operation and lets it go; only
// the facility export's values file outlives a call, between its start,
// rows and end (WriteFacilitySheet).
//
// Every file is written whole into a temporary file beside its target and
// then put in its place (a safe save); a file that cannot be written is
// reported and leaves the old one as it was.

#include <array>
#include <string>
#include <vector>

class CBillOfMaterials;
class CPavinDoc;
class CRun;
class CWnd;

class CExport {
public:
    // Sheet, CPQ and facility files name their workbook filters here.
    static constexpr const wchar_t* kCsvFilter = L"CSV (*.CSV) |*.CSV;*.csv||";
    static constexpr const wchar_t* kWorkbookFilter = L"Excel Files (*.xlsx) |*.xlsx;*.XLSX||";
    static constexpr const wchar_t* kMacroName = L"MacroQuillmar";
    static constexpr const wchar_t* kValuesFileName = L"XlExport.txt";
    static constexpr int kFacilityColumns = 16;
    using CFacilityRow = std::array<std::wstring, kFacilityColumns>;

    // One bill an export writes: the bill, the document's run at that place
    // (for the project total, the current run), its index among the
    // document's runs, and whether it is the project total.
    struct CExportedGrid {
        CBillOfMaterials* m_pBill = nullptr;
        CRun* m_pRun = nullptr;
        int m_nRunIndex = 0;
        bool m_bTotal = false;
    };

    explicit CExport(CPavinDoc* document = nullptr);

    // The decimal separator of the CSV's numbers; the user's by default.
    void SetDecimalSeparator(std::wstring separator) { m_strDecimal = std::move(separator); }

    // With an empty path: asks for a CSV file (all runs, or the current
    // run) and writes it. With a path: writes the values file there. True
    // when a file was written.
    bool ExportBom(int allRuns, const std::wstring& path);
    // The CSV lines (one title line, then the item rows of every exported
    // grid), ";" between fields.
    std::wstring WriteBomCsv(int allRuns);
    // The values file's records: the document block, the sheet count and one
    // sheet block with its table per exported grid.
    std::wstring WriteBomSheet(int allRuns);

    // Asks for the "*.CPQ.csv" file and writes it (UTF-8 without a
    // byte-order mark).
    void ExportCpq(int allRuns);
    std::wstring WriteCpq(int allRuns);

    // The facility-management export (flags: 1 components, 2 junctions):
    // the parameter dialog, the rows, the helper started on the workbook.
    void ExportFacility(int flags);
    // The asset rows of the calculated JT, JR and JS runs, without the
    // parameter dialog (ExportFacility's steps 2 to 6).
    void WriteFacilityRows(int flags);
    // Mode 1 asks for the workbook and starts the values file, 0 writes a
    // row, -1 finishes the file and starts the helper. Without an open
    // values file modes 0 and -1 do nothing.
    void WriteFacilitySheet(const CFacilityRow& row, int mode);

    // The exchange file of the current run for the CAD tool (flag 0, a
    // "P3D" file) or the BIM service (1, "O3D"): asks for the file and
    // writes it; nothing without a current run or when cancelled.
    void ExportExchange(int flag);
    void ExportBim() { ExportExchange(1); }
    // The proposed name: the document's title without a final ".run",
    // " - ", the current run's name with the characters file names forbid
    // replaced by "_", and the extension.
    std::wstring ExchangeFileName(int flag) const;
    // Writes the exchange file of the run; false (after telling the user)
    // when it could not be written.
    bool WriteExchangeFile(const std::wstring& path, CRun& run, int flag) const;

    // False, after telling the user why, while a helper started earlier
    // still works on its values file or no helper can start (for a printout:
    // nor print): nothing may be written then.
    static bool HelperCanStart(bool printing);

    // The grids an export covers: every run's grid in document order, or
    // the current run's (the project total's while the view shows tab 0).
    std::vector<CExportedGrid> ExportedGrids(bool allRuns) const;

    // The document's title without a final ".run" and, for the current run,
    // " - " and the exported grid's run name with the characters file names
    // forbid replaced by "_".
    std::wstring ProposedName(bool allRuns) const;
    // A save dialog (overwrite prompt, title string 61454) in the document's
    // folder, else the user's documents folder; empty when cancelled.
    std::wstring AskSavePath(const std::wstring& name, const wchar_t* extension, const wchar_t* filter) const;

private:
    class CDesignations;

    // Builds the totals when the first run's view never did.
    void ComputeTotalsFirst();
    // Writes the text; false (after telling the user) when it could not.
    bool Save(const std::wstring& path, const std::wstring& text, bool utf8) const;
    bool SaveBytes(const std::wstring& path, const std::string& bytes) const;
    std::wstring FolderOfDocument() const;

    // The values file's blocks.
    void WriteDocumentBlock(std::wstring& out, bool allRuns, const std::vector<CExportedGrid>& grids) const;
    // The "IMG1".."IMG99" lines of the pictures listed beside the document
    // for the run (1-based; 0: the document as a whole).
    void WritePictures(std::wstring& out, int runIndex, wchar_t type) const;
    static constexpr int kMaxPictures = 99;
    void WriteSheetBlock(std::wstring& out, const CExportedGrid& exported) const;
    void WriteTable(std::wstring& out, const CExportedGrid& exported) const;
    std::wstring SheetTitle(const CExportedGrid& exported) const;
    void WriteCpqGrid(std::wstring& out, const CExportedGrid& exported) const;
    // The facility rows of one run.
    void WriteFacilityRun(CRun& run, int flags, CFacilityRow& row, CDesignations& designations);


    CPavinDoc* m_pDoc = nullptr;
    std::wstring m_strDecimal;
};
