#pragma once
// The values file of the linear window's spreadsheet export, apart from
// the window: the project block, then one block per line under the selected
// tree node (its named values and the table of its result rows), as the
// text the spreadsheet helper reads (lines ended by CR LF; the caller saves
// it as UTF-16LE). Numbers use '.' whatever the user's separator. Every
// label, remark and cell goes through the values file's quoting, so no
// text can break its line or its table row.
//
// Writing makes each exported line the model's current line in turn and
// puts the current line back afterwards.

#include <array>
#include <string>
#include <vector>

class CLinearFormModel;
class CLinearLine;
class CLinearResultCells;
struct CLinearResultRow;

// The project's values as the project information gives them, and the
// user's from the settings.
struct CLinearExportProject {
    std::wstring numAff, creator;
    std::wstring userName, userDept, userPhone, userFax, userMail;
    std::wstring creationDate, name, comment, modificationDate;
    std::wstring client, societe, adresse, codePostal, ville, telephone, fax;
    std::wstring devisDate, commande, delai, livraison;
};

class CLinearExportWriter {
public:
    // selectedNode: the tree node whose lines are exported (root, family
    // or line); shortVariant: tables of columns 0 and 1 only.
    CLinearExportWriter(CLinearFormModel& model, int selectedNode, bool shortVariant);

    // The whole values file (without the byte-order mark).
    std::wstring Write(const CLinearExportProject& project, double totalWeight);

    // The result columns of the tables: the shown ones except column 4, or
    // 0 and 1 for the short variant.
    static std::vector<int> ExportColumns(const std::array<unsigned char, 8>& shown, bool shortVariant);
    // "Transport - Feeder A - JTA 2500 A - 3L+N+PE".
    static std::wstring LineText(const CLinearLine& line);
    // The conductor text of an arrangement code in a family; empty for none.
    static std::wstring ArrangementText(int code, int family);
    // The line's length in metres: "%d" when whole, else "%.2f".
    static std::wstring LengthText(const CLinearLine& line);
    static int ElbowCount(const CLinearLine& line);
    static int TapOffCount(const CLinearLine& line);
    // The weight as the file gives it: "%.2f", or `zero` for 0.
    static std::wstring WeightText(double kilograms, const wchar_t* zero);

private:
    void WriteProject(std::wstring& out, const CLinearExportProject& project, double totalWeight) const;
    void WriteLine(std::wstring& out, int index) const;
    void WriteTable(std::wstring& out) const;
    std::wstring Cell(const CLinearResultCells& cells, const std::vector<CLinearResultRow>& rows, int row,
                      int column) const;

    CLinearFormModel& m_model;
    int m_nNode;
    bool m_bShort;
    std::vector<int> m_columns;
};
