#pragma once
// One field of an open table as a CDbfString: its bytes in the table's
// current record, read as wide text through the OEM page (by type for the
// binary types), and assigned from wide text.

#include "services/CDbfString.h"

#include <string>

namespace qlm {
class CDbfColumn;
class CDbfTable;
} // namespace qlm

class CDbfField : public CDbfString {
public:
    // A field handle from the engine (none when the field does not exist).
    explicit CDbfField(qlm::CDbfColumn* field = nullptr) : m_field(field) {}
    // The field of a table by name (the engine reports an unknown name
    // while its field-name reports are on).
    CDbfField(qlm::CDbfTable* table, const char* name);

    qlm::CDbfColumn* Handle() const { return m_field; }
    bool Exists() const { return m_field != nullptr; }
    // The engine's type letter; 0 without a field.
    char Type() const;

    long GetLong() const override;
    void Changed() override;
    int Decimals() const override;
    int IsBinary() const override;
    unsigned Len() const override;
    int LockCheck() override;
    char* Ptr() override;
    const char* PtrConst() const override;
    const wchar_t* Str() override;

    // Assigns wide text: 'W' fields as UTF-16 padded with blanks; others
    // through the OEM page, the page values are read back through.
    void AssignWide(const wchar_t* text);

protected:
    qlm::CDbfContext* ErrorContext() const override;

private:
    qlm::CDbfColumn* m_field = nullptr;
    std::wstring m_wide; // the value of a 'W' field
};
