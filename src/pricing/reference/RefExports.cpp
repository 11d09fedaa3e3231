/*
 * Turns the form's results table into CSV or XML text. Both exports get their blocks from Blocks,
 * make each one the model's current line and then read its cells through GetItemText, with mode 1
 * for single lines and mode 2 for the summary. That makes the current line shared state: it has to
 * be set before any cell is read, and CurrentLineKeeper puts it back at the end. The same node
 * helpers name the exported scope in the file name and in the compiled XML description.
 */
#include "pricing/reference/RefExports.h"

#include "platform/base/TextFormat.h"
#include "pricing/reference/CRefFormModel.h"

#include <cmath>
#include <cwctype>
#include <map>

namespace {

constexpr std::array<unsigned, 4> kExportFamilyTexts = {31001, 31002, 32059, 32060};
// Indexed by kind, so the entries must stay in the order of the kind numbers.
constexpr std::array<unsigned, kRefKinds> kKindTexts = {32064, 32063, 32231, 32062, 32061, 32419, 32276, 32420, 32233};
constexpr const wchar_t* kEol = L"\r\n";

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring FamilyText(const CRefFormModel& model, int family)
{
    return RefExportFamilyText(model, family);
}

// The reference of an item without an appended second reference.
std::wstring FirstReference(const std::wstring& reference)
{
    // The separator is line feed then carriage return, the reverse of kEol. Without one, find
    // gives npos and the whole reference is returned.
    return reference.substr(0, reference.find(L"\n\r"));
}

// Restores the form's current line when an export ends.
class CurrentLineKeeper {
public:
    // The destructor restores the line on every way out, exceptions included. The model is held by
    // reference and must outlive the keeper.
    explicit CurrentLineKeeper(CRefFormModel& model) : m_model(model), m_nSaved(model.m_nCurLine) {}
    ~CurrentLineKeeper() { m_model.m_nCurLine = m_nSaved; }
    // A copy would write the saved line back a second time, at the end of its own life.
    CurrentLineKeeper(const CurrentLineKeeper&) = delete;
    CurrentLineKeeper& operator=(const CurrentLineKeeper&) = delete;

private:
    CRefFormModel& m_model;
    int m_nSaved;
};

} // namespace

std::wstring RefExportFamilyText(const CRefFormModel& model, int family)
{
    // The range test comes before the cast, so a negative family cannot turn into a huge index.
    return family >= 0 && family < 4 ? model.m_text(kExportFamilyTexts[static_cast<std::size_t>(family)]) : std::wstring();
}

std::wstring RefExportProductCode(const CRefFormModel& model, int kind)
{
    return Upper(RefProductCode(kind, model.m_nSpecialMode));
}

std::wstring RefExportNodeText(const CRefFormModel& model)
{
    const int node = model.SelectedNode();
    if (node == CRefFormModel::kNodeRoot)
        return model.m_text(31005);
    // Family nodes count down from -2000: node -2002 is family 2.
    if (CRefFormModel::IsFamilyNode(node))
        return FamilyText(model, -2000 - node);
    if (CRefFormModel::IsKindNode(node)) {
        int family = 0, kind = 0;
        CRefFormModel::SplitNode(node, family, kind);
        return FamilyText(model, family) + L" - " + Upper(RefProductCode(kind, model.m_nSpecialMode));
    }
    // Nodes from 0 up are line indices. A node that fits none of these cases gives an empty text,
    // which RefExportFileName leaves out together with its " - ".
    if (node >= 0 && node < model.LineCount()) {
        const CRefLine& line = model.Line(node);
        return FamilyText(model, line.m_nFamily) + L" - " + Upper(RefProductCode(line.m_nKind, model.m_nSpecialMode)) +
               L" - " + line.m_strLabel;
    }
    return {};
}

std::wstring RefExportFileName(const CRefFormModel& model, std::wstring_view title, std::wstring_view extension)
{
    std::wstring name(title);
    // Compared in upper case, so "Hall.ref" and "Hall.Ref" both become "Hall".
    if (name.size() >= 4 && Upper(name.substr(name.size() - 4)) == L".REF")
        name.erase(name.size() - 4);
    if (model.SelectedNode() != CRefFormModel::kNodeRoot) {
        std::wstring scope = RefExportNodeText(model);
        for (wchar_t& c : scope)
            if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
                c = L'_';
        if (!scope.empty())
            name += L" - " + scope;
    }
    return name + L"." + std::wstring(extension);
}

