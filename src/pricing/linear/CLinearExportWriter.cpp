/*
 * Builds the export text for the lines under one tree node. Write selects the node, emits the
 * project block, a separator and the line count, then one block per line; WriteLine gives a line's
 * named values and ends by calling WriteTable, which lays out the result cells row by row. The
 * model's selected node and current line are shared state: ExportedLines depends on the first and
 * WriteTable on the second, so Write must set both before the parts that read them. The static
 * text functions need only their arguments and touch no model.
 */
#include "pricing/linear/CLinearExportWriter.h"

#include "bom/SheetValueLines.h"
#include "platform/base/TextFormat.h"
#include "platform/core/FrameworkText.h"
#include "pricing/linear/CLinearFormModel.h"
#include "pricing/linear/CLinearResultCells.h"
#include "pricing/linear/LinearRanges.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

// String resource ids in the order of m_nFamily, 0 to 3; LineText indexes this directly, so the
// order must follow the family numbers.
constexpr std::array<UINT, 4> kFamilyTexts = {31001, 31002, 31003, 31123};
// Indexed by result column number, not by position in the table, so a hidden column does not shift
// the codes after it: columns 0, 2 and 3 give c14,c3,c17.
constexpr std::array<const wchar_t*, 8> kFormatCodes = {L"c14", L"c1", L"c3", L"c17", L"c11", L"c", L"c", L"c"};

// The lines under the selected node in the tree's order.
std::vector<int> ExportedLines(const CLinearFormModel& model)
{
    std::vector<int> lines;
    // Asked for row 0, the model answers with the number of rows; the rows themselves are then
    // asked for from 1.
    const int count = model.FindNodeRow(0, CLinearFormModel::kNodeNone);
    for (int n = 1; n <= count; ++n) {
        const int index = model.FindNodeRow(n, CLinearFormModel::kNodeNone);
        // Rows that stand for no line are dropped here, so the count that Write puts in front of
        // the blocks matches the blocks that follow.
        if (index >= 0 && index < model.LineCount())
            lines.push_back(index);
    }
    return lines;
}

// Keeps the text and drops the code that GetResultCell returns; Cell calls it directly because it
// needs that code to tell titles from items.
std::wstring Raw(const CLinearResultCells& cells, int row, int column)
{
    std::wstring text;
    cells.GetResultCell(row, column, text, true);
    return text;
}

} // namespace

CLinearExportWriter::CLinearExportWriter(CLinearFormModel& model, int selectedNode, bool shortVariant)
    : m_model(model), m_nNode(selectedNode), m_bShort(shortVariant),
      m_columns(ExportColumns(model.m_bShowColumn, shortVariant))
{
}

std::vector<int> CLinearExportWriter::ExportColumns(const std::array<unsigned char, 8>& shown, bool shortVariant)
{
    // The short variant ignores the shown flags altogether.
    if (shortVariant)
        return {0, 1};
    std::vector<int> columns;
    // Column 0 is exported whatever its flag says, and column 4 is left out even when shown. With
    // all flags set the result is 0, 1, 2, 3, 5, 6, 7. Column 4 still supplies the labour time
    // totals among the named values.
    for (int c = 0; c < 8; ++c)
        if (c != 4 && (c == 0 || shown[static_cast<std::size_t>(c)]))
            columns.push_back(c);
    return columns;
}

std::wstring CLinearExportWriter::ArrangementText(int code, int family)
{
    static constexpr std::array<const wchar_t*, 6> kThreePhase = {L"3L+PE",     L"3L+N+PE",  L"3L+N+PER",
                                                                  L"3L+N/2+PE", L"3L+2N+PE", L"3L+2N+PER"};
    static constexpr std::array<const wchar_t*, 6> kLighting = {L"L+N+PE",          L"3L+N+PE",
                                                                L"L+N+PE/L+N+PE",   L"3L+N+PE/L+N+PE",
                                                                L"3L+N+PE/3L+N+PE", L"3L+2N+PER"};
    // Codes 12 to 17 map to entries 0 to 5. Code 12 gives "L+N+PE" in family 3 and "3L+PE" in the
    // others; any other code gives an empty text, on which LineText leaves out its last part.
    if (code < 12 || code > 17)
        return {};
    const std::size_t k = static_cast<std::size_t>(code - 12);
    return family == 3 ? kLighting[k] : kThreePhase[k];
}

