/*
 * Turns the rows of a parsed CSV source into a dBASE table. Build creates the table from the
 * source's fields, appends a blank record per row and copies into it the bytes FieldBytes makes of
 * the cells. Table errors arrive through the context's handler and cell errors through FieldBytes;
 * the first one stops the build and goes to *problem. The index is made once the rows are in, and
 * a failed Close fails the build too.
 */
#include "CTableBuilder.h"

#include "CCsvTable.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfTable.h"

#include <cstring>

namespace {

// True when the whole cell is a number, trailing spaces allowed: "12 " passes, "12a" stops at 2
// and fails. The cell must be trimmed and not empty, since skipped spaces also count towards used
// > 0.
bool ParseNumber(const std::string& cell, double& value)
{
    std::size_t used = 0;
    value = qlm::ParseDoublePrefix(std::string_view(cell), &used);
    while (used < cell.size() && cell[used] == ' ')
        ++used;
    return used == cell.size() && used > 0;
}

} // namespace

bool CTableBuilder::FieldBytes(char type, int length, int decimals, const std::string& cell, std::string& bytes,
                               std::string* problem)
{
    const auto width = static_cast<std::size_t>(length);
    auto fail = [&](const std::string& what) {
        *problem = what + ": '" + cell + "'";
        return false;
    };
    // The field's blank value, which an empty number, date or integer cell returns as it is:
    // spaces, or zero bytes for the binary type I.
    bytes.assign(width, ' ');
    if (type == 'I')
        bytes.assign(width, '\0');
    const std::string trimmed = qlm::Narrow(qlm::Trim(qlm::FromUtf8(cell)));
    switch (type) {
    case 'C': {
        bool lossy = false;
        // Texts are taken from the cell itself, not from trimmed, so leading spaces are kept. The
        // width is checked after the conversion, in OEM bytes.
        const std::string text = qlm::CCodePage::Oem().FromWide(qlm::FromUtf8(cell), &lossy);
        if (lossy)
            return fail("a character the OEM page cannot hold");
        if (text.size() > width)
            return fail("longer than " + std::to_string(length) + " bytes");
        bytes.replace(0, text.size(), text);
        return true;
    }
    case 'N':
    case 'F': {
        if (trimmed.empty())
            return true;
        double value = 0;
        if (!ParseNumber(trimmed, value))
            return fail("not a number");
        const std::string text = qlm::Narrow(qlm::FormatFixed(value, decimals));
        if (text.size() > width)
            return fail("too wide for " + std::to_string(length) + " characters");
        // Right-aligned: 3.5 with 2 decimals in 8 characters is "3.50", put at offset 8 - 4 = 4.
        bytes.replace(width - text.size(), text.size(), text);
        return true;
    }
    case 'L':
        // Only the first letter counts, so "true", "T" and "yes" all give T. The result is one
        // byte, whatever the length.
        if (trimmed.empty())
            bytes.assign(1, '?');
        else if (std::strchr("TtYy", trimmed[0]))
            bytes.assign(1, 'T');
        else if (std::strchr("FfNn", trimmed[0]))
            bytes.assign(1, 'F');
        else
            return fail("not a logical value");
        return true;
    case 'D':
        if (trimmed.empty())
            return true;
        if (trimmed.size() != 8 || trimmed.find_first_not_of("0123456789") != std::string::npos)
            return fail("not a date YYYYMMDD");
        bytes = trimmed;
        return true;
    case 'I': {
        if (trimmed.empty())
            return true;
        double value = 0;
        if (!ParseNumber(trimmed, value) || value != static_cast<double>(static_cast<long long>(value)) ||
            value < -2147483648.0 || value > 2147483647.0)
            return fail("not a 4-byte integer");
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        // Low byte first: 258 is stored as 02 01 00 00 and -1 as four FF bytes. The field's length
        // must be at least 4, as bytes was sized from it.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        return true;
    }
    default:
        return fail(std::string("cells of type ") + type + " cannot be written");
    }
}

bool CTableBuilder::Build(const CCsvTable& source, const std::wstring& tablePath, std::string* problem)
{
    qlm::CDbfContext context;
    std::string reported;
    // Keeps the first report only, so a later one can't hide the cause.
    context.SetHandler([&reported](const qlm::CDbfErrorReport& report) {
        if (reported.empty())
            reported = "error " + std::to_string(report.code) + ": " + report.detail;
    });
    qlm::CDbfTable* table = qlm::CDbfTable::Create(context, tablePath, source.Fields());
    if (!table) {
        *problem = reported;
        return false;
    }
    std::string bytes;
    int rowNumber = 0;
    for (const std::vector<std::string>& row : source.Rows()) {
        ++rowNumber;
        if (table->AppendBlank() != 0) {
            *problem = reported;
            return false;
        }
        // Cells match fields by position; a shorter row leaves its remaining fields as AppendBlank
        // made them.
        for (std::size_t i = 0; i < row.size(); ++i) {
            qlm::CDbfColumn* column = table->FieldAt(static_cast<int>(i));
            std::string why;
            if (!FieldBytes(column->Type(), column->Length(), column->Decimals(), row[i], bytes, &why)) {
                *problem = "row " + std::to_string(rowNumber) + ", field " + column->Name() + ": " + why;
                return false;
            }
            std::memcpy(column->Ptr(), bytes.data(), bytes.size());
        }
        // The record was written through raw pointers, so the table has to be told of the change.
        table->Changed();
    }
    if (!source.Tags().empty() && !table->CreateIndex(L"", source.Tags())) {
        *problem = reported;
        return false;
    }
    // A report fails the build even where the calls themselves returned success.
    if (table->Close() != 0 || !reported.empty()) {
        *problem = reported;
        return false;
    }
    return true;
}
