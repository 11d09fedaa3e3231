// The table of a sheet block in the values file: the kinds, titles,
// alignments and number formats of the exported columns, the item rows (the
// JS rows of a run's ends deferred to the end), and the flags of the columns
// the helper totals. The reference column brings its split-off parameters;
// the item-mark column may bring the mark again and a group number.

#include "bom/CExport.h"

#include "bomdata/CBillOfMaterials.h"
#include "bomdata/CBomColumnKinds.h"
#include "bom/SheetValueLines.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextFormat.h"
#include "platform/base/TextUtil.h"
#include "platform/core/FrameworkText.h"
#include "ranges/CRangeExportTraits.h"
#include "runs/CRun.h"

namespace {

constexpr UINT kTableParametersTitle = 31485;
constexpr UINT kTableMarkTitle = 31462;
constexpr UINT kGroupTitle = 30216;

// Extras have no bill column of their own; their content is worked out from the columns before
// them or from the row.
enum class Extra { none, parameters, mark, group };

// One field of the table: a bill column, or an extra after one.
struct Field {
    // For an extra this is the bill column it follows, whose kind it also copies.
    int column = 0;
    int kind = 20;
    Extra extra = Extra::none;
};

std::wstring TableRunProp(const CRun* run, std::wstring_view name)
{
    const std::wstring* value = run ? run->GetProp(name) : nullptr;
    return value ? *value : std::wstring();
}

// Switch A repeats the item mark after column 1; B adds a group number.
struct Switches {
    bool a = false;
    bool b = false;
};

// A total grid or a missing run gets neither switch. The result fixes the column count, so it must
// be known before any line of the table is written.
Switches WorkOutSwitches(const CRun* run, bool total)
{
    Switches on;
    if (total || !run)
        return on;
    const std::wstring group = TableRunProp(run, L"INDEXGRP");
    // A missing INDEXGRP counts as 1, so such a run passes the positive-group test below.
    const int value = group.empty() ? 1 : qlm::ParseIntOrZero(group);
    const bool endsInA = !group.empty() && group.back() == L'a';
    // A group such as "0" turns both switches off, even for a catalogue that otherwise always
    // repeats the mark.
    if (!group.empty() && value <= 0 && !endsInA)
        return on;
    const std::wstring catalog = TableRunProp(run, L"Catalog");
    // The mark goes by the code's letters in either case, the group number
    // by the code as written.
    const MarkRepeat repeat = ExportTraitsOf(qlm::ToUpper(catalog)).markRepeat;
    const int groupCalibre = ExportTraitsOf(catalog).groupNumberCalibre;
    const int calibre = qlm::ParseIntOrZero(TableRunProp(run, L"Calibre"));
    on.a = repeat == MarkRepeat::kAlways || (repeat == MarkRepeat::kWhenGroupPositive && value > 0);
    // The test for a positive groupCalibre keeps a catalogue without a group calibre from matching
    // a run whose calibre reads as 0.
    on.b = endsInA && groupCalibre > 0 && calibre == groupCalibre;
    return on;
}

// Sets the field order that the head, item and flag lines share. With column 1 and a reference
// column 2 exported and both switches on, the order is 1, mark, group, 2, parameters: five fields.
std::vector<Field> ExportedFields(const CBillOfMaterials& bill, Switches on)
{
    std::vector<Field> fields;
    for (int c = 1; c < bill.GetColumnCount(); ++c) {
        const CBOMColumn* column = bill.GetColumn(c);
        // An unexported column takes its extras with it: if column 1 is skipped here, neither mark
        // nor group number appears.
        if (!column || column->m_nSheet <= 0)
            continue;
        fields.push_back({c, column->m_nKind, Extra::none});
        // Parameters must come after their reference column, because ItemLine fills the split
        // there and reads it here.
        if (column->m_nKind == CBillOfMaterials::kindRef)
            fields.push_back({c, column->m_nKind, Extra::parameters});
        if (c == 1 && on.a) {
            fields.push_back({c, column->m_nKind, Extra::mark});
            // The group number depends on the repeated mark; switch B alone adds no field.
            if (on.b)
                fields.push_back({c, column->m_nKind, Extra::group});
        }
    }
    return fields;
}

// These codes stand in the kinds line where a bill column has "c" and its kind number.
const wchar_t* ExtraKind(Extra extra)
{
    switch (extra) {
    case Extra::parameters:
        return L"c21";
    case Extra::mark:
        return L"c23";
    case Extra::group:
        return L"c24";
    case Extra::none:
        break;
    }
    return L"";
}

const wchar_t* AlignmentLetter(int alignment)
{
    switch (alignment) {
    case 0:
        return L"l";
    case 1:
        return L"c";
    case 2:
        return L"r";
    // HeadLines passes -1 for a missing column, which ends here with an empty entry.
    default:
        return L"";
    }
}

// The texts carry their own quotes, so HeadLines joins them as they are. A kind that is not in the
// table is formatted as text.
const wchar_t* NumberFormat(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    switch (row ? row->format : CBomColumnKind::Format::text) {
    case CBomColumnKind::Format::count:
        return L"\"0\"";
    case CBomColumnKind::Format::unitPrice:
        return L"\" # ##0.00## \"";
    case CBomColumnKind::Format::money:
        return L"\" # ##0.00 \"";
    case CBomColumnKind::Format::thousandths:
        return L"\" # ##0.000 \"";
    case CBomColumnKind::Format::text:
        break;
    }
    return L"\"@\"";
}

bool IsQuotedKind(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row && row->quoted;
}

bool IsTotalledKind(int kind)
{
    const CBomColumnKind* row = CBomColumnKinds::Find(kind);
    return row && row->totalled;
}

// A JS row of a run's end ("...AM" or "...FM" as its first word) goes after
// the other item rows.
bool IsDeferredRow(const CBillOfMaterials& bill, int row)
{
    const std::wstring reference = bill.GetCellText(row, CBillOfMaterials::kindRef).value_or(L"");
    if (!reference.starts_with(L"JS"))
        return false;
    std::wstring_view word = reference;
    // Only the first word counts: "JS12AM left" is deferred, while "JS12 AM" gives "JS12" and is
    // not. Without a space or line feed the whole text is the word.
    const std::size_t end = word.find_first_of(L" \n");
    if (end != std::wstring_view::npos && end > 0)
        word = word.substr(0, end);
    return word.ends_with(L"AM") || word.ends_with(L"FM");
}

// Adds commas and the line end but no quoting, so each field must arrive ready to write.
std::wstring Joined(const std::vector<std::wstring>& fields)
{
    std::wstring line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += L',';
        line += fields[i];
    }
    return line + L"\r\n";
}

