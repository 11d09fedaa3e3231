#pragma once
// The "name or ordinal" of the resource formats: a 16-bit number, or a text.
// It names resources (a dialog's id, a bitmap's name) and the fields of the
// templates that may hold either (a dialog's menu and class, a control's
// class and text). A text that is empty stands for "none".

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class CNameOrOrdinal {
public:
    CNameOrOrdinal() = default;
    CNameOrOrdinal(std::uint16_t ordinal) : m_isOrdinal(true), m_ordinal(ordinal) {}
    CNameOrOrdinal(std::wstring_view text) : m_text(text) {}
    CNameOrOrdinal(const wchar_t* text) : m_text(text ? text : L"") {}
    CNameOrOrdinal(const std::wstring& text) : m_text(text) {}

    bool IsOrdinal() const { return m_isOrdinal; }
    std::uint16_t Ordinal() const { return m_ordinal; }
    const std::wstring& Text() const { return m_text; }
    // Neither an ordinal nor a text.
    bool IsEmpty() const { return !m_isOrdinal && m_text.empty(); }

    friend bool operator==(const CNameOrOrdinal&, const CNameOrOrdinal&) = default;

private:
    bool m_isOrdinal = false;
    std::uint16_t m_ordinal = 0;
    std::wstring m_text;
};
