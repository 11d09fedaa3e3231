/*
 * Builds the values text in one pass: RefSheetText creates a CSheetWriter, which writes the
 * project block and then one block per exported line. Cell texts come from the model's
 * GetItemText, which works on the model's current line, so the writer moves that line along and a
 * keeper object restores it. The blocks print the weight stored in each line, so RefSheetWeights
 * has to run before RefSheetText for those weights to be current. Both use BlockLines and
 * therefore cover the same lines.
 */
#include "pricing/reference/RefSheetValues.h"

#include "bom/SheetValueLines.h"
#include "platform/base/TextFormat.h"
#include "pricing/reference/CRefFormModel.h"
#include "pricing/reference/CRefTables.h"
#include "pricing/reference/RefExports.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace {

constexpr int kSheetRowCount = 10000;
constexpr int kLabourColumn = 6;
// This array and kNumberFormats are indexed by the model's column number, 0 to kLabourColumn, not
// by the position in the written table. A new column needs an entry in both.
constexpr std::array<const wchar_t*, 7> kFormatCodes = {L"c0", L"c18", L"c14", L"c7", L"c1", L"c17", L"c11"};
constexpr std::array<const wchar_t*, 7> kNumberFormats = {L"\"@\"",         L"\"@\"",       L"\"@\"",
                                                          L"\" # ##0.00## \"", L"\" # ##0 \"", L"\" # ##0.00 \"",
                                                          L"\" # ##0.00 \""};
constexpr std::array<const wchar_t*, 5> kConductorTexts = {L"L+N+PE", L"3L+N+PE", L"L+N+PE/L+N+PE",
                                                           L"3L+N+PE/L+N+PE", L"3L+N+PE/3L+N+PE"};

// Puts the form's current line and decimal separator back when writing ends.
class FormStateKeeper {
public:
    explicit FormStateKeeper(CRefFormModel& model)
        : m_model(model), m_nLine(model.m_nCurLine), m_chDecimal(model.m_chDecimal)
    {
    }
    // Restoring in the destructor also covers an exception thrown while the text is being built.
    ~FormStateKeeper()
    {
        m_model.m_nCurLine = m_nLine;
        m_model.m_chDecimal = m_chDecimal;
    }
    FormStateKeeper(const FormStateKeeper&) = delete;
    FormStateKeeper& operator=(const FormStateKeeper&) = delete;

private:
    CRefFormModel& m_model;
    int m_nLine;
    wchar_t m_chDecimal;
};

std::wstring WeightText(double kilograms, const wchar_t* zero)
{
    // Only an exact zero takes the caller's text; 0.004 kg still prints as "0.00".
    return kilograms != 0.0 ? qlm::FormatText(L"%.2f", kilograms) : std::wstring(zero);
}

// The lines that get a block: the lines under the node, or the summary line.
std::vector<int> BlockLines(const CRefFormModel& model, bool compiled)
{
    // The summary line is addressed with the index LineCount().
    return compiled ? std::vector<int>{model.LineCount()} : RefExportLines(model);
}

class CSheetWriter {
public:
    // The mode, 2 for compiled and 1 for per-line, goes into every GetItemText call of the writer.
    // RefSheetColumns picks the same mode from the same flag, so columns and cells match.
    CSheetWriter(CRefFormModel& model, bool compiled)
        : m_model(model), m_bCompiled(compiled), m_bPackaging(compiled && model.m_bPackaging),
          m_nMode(compiled ? 2 : 1), m_columns(RefSheetColumns(model, compiled))
    {
    }

