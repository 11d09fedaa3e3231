#pragma once
// printf-style formatting of wide text, type-safe and locale-free: the
// conversions d i u x X c s f e g with flags '-', '0', '+', ' ', '#', a width
// and a precision ('*' is not supported), and "%%". An argument of the wrong
// kind is converted as printf would have shown it, a missing one as empty.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace qlm {

class FormatArg {
public:
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                               !std::is_same_v<T, wchar_t>, int> = 0>
    FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<long long>(value);
        else
            m_value = static_cast<unsigned long long>(value);
    }
    FormatArg(bool value) : m_value(static_cast<long long>(value)) {}
    FormatArg(wchar_t value) : m_value(value) {}
    FormatArg(double value) : m_value(value) {}
    FormatArg(float value) : m_value(static_cast<double>(value)) {}
    FormatArg(std::wstring_view value) : m_value(value) {}
    FormatArg(const std::wstring& value) : m_value(std::wstring_view(value)) {}
    FormatArg(const wchar_t* value) : m_value(std::wstring_view(value ? value : L"")) {}

    using Value = std::variant<long long, unsigned long long, double, std::wstring_view, wchar_t>;
    const Value& Get() const { return m_value; }

private:
    Value m_value;
};

std::wstring FormatTextV(std::wstring_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::wstring FormatText(std::wstring_view format, const Args&... args)
{
    return FormatTextV(format, {FormatArg(args)...});
}

} // namespace qlm
