#pragma once
// One field of an open table: its description and its value in the table's
// current record. Values of any record buffer can be read as well, which is
// how filters and keys are evaluated without moving the table.

#include "platform/dbf/CDbfFieldDef.h"

#include <string>
#include <string_view>

namespace qlm {

class CDbfTable;

class CDbfColumn {
public:
    CDbfColumn(CDbfTable& table, CDbfFieldDef def) : m_table(table), m_def(std::move(def)) {}

    CDbfTable& Table() const { return m_table; }
    const std::string& Name() const { return m_def.name; }
    char Type() const { return m_def.type; }
    int Length() const { return m_def.length; }
    int Decimals() const { return m_def.decimals; }
    int Offset() const { return m_def.offset; }
    bool Nullable() const { return m_def.nullBit >= 0; }
    const CDbfFieldDef& Def() const { return m_def; }

    // The field's bytes in the current record (Length() bytes, no terminator).
    char* Ptr() const;
    const char* PtrConst() const { return Ptr(); }
    std::string_view Bytes() const { return BytesIn(RecordConst()); }

    // Values by type: 'I' the 4-byte integer, 'B' the double, 'Y' the
    // currency, anything else the number written at the start of the text.
    long Long() const { return LongIn(RecordConst()); }
    double Double() const { return DoubleIn(RecordConst()); }
    // Date-time fields as "YYYYMMDDhh:mm:ss"; empty for other types.
    std::string DateTimeText() const;
    // Currency fields with the given number of decimals (cut, not rounded).
    std::string CurrencyText(int decimals) const;

    // Null flags (tables that have them): clearing marks a value as set.
    bool IsNull() const;
    void AssignNotNull();
    // Stores text as UTF-16LE, cut to the field and filled with zero bytes.
    void AssignUnicode(std::wstring_view text);

    // The same readings on any record buffer of the table.
    std::string_view BytesIn(const char* record) const { return {record + m_def.offset, static_cast<std::size_t>(m_def.length)}; }
    long LongIn(const char* record) const;
    double DoubleIn(const char* record) const;
    bool IsNumeric() const;

private:
    const char* RecordConst() const;

    CDbfTable& m_table;
    CDbfFieldDef m_def;
};

} // namespace qlm