    std::wstring Write(const CLinearExportProject& project, double totalWeight)
    {
        FormStateKeeper keep(m_model);
        // The discount of a per-line export is the coefficient of the line
        // that was current when the export started.
        const int current = m_model.m_nCurLine;
        const CRefLine* currentLine =
            current >= 0 && current <= CRefFormModel::kMaxLines ? &m_model.Line(current) : nullptr;
        // Three significant digits: a coefficient of 0.8547 becomes "0.855". Without a valid
        // current line KindCoef is asked for kind -1. A compiled export takes the summary line's
        // remark as its discount instead.
        m_discount = m_bCompiled ? m_model.SummaryLine().m_strRemark
                                 : qlm::FormatText(L"%.3g", m_model.m_params.KindCoef(currentLine ? currentLine->m_nKind : -1));
        // Switched before WriteProject, because the totals of the project block already come from
        // GetItemText.
        m_model.m_chDecimal = L'.';
        std::wstring out;
        WriteProject(out, project, totalWeight);
        out += L"-,-,-\r\n";
        const std::vector<int> lines = BlockLines(m_model, m_bCompiled);
        out += qlm::FormatText(L"%d\r\n", static_cast<int>(lines.size()));
        for (int index : lines) {
            // Text passes no line to GetItemText, so the current line must be set before the block
            // is written; otherwise the block would show another line's rows and totals.
            m_model.m_nCurLine = index;
            WriteBlock(out, m_model.Line(index));
        }
        return out;
    }

private:
    std::wstring Text(int row, int column) const
    {
        std::wstring text;
        m_model.GetItemText(row, column, text, m_nMode);
        return text;
    }

    void WriteProject(std::wstring& out, const CLinearExportProject& p, double totalWeight) const
    {
        const std::vector<std::pair<const wchar_t*, const std::wstring*>> head = {
            {L"FolderNo", &p.numAff},   {L"FollowedBy", &p.creator},         {L"UserName", &p.userName},
            {L"UserDept", &p.userDept}, {L"UserPhone", &p.userPhone},        {L"UserFax", &p.userFax},
            {L"UserMail", &p.userMail}, {L"CreationDate", &p.creationDate}, {L"Title", &p.name}};
        for (const auto& [name, value] : head)
            WriteNamedValue(out, name, *value, L'@');
        const std::vector<std::wstring> comment = CommentLines(p.comment, 3);
        for (std::size_t i = 0; i < comment.size(); ++i)
            WriteNamedValue(out, qlm::FormatText(L"Comment%d", static_cast<int>(i + 1)), comment[i], L'@');
        // The list below stores addresses of strings, so these two need names that live until the
        // loop has run; temporaries would leave dangling pointers.
        const std::wstring blank = L" ";
        const std::wstring empty;
        const CRefParams& params = m_model.m_params;
        const std::vector<std::pair<const wchar_t*, const std::wstring*>> tail = {
            {L"Modification", &p.modificationDate},
            {L"Unit", &blank},
            {L"Name", &p.client},
            {L"Company", &p.societe},
            {L"Address", &p.adresse},
            {L"ZipCode", &p.codePostal},
            {L"City", &p.ville},
            {L"Phone", &p.telephone},
            {L"Fax", &p.fax},
            {L"QuoteIssueDate", &p.devisDate},
            {L"OrderDate", &p.commande},
            {L"Delivery", &p.delai},
            {L"DeliveryDate", &p.livraison},
            {L"PriceList", &params.m_strPriceListName},
            {L"PriceListMoney", &params.m_strPriceListName2},
            {L"ProductLine", &empty}};
        for (const auto& [name, value] : tail)
            WriteNamedValue(out, name, *value, L'@');
        WriteNamedValue(out, L"TotalPrice", Text(-2, 5), L'N');
        WriteNamedValue(out, L"Discount", m_discount, L'N');
        // Under packaging the project block keeps this name with the value 0, while WriteBlock
        // drops its labour value altogether.
        WriteNamedValue(out, L"TotalLabourTime", m_bPackaging ? std::wstring(L"0") : Text(-2, kLabourColumn), L'N');
        WriteNamedValue(out, L"Compil", m_bCompiled ? L"#TRUE#" : L"#FALSE#", L'B');
        WriteNamedValue(out, L"Packaging", m_bPackaging ? L"#TRUE#" : L"#FALSE#", L'B');
        WriteNamedValue(out, L"TotalWeight", WeightText(totalWeight, L"0"), L'N');
    }