namespace {

// The lines a block is written for: the lines under the node, or the
// summary line.
std::vector<int> Blocks(const CRefFormModel& model, bool compiled)
{
    // LineCount() itself, one past the last ordinary index, addresses the summary line.
    return compiled ? std::vector<int>{model.LineCount()} : RefExportLines(model);
}

// The compiled coefficient of a reference: the coefficient of the kinds of
// the lines holding it when they share one, else their mean weighted by
// quantity; 0 when no line holds it.
double CompiledCoefficient(const CRefFormModel& model, const std::wstring& reference)
{
    // Both sides are cut to their first reference, so an item with an appended second reference
    // still counts towards the same row.
    const std::wstring wanted = FirstReference(reference);
    double weighted = 0;
    long long quantity = 0;
    std::map<double, int> seen;
    for (int index : RefExportLines(model)) {
        const CRefLine& line = model.Line(index);
        const double coef = model.m_params.KindCoef(line.m_nKind);
        // Three pieces at 0.8 and one at 1.0 give 3.4 / 4 = 0.85.
        for (const CRefItem& item : line.m_items)
            if (FirstReference(item.m_strRef) == wanted) {
                weighted += coef * item.m_nQty;
                quantity += item.m_nQty;
                ++seen[coef];
            }
    }
    if (seen.empty())
        return 0;
    // The shared coefficient is returned as it is, without a division, so it also holds when the
    // quantities add up to 0.
    if (seen.size() == 1)
        return seen.begin()->first;
    return quantity != 0 ? weighted / static_cast<double>(quantity) : 0;
}

} // namespace

std::vector<int> RefExportLines(const CRefFormModel& model)
{
    std::vector<int> lines;
    // Row 0 asks for the number of rows; rows 1 to count then give line indices, and negative
    // answers are skipped.
    const int count = model.FindNodeRow(0);
    for (int n = 1; n <= count; ++n)
        if (const int index = model.FindNodeRow(n); index >= 0)
            lines.push_back(index);
    return lines;
}

std::wstring RefCsvField(std::wstring_view text)
{
    // A field without any of these characters is returned unquoted; one such as 2";A becomes
    // "2"";A".
    if (text.find_first_of(L";\"\r\n") == std::wstring_view::npos)
        return std::wstring(text);
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    return quoted + L"\"";
}

std::wstring RefCsvText(CRefFormModel& model, bool compiled)
{
    CurrentLineKeeper keep(model);
    const bool packaging = compiled && model.m_bPackaging;
    const int mode = compiled ? 2 : 1;
    std::wstring out;
    std::wstring text;
    bool titles = true;
    for (int index : Blocks(model, compiled)) {
        model.m_nCurLine = index;
        std::vector<int> columns;
        // The title row is probed for each column, and -4 means the column is not shown. This is
        // repeated for each block, after the current line is set. A compiled export with packaging
        // also drops column 6.
        for (int column = 0; column <= 6; ++column)
            if (model.GetItemText(0, column, text, mode) != -4 && !(packaging && column == 6))
                columns.push_back(column);
        // Row 10000 asks for the number of rows instead of a cell.
        const int rows = model.GetItemText(10000, 0, text, mode);
        // Row 0 holds the titles, so only the first block starts there: two lines of three rows
        // each write rows 0 to 3, then 1 to 3.
        for (int row = titles ? 0 : 1; row <= rows; ++row) {
            // The description goes in just before row 1, so a line without rows gets none. Its
            // text stands in column 2 and the other columns stay empty: with columns 0 to 4 it
            // reads ";;text;;".
            if (row == 1 && !compiled) {
                const CRefLine& line = model.Line(index);
                for (int column : columns) {
                    if (column == 0)
                        continue;
                    out += L";";
                    if (column == 2) {
                        // The check keeps a kind outside the table from indexing past it.
                        const std::wstring kind = IsRefKind(line.m_nKind)
                                                      ? model.m_text(kKindTexts[static_cast<std::size_t>(line.m_nKind)])
                                                      : std::wstring();
                        out += RefCsvField(FamilyText(model, line.m_nFamily) + L" - " + kind + L" - " + line.m_strLabel);
                    }
                }
                out += kEol;
            }
            // -3 marks a row to leave out. The test follows the description, which is therefore
            // written even when row 1 is skipped.
            if (model.GetItemText(row, 0, text, mode) == -3)
                continue;
            std::wstring record;
            for (int column : columns) {
                model.GetItemText(row, column, text, mode);
                // Compared with the first shown column instead of 0, as column 0 itself may be
                // hidden.
                if (column != columns.front())
                    record += L";";
                record += RefCsvField(text);
            }
            out += record + kEol;
        }
        titles = false;
    }
    return out;
}

