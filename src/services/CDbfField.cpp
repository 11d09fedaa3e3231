/*
 * Gives access to one column of a catalogue table's current record, as number, raw bytes or wide
 * text. The column pointer m_field may be null; simple readers then return zero or null, while
 * LockCheck and Changed report an error. Storing into a 'W' column runs LockCheck, the assignment
 * and Changed, in that order. Str formats by column type into a narrow buffer and widens it,
 * except for 'W', which is decoded from UTF-16.
 */
#include "services/CDbfField.h"

#include "services/DbfText.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfContext.h"
#include "platform/dbf/CDbfHeader.h"
#include "platform/dbf/CDbfTable.h"
#include "platform/dbf/DbfCodes.h"

#include <cmath>
#include <cstring>

namespace {

constexpr long kLocationLockCheck = 60021;
constexpr long kLocationChanged = 60107;
constexpr unsigned char kVersionWithNullFlags = 0x30;

// The width the engine writes a binary double in: the decimals plus room
// for the integer digits (values below 1 in magnitude count as 0).
int DoubleWidth(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    // Beyond what log10 counts, 2 covers the first digit and the point, 3 also the sign: 12.5 with
    // 2 decimals gives 2 + 3 = 5 ("12.50"), and -12.5 gives 6.
    const int extra = value < 0 ? 3 : 2;
    // Infinity and NaN leave here too, as their logarithm could not be converted to an int.
    if (magnitude < 1.0 || !std::isfinite(magnitude))
        return decimals + extra;
    return decimals + static_cast<int>(std::log10(magnitude) + extra);
}

// Pads on the left up to width but does not cut to it; only the buffer's size shortens the text,
// with one byte kept for the terminator. The size must not be 0.
void RightAligned(char* buffer, std::size_t size, const std::string& text, int width)
{
    std::string out = text;
    if (width > 0 && out.size() < static_cast<std::size_t>(width))
        out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
    const std::size_t n = out.size() < size ? out.size() : size - 1;
    std::memcpy(buffer, out.data(), n);
    buffer[n] = '\0';
}

} // namespace

CDbfField::CDbfField(qlm::CDbfTable* table, const char* name)
    : m_field(table && name ? table->Field(name) : nullptr)
{
}

qlm::CDbfContext* CDbfField::ErrorContext() const { return m_field ? &m_field->Table().Context() : nullptr; }

char CDbfField::Type() const { return m_field ? m_field->Type() : '\0'; }

long CDbfField::GetLong() const { return m_field ? m_field->Long() : 0; }

void CDbfField::Changed()
{
    if (!m_field) {
        ReportError(qlm::dbf::kErrNoField, kLocationChanged);
        return;
    }
    qlm::CDbfTable& table = m_field->Table();
    table.Changed(true);
    // Tables of this version keep null marks, so a field that was just given a value must lose its
    // mark.
    if (table.Version() == kVersionWithNullFlags)
        m_field->AssignNotNull();
}

int CDbfField::Decimals() const { return m_field ? m_field->Decimals() : 0; }

int CDbfField::IsBinary() const
{
    // Type() could not replace this test: its '\0' for a missing field would match the terminator,
    // which strchr also searches, and give 1.
    if (!m_field)
        return 0;
    return std::strchr("16BIPQRTY", m_field->Type()) != nullptr ? 1 : 0;
}

unsigned CDbfField::Len() const { return m_field ? static_cast<unsigned>(m_field->Length()) : 0; }

char* CDbfField::Ptr() { return m_field ? m_field->Ptr() : nullptr; }

const char* CDbfField::PtrConst() const { return m_field ? m_field->PtrConst() : nullptr; }

int CDbfField::LockCheck()
{
    if (!m_field)
        return ReportError(qlm::dbf::kErrNoField, kLocationLockCheck);
    qlm::CDbfTable& table = m_field->Table();
    qlm::CDbfContext& context = table.Context();
    // A lock is demanded only when the context can write, enforces locks and a record is current.
    if (!context.ReadOnly() && context.LockEnforce() && table.RecNo() > 0 &&
        !table.LockTest(table.RecNo()))
        return context.Report(qlm::dbf::kErrLock, kLocationLockCheck);
    return 0;
}

const wchar_t* CDbfField::Str()
{
    char* buffer = GetBuffer();
    const bool cdx = m_field && m_field->Table().Context().IndexFormat() == qlm::CDbfContext::kIndexFormatCdx;
    switch (Type()) {
    case 'B':
        if (cdx && m_field->Length() >= 8) {
            const double value = m_field->Double();
            const std::string text = qlm::Narrow(qlm::FormatFixed(value, Decimals()));
            RightAligned(buffer, kBufferSize, text, DoubleWidth(value, Decimals()));
        }
        break;
    case 'I':
        RightAligned(buffer, kBufferSize, std::to_string(m_field->Long()), 0);
        break;
    case 'T':
        if (cdx)
            RightAligned(buffer, kBufferSize, m_field->DateTimeText(), 0);
        break;
    case 'Y':
        if (cdx)
            RightAligned(buffer, kBufferSize, m_field->CurrencyText(2), 0);
        break;
    case 'W': {
        const std::string_view bytes = m_field->Bytes();
        std::wstring text = qlm::DecodeUtf16LE(bytes.substr(0, kBufferSize - 1), false);
        // The text ends at the first null character; when there is none, find gives npos and the
        // whole text stays.
        m_wide = text.substr(0, text.find(L'\0'));
        return m_wide.c_str();
    }
    default:
        CopyTo(buffer, kBufferSize);
        break;
    }
    return AnsiToWide(buffer, -1);
}

void CDbfField::AssignWide(const wchar_t* text)
{
    if (!text)
        text = L"";
    if (Type() == 'W') {
        std::wstring value(text);
        // Length counts bytes, two for each character: a field of 20 bytes holds 10, so shorter
        // text is filled with blanks and longer text is cut.
        value.resize(static_cast<std::size_t>(m_field->Length()) / 2, L' ');
        if (LockCheck() != 0)
            return;
        m_field->AssignUnicode(value);
        Changed();
        return;
    }
    const std::string bytes = qlm::CCodePage::Oem().FromWide(text);
    AssignBytes(bytes.c_str(), static_cast<unsigned>(bytes.size()));
}