    void WriteBlock(std::wstring& out, const CRefLine& line) const
    {
        const std::wstring heading = m_bCompiled ? RefExportNodeText(m_model) : line.m_strLabel;
        out += QuotedValue(heading) + L"\r\n";
        WriteNamedValue(out, L"Line", m_bCompiled ? heading : RefSheetLineText(m_model, line), L'L');
        // Row -1 gives the totals of the current line and row -2 those of the whole export. The
        // single compiled block uses -2, so its total equals TotalPrice in the project block.
        const int totalRow = m_bCompiled ? -2 : -1;
        // An empty total is a pair of double quotes.
        auto total = [&](const wchar_t* name, int column) {
            const std::wstring value = Text(totalRow, column);
            WriteNamedValue(out, name, value, value.empty() ? L'L' : L'l');
        };
        total(L"LineTotal", 5);
        if (!m_bPackaging)
            total(L"LineLabourTime", kLabourColumn);
        const std::vector<std::wstring> remark = CommentLines(line.m_strRemark, 3);
        // The first remark line is written twice, here and again as Remark1 in the loop. Reading
        // entry 0 relies on CommentLines returning at least one entry, even for an empty remark.
        WriteNamedValue(out, L"Remark", remark[0], L'L');
        for (std::size_t i = 0; i < remark.size(); ++i)
            WriteNamedValue(out, qlm::FormatText(L"Remark%d", static_cast<int>(i + 1)), remark[i], L'L');
        WriteNamedValue(out, L"Rising", L"#FALSE#", L'l');
        WriteNamedValue(out, L"Length", RefExportLength(line), L'l');
        WriteNamedValue(out, L"Elbow", qlm::FormatText(L"%d", RefSheetElbows(line)), L'l');
        WriteNamedValue(out, L"Tapoff", qlm::FormatText(L"%d", RefSheetTapOffs(line)), L'l');
        // A zero weight is left empty here, whereas the project block writes "0".
        WriteNamedValue(out, L"LineWeight", WeightText(line.m_dWeight, L""), L'l');
        out += L"-,-\r\n";
        WriteTable(out);
    }

    std::wstring Cell(int row, int column) const
    {
        const std::wstring text = Text(row, column);
        // The title row and columns 0 to 2 hold free text and need quoting; the other cells are
        // written bare.
        return row == 0 || column <= 2 ? QuotedValue(text) : BareValue(text);
    }

    void WriteTable(std::wstring& out) const
    {
        std::wstring ignored;
        // Only the return value of this call matters: it is taken as the number of result rows. A
        // negative return counts as no rows.
        const int rows = std::max(m_model.GetItemText(kSheetRowCount, 0, ignored, m_nMode), 0);
        out += qlm::FormatText(L"%d,%d\r\n", rows, static_cast<int>(m_columns.size()));
        // Writes one comma-separated table row and hands each entry function the model's column
        // number. If column 1 is hidden, m_columns starts 0, 2 and the second cell is built for
        // column 2, so formats and contents stay aligned.
        auto row = [&](auto entry) {
            std::wstring line;
            for (std::size_t i = 0; i < m_columns.size(); ++i)
                line += (i ? L"," : L"") + entry(static_cast<std::size_t>(m_columns[i]));
            out += line + L"\r\n";
        };
        // Four descriptive rows precede the data and one follows it. The row count written above
        // covers the data rows only, so adding or moving a descriptive row changes the layout
        // without showing in that count.
        row([](std::size_t c) { return std::wstring(kFormatCodes[c]); });
        row([this](std::size_t c) { return Cell(0, static_cast<int>(c)); });
        row([](std::size_t c) { return std::wstring(c <= 2 ? L"l" : L"r"); });
        row([](std::size_t c) { return std::wstring(kNumberFormats[c]); });
        // Data starts at row 1 because row 0 holds the column titles.
        for (int r = 1; r <= rows; ++r)
            row([this, r](std::size_t c) { return Cell(r, static_cast<int>(c)); });
        row([](std::size_t c) { return std::wstring(c >= 5 ? L"#TRUE#" : L"#FALSE#"); });
    }

