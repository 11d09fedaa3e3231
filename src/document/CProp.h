#pragma once
// One named text property of an object: a key such as "Name" or "Calibre"
// and its value as text.

#include <string>

class CArchive;

class CProp {
public:
    CProp() = default;
    CProp(std::wstring name, std::wstring value) : m_strName(std::move(name)), m_strValue(std::move(value)) {}

    // The name, then the value, as archive strings. The standard cost
    // "VOz2_Std_Cost" carries the marker "%%" before its value in the file; a
    // stored value without the marker is an older value in hundredths and
    // gets "00" appended when read.
    void Serialize(CArchive& ar);

    std::wstring m_strName;
    std::wstring m_strValue;
};
