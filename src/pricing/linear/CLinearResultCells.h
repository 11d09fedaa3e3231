#pragma once
// The result rows of the current line of the linear form and the text and
// value of every cell: the results grid draws them and the spreadsheet
// export writes them. Nothing is cached: every call reads the line and its
// stored results.
//
// Rows: 0 the column titles, 1 to the number of item rows the line's items,
// -1 the line total, -2 the total of the selected tree node, -3 the line
// total with the number of identical lines; 10000 asks for the number of
// item rows. Columns 0 (caption) to 7.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLinearFormModel;
class CLinearLine;
struct CLinearParams;

struct CLinearResultRow {
    static constexpr int kHeading = -2;
    static constexpr int kEmpty = -1;
    static constexpr int kServices = 131;
    int caption = 0; // a message number
    int slot = 0;    // a slot 0 to 129, kServices, kHeading or kEmpty
    bool operator==(const CLinearResultRow&) const = default;
};

class CLinearResultCells {
public:
    // Codes of GetResultCell besides values.
    static constexpr long long kNoValue = -1;
    static constexpr long long kTitle = -2; // the title row, a heading's caption
    static constexpr long long kNoCell = -3;
    static constexpr int kRowCount = 10000;
    static constexpr std::array<int, 8> kColumnTitles = {31059, 31456, 31515, 31538, 31519, 0, 0, 0};

    CLinearResultCells(const CLinearFormModel& model, wchar_t decimal, int selectedNode)
        : m_model(model), m_chDecimal(decimal), m_nSelectedNode(selectedNode)
    {
    }

    // The item rows of a line.
    static std::vector<CLinearResultRow> Rows(const CLinearLine& line, const CLinearParams& params, bool apod);
    // The caption message of a tap-off slot value on a line.
    static int TapOffCaption(const CLinearLine& line, int value, bool apod);

    // The cell's text and value, or one of the codes above. raw prints the
    // amounts of columns 2 and 3 without grouping.
    long long GetResultCell(int row, int column, std::wstring& text, bool raw) const;
    // The same with the current line's item rows given (Rows), for callers
    // that read many cells of one line.
    long long GetResultCell(int row, int column, std::wstring& text, bool raw,
                            const std::vector<CLinearResultRow>& rows) const;

    // "%d", "%d %03d" or "%d %03d %03d".
    static std::wstring GroupedNumber(long long value, bool raw);
    // "%d%c%02d" of hundredths; with whole, "%d" when there are none.
    static std::wstring Hundredths(long long value, wchar_t decimal, bool whole);

private:
    std::wstring CaptionText(const CLinearLine& line, const CLinearResultRow& row) const;
    long long NodeTotal(int column) const;

    const CLinearFormModel& m_model;
    wchar_t m_chDecimal;
    int m_nSelectedNode;
};