    CRefFormModel& m_model;
    bool m_bCompiled;
    bool m_bPackaging;
    int m_nMode;
    std::vector<int> m_columns;
    std::wstring m_discount;
};

} // namespace

std::wstring RefSheetText(CRefFormModel& model, bool compiled, const CLinearExportProject& project, double totalWeight)
{
    return CSheetWriter(model, compiled).Write(project, totalWeight);
}

std::vector<int> RefSheetColumns(const CRefFormModel& model, bool compiled)
{
    const bool packaging = compiled && model.m_bPackaging;
    std::vector<int> columns;
    std::wstring title;
    // A return of -4 marks a column the form hides; the title text itself is not used.
    for (int column = 0; column <= kLabourColumn; ++column)
        if (model.GetItemText(0, column, title, compiled ? 2 : 1) != -4 && !(packaging && column == kLabourColumn))
            columns.push_back(column);
    return columns;
}

double RefSheetWeights(CRefFormModel& model, bool compiled, CRefTables* tables)
{
    // Close is called further down only if this succeeded. Without tables the loop still runs,
    // which resets the line weights to 0.
    const bool open = tables && tables->Open(model.m_params);
    double sum = 0;
    for (int index : BlockLines(model, compiled)) {
        CRefLine& line = model.Line(index);
        // Cleared first, so that a second call does not add to the weights of the first.
        line.m_dWeight = 0;
        if (open)
            for (const CRefItem& item : line.m_items) {
                int grams = 0;
                // Only the part before the first "\n\r" is looked up; without that separator find
                // returns npos and substr keeps the whole text. An article that is not found adds
                // nothing. Four pieces of 1250 g add 5 kg.
                if (tables->GetArticleWeight(item.m_strRef.substr(0, item.m_strRef.find(L"\n\r")), grams))
                    line.m_dWeight += grams * 0.001 * item.m_nQty;
            }
        sum += line.m_dWeight;
    }
    if (open)
        tables->Close();
    return sum;
}

std::wstring RefSheetLineText(const CRefFormModel& model, const CRefLine& line)
{
    std::wstring text = RefExportFamilyText(model, line.m_nFamily) + L" - " + line.m_strLabel + L" - " +
                        RefExportProductCode(model, line.m_nKind) + qlm::FormatText(L" %d A", line.m_nRating);
    // A conductor code outside the table leaves the suffix out; code 1 adds " - 3L+N+PE".
    if (line.m_nConductors >= 0 && line.m_nConductors < static_cast<int>(kConductorTexts.size()))
        text += std::wstring(L" - ") + kConductorTexts[static_cast<std::size_t>(line.m_nConductors)];
    return text;
}

int RefSheetElbows(const CRefLine& line)
{
    std::vector<int> counters;
    // The numbers are indexes of the line's counters and differ by kind. Kinds without a case keep
    // an empty list and give 0.
    switch (line.m_nKind) {
    case kRefKindJBA:
    case kRefKindJBB: counters = {21, 22}; break;
    case kRefKindJNA: counters = {20, 21, 23}; break;
    case kRefKindJSA:
    case kRefKindJsc:
    case kRefKindJsa:
    case kRefKindJSC: counters = {18, 19, 20, 21, 22}; break;
    default: break;
    }
    long long sum = 0;
    for (int counter : counters)
        sum += std::max(line.Counter(counter), 0);
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

int RefSheetTapOffs(const CRefLine& line)
{
    if (line.m_nKind == kRefKindJBX)
        return 0;
    long long sum = 0;
    for (int slot : line.m_aSlots)
        if (slot > 0)
            sum += CRefLine::SlotCount(slot);
    return static_cast<int>(std::min<long long>(sum, INT_MAX));
}
