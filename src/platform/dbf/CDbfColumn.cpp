/*
 * Decodes and writes the bytes of one table field. Binary types are read as little-endian numbers,
 * and a field not held that way is parsed as the number at the start of its text. The readings
 * that take a record pointer work on the buffer they are given, while the date-time, currency and
 * null readings use the table's current record. The writers change that record in place and then
 * call the table's Changed().
 */
#include "platform/dbf/CDbfColumn.h"

#include "platform/base/NumberText.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfTable.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qlm {

namespace {

std::int64_t ReadLE(const char* p, int bytes)
{
    // Starts at the highest byte, so the result does not depend on the machine's byte order.
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    // Four bytes FF give 0xFFFFFFFF; bit 31 is set, so the upper half is filled with ones and the
    // result is -1. Eight bytes need no extension, and shifting by 64 would be undefined.
    if (bytes < 8 && (v >> (8 * bytes - 1)) != 0)
        v |= ~std::uint64_t{0} << (8 * bytes); // sign-extend
    return static_cast<std::int64_t>(v);
}

double ReadDouble(const char* p)
{
    std::uint64_t bits = static_cast<std::uint64_t>(ReadLE(p, 8));
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Civil date of a Julian day number.
void JulianToDate(long jd, int& y, int& m, int& d)
{
    // Counts years from March, which puts the leap day at the end of a year. Day 2451545 gives b =
    // 67, e = 99, f = 306 and g = 10, hence d = 1, m = 1 and y = 2000.
    long a = jd + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long e = (4 * c + 3) / 1461;
    long f = c - 1461 * e / 4;
    long g = (5 * f + 2) / 153;
    d = static_cast<int>(f - (153 * g + 2) / 5 + 1);
    m = static_cast<int>(g + 3 - 12 * (g / 10));
    y = static_cast<int>(100 * b + e - 4800 + g / 10);
}

} // namespace

const char* CDbfColumn::RecordConst() const { return m_table.Record(); }

char* CDbfColumn::Ptr() const { return m_table.RecordBuffer() + m_def.offset; }

bool CDbfColumn::IsNumeric() const
{
    return std::strchr("NFIBY", m_def.type) != nullptr;
}

long CDbfColumn::LongIn(const char* record) const
{
    const char* p = record + m_def.offset;
    switch (m_def.type) {
    case 'I':
        return static_cast<long>(ReadLE(p, 4));
    case 'Y':
        return m_def.length >= 8 ? static_cast<long>(ReadLE(p, 8) / 10000) : 0;
    case 'B':
        if (m_def.length >= 8) {
            const double d = ReadDouble(p);
            // NaN, infinities and magnitudes from 9.2e18 up give 0.
            return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<long>(d) : 0;
        }
        [[fallthrough]];
    default:
        return ParseLongPrefix(BytesIn(record));
    }
}

double CDbfColumn::DoubleIn(const char* record) const
{
    const char* p = record + m_def.offset;
    switch (m_def.type) {
    case 'I':
        return static_cast<double>(ReadLE(p, 4));
    case 'Y':
        return m_def.length >= 8 ? static_cast<double>(ReadLE(p, 8)) / 10000.0 : 0.0;
    case 'B':
        if (m_def.length >= 8)
            return ReadDouble(p);
        [[fallthrough]];
    default:
        return ParseDoublePrefix(BytesIn(record));
    }
}

std::string CDbfColumn::DateTimeText() const
{
    if (m_def.type != 'T' || m_def.length < 8)
        return {};
    const char* p = PtrConst();
    const long day = static_cast<long>(ReadLE(p, 4));
    const long ms = static_cast<long>(ReadLE(p + 4, 4));
    // A day number of zero or less gives 16 blanks, as wide as a filled value.
    if (day <= 0)
        return std::string(16, ' ');
    int y = 0, m = 0, d = 0;
    JulianToDate(day, y, m, d);
    const long seconds = (ms < 0 ? 0 : ms) / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02ld:%02ld:%02ld", y % 10000, m, d, (seconds / 3600) % 24,
                  (seconds / 60) % 60, seconds % 60);
    return text;
}

std::string CDbfColumn::CurrencyText(int decimals) const
{
    if (m_def.type != 'Y' || m_def.length < 8)
        return {};
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const std::int64_t raw = ReadLE(PtrConst(), 8);
    const bool negative = raw < 0;
    // Negating as unsigned also works for the lowest 64-bit value, which has no positive
    // counterpart. A raw -12345 has magnitude 12345 and gives "-1.23" with two decimals.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::string text = std::to_string(magnitude / 10000);
    if (decimals > 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, "%04u", static_cast<unsigned>(magnitude % 10000));
        text += '.';
        text.append(fraction, static_cast<std::size_t>(decimals));
    }
    return negative ? "-" + text : text;
}

bool CDbfColumn::IsNull() const
{
    const CDbfColumn* flags = m_table.NullFlagsColumn();
    if (!flags || m_def.nullBit < 0)
        return false;
    // A nullBit of 10 is bit 2 of byte 1 in the flags column.
    const int byte = m_def.nullBit / 8;
    return (static_cast<unsigned char>(flags->PtrConst()[byte]) >> (m_def.nullBit % 8)) & 1;
}

void CDbfColumn::AssignNotNull()
{
    const CDbfColumn* flags = m_table.NullFlagsColumn();
    if (!flags || m_def.nullBit < 0)
        return;
    char& byte = flags->Ptr()[m_def.nullBit / 8];
    byte = static_cast<char>(static_cast<unsigned char>(byte) & ~(1u << (m_def.nullBit % 8)));
    m_table.Changed();
}

void CDbfColumn::AssignUnicode(std::wstring_view text)
{
    const std::string bytes = EncodeUtf16LE(text);
    // Rounds an odd length down so that no UTF-16 unit is halved: 21 bytes take 20.
    const std::size_t room = static_cast<std::size_t>(m_def.length) & ~std::size_t{1};
    char* p = Ptr();
    std::memset(p, 0, static_cast<std::size_t>(m_def.length));
    std::memcpy(p, bytes.data(), std::min(room, bytes.size()));
    m_table.Changed();
}

} // namespace qlm