// Writes the lines of one table from one field list, so every line has the same number of entries.
// It keeps a reference to the bill, which must outlive it. ItemLine advances the group count, so
// each row is to be written once, in output order, with a new writer per table.
class CTableWriter {
public:
    CTableWriter(const CBillOfMaterials& bill, std::vector<Field> fields) : m_grid(bill), m_fields(std::move(fields)) {}

    std::wstring HeadLines() const
    {
        std::vector<std::wstring> kinds;
        std::vector<std::wstring> titles;
        std::vector<std::wstring> alignments;
        std::vector<std::wstring> formats;
        // Holds the alignment of the last bill column, which the parameters and mark fields after
        // it take over; the group number is centred instead.
        std::wstring letter;
        for (const Field& field : m_fields) {
            if (field.extra == Extra::none) {
                kinds.push_back(qlm::FormatText(L"c%d", field.kind));
                // Row 0 of the bill holds the column titles, cleaned the same way as item cells.
                titles.push_back(
                    QuotedValue(qlm::TrimRight(CleanCellText(m_grid.Cells().CellText(0, field.column), L','))));
                const CBOMColumn* column = m_grid.GetColumn(field.column);
                letter = AlignmentLetter(column ? column->m_nAlign : -1);
                alignments.push_back(letter);
                formats.push_back(NumberFormat(field.kind));
                continue;
            }
            kinds.push_back(ExtraKind(field.extra));
            const UINT title = field.extra == Extra::parameters ? kTableParametersTitle
                               : field.extra == Extra::mark     ? kTableMarkTitle
                                                                : kGroupTitle;
            titles.push_back(QuotedValue(AfxLoadString(title)));
            alignments.push_back(field.extra == Extra::group ? std::wstring(L"c") : letter);
            formats.push_back(L"\"@\"");
        }
        return Joined(kinds) + Joined(titles) + Joined(alignments) + Joined(formats);
    }