std::wstring CLinearExportWriter::LineText(const CLinearLine& line)
{
    std::wstring text;
    // An unknown family leaves the name empty, and the text then begins with the separator.
    if (line.m_nFamily >= 0 && line.m_nFamily < 4)
        text = AfxLoadString(kFamilyTexts[static_cast<std::size_t>(line.m_nFamily)]);
    std::wstring code = LinearRangeCode(line.m_nRange);
    std::transform(code.begin(), code.end(), code.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    text += L" - " + line.m_strLabel + L" - " + code + qlm::FormatText(L" %d A", line.m_nRating);
    const std::wstring conductors = ArrangementText(line.m_nConductors, line.m_nFamily);
    if (!conductors.empty())
        text += L" - " + conductors;
    return text;
}

std::wstring CLinearExportWriter::LengthText(const CLinearLine& line)
{
    // Whole centimetres, so that the test for a whole number of metres is exact.
    long long cm = 0;
    // Slots 5 and 6 are lengths in centimetres that count only when positive, so a negative slot
    // cannot shorten the line.
    if (line.Slot(5) > 0)
        cm += line.Slot(5);
    if (line.Slot(6) > 0)
        cm += line.Slot(6);
    // Slot 10 is a count and slot 9 a length, or the reverse; both must be positive. The product
    // is widened first so that it cannot overflow int. Slot 5 = 250, slot 10 = 2 and slot 9 = 125
    // make 500 cm, written "5"; with slot 5 = 255 the result is "5.05".
    if (line.Slot(10) > 0 && line.Slot(9) > 0)
        cm += static_cast<long long>(line.Slot(10)) * line.Slot(9);
    if (cm % 100 == 0)
        return qlm::FormatText(L"%lld", cm / 100);
    return qlm::FormatText(L"%.2f", static_cast<double>(cm) / 100.0);
}

int CLinearExportWriter::ElbowCount(const CLinearLine& line)
{
    // Each slot is raised to 0 on its own, so a negative one does not reduce the other: 3 and -1
    // give 3.
    return std::max(line.Slot(7), 0) + std::max(line.Slot(8), 0);
}

int CLinearExportWriter::TapOffCount(const CLinearLine& line)
{
    long long count = 0;
    // Only the low ten bits of a slot are its count; higher bits are masked off. A slot of 1027
    // (1024 + 3) adds 3. The sum runs in 64 bits and is capped when it is returned.
    for (int s = CLinearLine::kSlotFirstTapOff; s < kLinearSlots; ++s)
        if (line.Slot(s) >= 1)
            count += line.Slot(s) & 0x3FF;
    return static_cast<int>(std::min<long long>(count, INT32_MAX));
}

std::wstring CLinearExportWriter::WeightText(double kilograms, const wchar_t* zero)
{
    // Only an exact 0 takes the replacement text; 0.001 is written as "0.00". The project block
    // passes "0" and a line block passes an empty text.
    return kilograms != 0.0 ? qlm::FormatText(L"%.2f", kilograms) : std::wstring(zero);
}

std::wstring CLinearExportWriter::Write(const CLinearExportProject& project, double totalWeight)
{
    const int current = m_model.m_nCurLine;
    const int selected = m_model.SelectedNode();
    // ExportedLines takes no node of its own, so the selection must be in place before it runs.
    m_model.SetSelectedNode(m_nNode);
    std::wstring out;
    WriteProject(out, project, totalWeight);
    out += L"-,-,-\r\n";
    const std::vector<int> lines = ExportedLines(m_model);
    out += qlm::FormatText(L"%d\r\n", static_cast<int>(lines.size()));
    for (int index : lines) {
        // WriteTable takes its line from m_nCurLine, not from the index passed to WriteLine, so
        // this must come first.
        m_model.m_nCurLine = index;
        WriteLine(out, index);
    }
    m_model.m_nCurLine = current;
    // The caller's node is put back as well as the current line.
    m_model.SetSelectedNode(selected);
    return out;
}

void CLinearExportWriter::WriteProject(std::wstring& out, const CLinearExportProject& p, double totalWeight) const
{
    // The order of the entries is their order in the file. The table holds pointers to the values,
    // so the values must outlive the loop below.
    const std::vector<std::pair<const wchar_t*, const std::wstring*>> head = {
        {L"FolderNo", &p.numAff},       {L"FollowedBy", &p.creator}, {L"UserName", &p.userName},
        {L"UserDept", &p.userDept},     {L"UserPhone", &p.userPhone}, {L"UserFax", &p.userFax},
        {L"UserMail", &p.userMail},     {L"CreationDate", &p.creationDate}, {L"Title", &p.name}};
    for (const auto& [name, value] : head)
        WriteNamedValue(out, name, *value, L'@');
    const std::vector<std::wstring> comment = CommentLines(p.comment, 3);
    for (std::size_t i = 0; i < comment.size(); ++i)
        WriteNamedValue(out, qlm::FormatText(L"Comment%d", static_cast<int>(i + 1)), comment[i], L'@');
    // Unit is written as a single space and ProductLine as an empty text. Both are named locals
    // because the table keeps their addresses until the loop has run.
    const std::wstring blank = L" ";
    const CLinearParams& params = m_model.m_params;
    const std::wstring empty;
    const std::vector<std::pair<const wchar_t*, const std::wstring*>> tail = {
        {L"Modification", &p.modificationDate}, {L"Unit", &blank},          {L"Name", &p.client},
        {L"Company", &p.societe},               {L"Address", &p.adresse},   {L"ZipCode", &p.codePostal},
        {L"City", &p.ville},                    {L"Phone", &p.telephone},   {L"Fax", &p.fax},
        {L"QuoteIssueDate", &p.devisDate},      {L"OrderDate", &p.commande}, {L"Delivery", &p.delai},
        {L"DeliveryDate", &p.livraison},        {L"PriceList", &params.m_strPriceListName},
        {L"PriceListMoney", &params.m_strPriceListName2}, {L"ProductLine", &empty}};
    for (const auto& [name, value] : tail)
        WriteNamedValue(out, name, *value, L'@');
    const CLinearResultCells cells(m_model, L'.', m_nNode);
    // Row -2 gives the totals of the export, while WriteLine uses row -3 for those of one line;
    // column 3 is the price and column 4 the labour time.
    WriteNamedValue(out, L"TotalPrice", Raw(cells, -2, 3), L'N');
    // The coefficient itself is written, not a percentage: 0.85 becomes "0.850".
    WriteNamedValue(out, L"Discount", qlm::FormatText(L"%.3f", params.m_dCoef[static_cast<std::size_t>(params.PriceList())]),
                    L'N');
    WriteNamedValue(out, L"TotalLabourTime", Raw(cells, -2, 4), L'N');
    WriteNamedValue(out, L"Compil", L"#FALSE#", L'B');
    WriteNamedValue(out, L"Packaging", L"#FALSE#", L'B');
    WriteNamedValue(out, L"TotalWeight", WeightText(totalWeight, L"0"), L'N');
}

void CLinearExportWriter::WriteLine(std::wstring& out, int index) const
{
    const CLinearLine& line = m_model.Line(index);
    const CLinearResultCells cells(m_model, L'.', m_nNode);
    out += QuotedValue(line.m_strLabel) + L"\r\n";
    WriteNamedValue(out, L"Line", LineText(line), L'L');
    // An empty total is a pair of double quotes.
    for (auto [name, column] : {std::pair{L"LineTotal", 3}, std::pair{L"LineLabourTime", 4}}) {
        const std::wstring value = Raw(cells, -3, column);
        WriteNamedValue(out, name, value, value.empty() ? L'L' : L'l');
    }
    const std::vector<std::wstring> remark = CommentLines(line.m_strRemark, 3);
    // The first remark line goes out twice, here and as Remark1. This relies on CommentLines
    // returning at least one entry.
    WriteNamedValue(out, L"Remark", remark[0], L'L');
    for (std::size_t i = 0; i < remark.size(); ++i)
        WriteNamedValue(out, qlm::FormatText(L"Remark%d", static_cast<int>(i + 1)), remark[i], L'L');
    WriteNamedValue(out, L"Rising", line.m_nFamily == 1 ? L"#TRUE#" : L"#FALSE#", L'l');
    WriteNamedValue(out, L"Length", LengthText(line), L'l');
    WriteNamedValue(out, L"Elbow", qlm::FormatText(L"%d", ElbowCount(line)), L'l');
    WriteNamedValue(out, L"Tapoff", qlm::FormatText(L"%d", TapOffCount(line)), L'l');
    WriteNamedValue(out, L"LineWeight", WeightText(line.m_dWeight, L""), L'l');
    out += L"-,-\r\n";
    WriteTable(out);
}

std::wstring CLinearExportWriter::Cell(const CLinearResultCells& cells, const std::vector<CLinearResultRow>& rows, int row,
                                       int column) const
{
    std::wstring text;
    const long long code = cells.GetResultCell(row, column, text, true, rows);
    // Titles stay flush and other rows get a " - " prefix. The twenty spaces are added before
    // quoting, so they are part of the cell's value.
    if (column == 0)
        return QuotedValue((code == CLinearResultCells::kTitle ? text : L" - " + text) + std::wstring(20, L' '));
    if (column == 1)
        return QuotedValue(row == 0 ? text + L"    " : text);
    // Row 0 holds the headings, which are texts and so quoted; the other rows of these columns go
    // out bare.
    return row == 0 ? QuotedValue(text) : BareValue(text);
}

void CLinearExportWriter::WriteTable(std::wstring& out) const
{
    // The line's item rows are found once for all its cells.
    const CLinearResultCells cells(m_model, L'.', m_nNode);
    const CLinearLine& line = m_model.Line(m_model.m_nCurLine);
    const std::vector<CLinearResultRow> items = CLinearResultCells::Rows(line, m_model.m_params, m_model.m_bApod != 0);
    const int rows = static_cast<int>(items.size());
    // The count covers the item rows only. Five items in the short variant give "5,2", followed by
    // ten rows: codes, headings, alignments, number formats, the five items and the closing flags.
    out += qlm::FormatText(L"%d,%d\r\n", rows, static_cast<int>(m_columns.size()));
    // Joins one entry per exported column with commas. The entry function receives the column
    // number, not the position, so each row skips the same hidden columns.
    auto row = [&](auto entry) {
        std::wstring line;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            line += (i ? L"," : L"") + entry(m_columns[i]);
        out += line + L"\r\n";
    };
    row([](int c) { return std::wstring(kFormatCodes[static_cast<std::size_t>(c)]); });
    row([&](int c) { return Cell(cells, items, 0, c); });
    row([](int c) { return std::wstring(c == 0 ? L"l" : L"r"); });
    row([](int c) { return std::wstring(c <= 1 ? L"\"@\"" : L"\" # ##0.00 \""); });
    // Item rows count from 1 because row 0 is the heading row, hence the inclusive end.
    for (int r = 1; r <= rows; ++r)
        row([&, r](int c) { return Cell(cells, items, r, c); });
    // As column 4 is never exported, only columns 2 and 3 can be flagged true, and none in the
    // short variant.
    row([this](int c) { return std::wstring(!m_bShort && c >= 2 && c <= 4 ? L"#TRUE#" : L"#FALSE#"); });
}
