/*
 * Builds tables on disk from plain texts and gathers the error codes that the engine reports
 * meanwhile. WriteTable turns the field texts into definitions, creates the table under a
 * RecordingContext of its own, lays out each cell as raw column bytes, then adds the tags and
 * closes. An error that is reported without a failing call still makes the result false.
 */
#include "support/DbfFixture.h"

#include "platform/dbf/CCdxTagDef.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfFieldDef.h"
#include "platform/dbf/CDbfTable.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace qlm::test {

std::vector<CDbfFieldDef> ParseFields(const std::vector<std::string>& specs)
{
    std::vector<CDbfFieldDef> fields;
    for (const std::string& spec : specs) {
        std::istringstream in(spec);
        std::string name, type, length, decimals;
        std::getline(in, name, ':');
        std::getline(in, type, ':');
        std::getline(in, length, ':');
        std::getline(in, decimals, ':');
        // A missing decimals part is allowed: "NAME:C:10" leaves that text empty and gives 0
        // decimals.
        if (type.size() != 1 || length.empty())
            throw std::invalid_argument("bad field " + spec);
        CDbfFieldDef f;
        f.name = name;
        f.type = type[0];
        f.length = std::stoi(length);
        f.decimals = decimals.empty() ? 0 : std::stoi(decimals);
        fields.push_back(f);
    }
    return fields;
}

bool WriteTable(const std::wstring& path, const std::vector<std::string>& fields,
                const std::vector<std::vector<std::string>>& rows, const std::vector<CCdxTagDef>& tags)
{
    RecordingContext recording;
    CDbfTable* table = CDbfTable::Create(recording.Context(), path, ParseFields(fields));
    if (!table)
        return false;
    for (const auto& row : rows) {
        if (table->AppendBlank() != 0)
            return false;
        // Surplus cells are ignored, and fields without a cell keep what AppendBlank left in them.
        for (std::size_t i = 0; i < row.size() && i < static_cast<std::size_t>(table->FieldCount()); ++i) {
            CDbfColumn* c = table->FieldAt(static_cast<int>(i));
            const std::string& cell = row[i];
            const auto width = static_cast<std::size_t>(c->Length());
            std::string bytes(width, ' ');
            if (c->Type() == 'I') {
                // Stored low byte first: 258 becomes 02 01 00 00, and -1 becomes four FF bytes.
                // The field needs a length of at least 4.
                const auto v = static_cast<std::uint32_t>(std::stol(cell.empty() ? "0" : cell));
                for (int b = 0; b < 4; ++b)
                    bytes[static_cast<std::size_t>(b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
            } else if (c->Type() == 'N' || c->Type() == 'F') {
                // With width 6, "12.5" replaces the last four blanks; a longer cell keeps its
                // first six characters.
                bytes.replace(width - std::min(width, cell.size()), std::min(width, cell.size()), cell.substr(0, width));
            } else {
                bytes.replace(0, std::min(width, cell.size()), cell.substr(0, width));
            }
            std::memcpy(c->Ptr(), bytes.data(), width);
        }
        table->Changed();
    }
    if (!tags.empty() && !table->CreateIndex(L"", tags))
        return false;
    // Closing comes first so that errors reported by Close are counted too.
    return table->Close() == 0 && recording.Codes().empty();
}

RecordingContext::RecordingContext()
    : m_context(std::make_unique<CDbfContext>()), m_codes(std::make_shared<std::vector<int>>())
{
    // The handler shares ownership of the list and so needs no pointer to this object.
    auto codes = m_codes;
    m_context->SetHandler([codes](const CDbfErrorReport& report) { codes->push_back(report.code); });
}

// Defined here because the header only forward-declares CDbfContext, and unique_ptr needs the full
// type to delete it.
RecordingContext::~RecordingContext() = default;

} // namespace qlm::test