    // Walks the fields from left to right. Bill columns leave their mark and reference split in
    // the locals, and the extras after them pick these up, so the field order matters.
    std::wstring ItemLine(int row)
    {
        std::vector<std::wstring> cells;
        std::wstring mark;
        CRefSplit split;
        for (const Field& field : m_fields) {
            switch (field.extra) {
            case Extra::none: {
                std::wstring text = CleanCellText(m_grid.Cells().CellText(row, field.column), L',');
                if (field.kind == CBillOfMaterials::kindRef) {
                    // The head stays in the reference column and the tail goes to the parameters
                    // field.
                    split = SplitAtParameters(text);
                    text = split.m_strHead;
                }
                text = qlm::TrimRight(text);
                // Taken after trimming, so the repeated mark equals the text in column 1.
                if (field.column == 1)
                    mark = text;
                cells.push_back(IsQuotedKind(field.kind) ? QuotedValue(text) : BareValue(text));
                break;
            }
            case Extra::parameters:
                cells.push_back(QuotedValue(qlm::Trim(split.m_strTail)));
                break;
            case Extra::mark:
                cells.push_back(QuotedValue(mark));
                break;
            case Extra::group:
                cells.push_back(QuotedValue(GroupNumber(row)));
                break;
            }
        }
        return Joined(cells);
    }

    std::wstring FlagsLine() const
    {
        std::vector<std::wstring> flags;
        // An extra is never totalled, even though it copies the kind of the column before it.
        for (const Field& field : m_fields)
            flags.push_back(field.extra == Extra::none && IsTotalledKind(field.kind) ? L"#TRUE#" : L"#FALSE#");
        return Joined(flags);
    }

private:
    // Empty before the first dependent letter; a line "a" takes the next
    // number and its following letters share it.
    std::wstring GroupNumber(int row)
    {
        const std::wstring letters = m_grid.GetCellText(row, CBillOfMaterials::kindGroupLetter).value_or(L"");
        const wchar_t letter = letters.empty() ? L'\0' : letters.back();
        // This also catches an empty text, whose letter is the null character, as well as digits
        // and capitals.
        if (letter < L'a')
            return {};
        // Last letters none, a, b, a in successive rows give "", "01", "01" and "02".
        if (letter == L'a')
            ++m_nGroup;
        return qlm::FormatText(L"%02d", m_nGroup);
    }

    const CBillOfMaterials& m_grid;
    std::vector<Field> m_fields;
    int m_nGroup = 0;
};

} // namespace

void CExport::WriteTable(std::wstring& out, const CExportedGrid& exported) const
{
    const CBillOfMaterials& bill = *exported.m_pBill;
    std::vector<Field> fields = ExportedFields(bill, WorkOutSwitches(exported.m_pRun, exported.m_bTotal));
    const int items = bill.GetItemCount() - 1;
    // The field count must be read before the list is moved into the writer on the next statement.
    // The row count includes the deferred rows.
    out += qlm::FormatText(L"%d,%d", items, static_cast<int>(fields.size())) + L"\r\n";
    CTableWriter writer(bill, std::move(fields));
    out += writer.HeadLines();
    // Deferred rows keep their order among themselves. Group numbers follow the order of writing,
    // so these rows continue the count reached by the others.
    std::vector<int> deferred;
    for (int row = 1; row <= items; ++row) {
        if (IsDeferredRow(bill, row))
            deferred.push_back(row);
        else
            out += writer.ItemLine(row);
    }
    for (int row : deferred)
        out += writer.ItemLine(row);
    out += writer.FlagsLine();
}