std::wstring EscapeXml(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // The entity cases continue the loop over the text, so only other characters reach the
        // range test below. A tab or line break passes it, while a control character such as 0x1
        // is dropped.
        switch (c) {
        case L'&': out += L"&amp;"; continue;
        case L'\'': out += L"&apos;"; continue;
        case L'>': out += L"&gt;"; continue;
        case L'<': out += L"&lt;"; continue;
        case L'"': out += L"&quot;"; continue;
        default: break;
        }
        const auto code = static_cast<std::uint32_t>(c);
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
        if (allowed)
            out += c;
    }
    return out;
}

std::wstring RefXmlText(CRefFormModel& model, bool compiled, const std::wstring& configurator)
{
    CurrentLineKeeper keep(model);
    const int mode = compiled ? 2 : 1;
    std::wstring out;
    auto put = [&out](int depth, const std::wstring& line) { out += std::wstring(static_cast<std::size_t>(depth), L'\t') + line + kEol; };
    // The value is written as given: text from the table or the model must go through EscapeXml
    // before it gets here.
    auto element = [&put](int depth, const wchar_t* name, const std::wstring& value) {
        put(depth, std::wstring(L"<") + name + L">" + value + L"</" + name + L">");
    };
    put(0, L"<SectionConfiguration Code=\"Merquin\" NomConfigurateur=\"" + EscapeXml(configurator) +
               L"\" Version=\"3.0.0\">");
    put(1, L"<Lignes>");
    std::wstring text;
    for (int index : Blocks(model, compiled)) {
        model.m_nCurLine = index;
        // In a compiled export this is the summary line, whose own fields are not used below; the
        // description comes from the selected node.
        const CRefLine& line = model.Line(index);
        put(2, L"<Ligne>");
        const std::wstring description =
            compiled ? RefExportNodeText(model)
                     : FamilyText(model, line.m_nFamily) + L" - " +
                           Upper(RefProductCode(line.m_nKind, model.m_nSpecialMode)) + L" - " + line.m_strLabel;
        element(3, L"Description", EscapeXml(description));
        element(3, L"Discount", L"1000");
        put(3, L"<Lignes>");
        const int rows = model.GetItemText(10000, 0, text, mode);
        for (int row = 1; row <= rows; ++row) {
            std::wstring reference;
            // The same call fetches the reference and reports a row to skip.
            if (model.GetItemText(row, 0, reference, mode) == -3)
                continue;
            std::wstring designation;
            std::wstring quantity;
            model.GetItemText(row, 2, designation, mode);
            model.GetItemText(row, 4, quantity, mode);
            // A compiled row can merge items from lines of different kinds, so its coefficient is
            // worked out again from those lines.
            const double coef = compiled ? CompiledCoefficient(model, reference) : model.m_params.KindCoef(line.m_nKind);
            put(4, L"<Ligne>");
            element(5, L"Description", EscapeXml(designation));
            // Written in thousandths and cut, not rounded: 0.7255 gives 725.
            element(5, L"Discount", qlm::FormatText(L"%d", static_cast<long long>(std::trunc(coef * 1000))));
            put(5, L"<Lignes />");
            element(5, L"PartNumber", EscapeXml(reference));
            element(5, L"NetPrice", L"0");
            element(5, L"Quantity", EscapeXml(quantity));
            put(4, L"</Ligne>");
        }
        put(3, L"</Lignes>");
        put(3, L"<PartNumber />");
        element(3, L"NetPrice", L"0");
        element(3, L"Quantity", L"1");
        put(2, L"</Ligne>");
    }
    put(1, L"</Lignes>");
    put(1, L"<Documents />");
    put(1, L"<DiversTarifs />");
    put(0, L"</SectionConfiguration>");
    return out;
}

std::wstring RefExportLength(const CRefLine& line)
{
    const int code = line.m_aCounters[36];
    if (line.m_nKind != kRefKindJBX || code <= 0)
        return qlm::FormatText(L"%d", line.m_nLength);
    // The digits after the code's leading 1, read as a fraction of a metre.
    const std::wstring digits = std::to_wstring(code).substr(1);
    // A code of 1 has no digits after the leading 1 and exports the whole length.
    if (digits.empty())
        return qlm::FormatText(L"%d", line.m_nLength);
    // One digit counts as tenths, and digits past the second are ignored: a length of 12 gives
    // 12.50 with code 15 and 12.53 with code 1534.
    const int hundredths = digits.size() == 1 ? 10 * (digits[0] - L'0') : std::stoi(digits.substr(0, 2));
    return qlm::FormatText(L"%.2f", line.m_nLength + hundredths / 100.0);
}
