#pragma once
// 8-bit text through a named code page. The program's two pages are the
// "ANSI" page (cp1252 unless QLM_ANSI_CODEPAGE names another) and the "OEM"
// page (cp850 unless QLM_OEM_CODEPAGE names another). Single-byte pages are
// converted through a table built once with iconv; other pages through iconv.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qlm {

class CCodePage {
public:
    // name: an iconv code page name such as "CP1252". An unknown name falls
    // back to ISO-8859-1 (each byte is the character of the same code).
    explicit CCodePage(std::string name);
    ~CCodePage();
    CCodePage(const CCodePage&) = delete;
    CCodePage& operator=(const CCodePage&) = delete;

    const std::string& Name() const { return m_name; }
    bool IsSingleByte() const { return m_singleByte; }

    std::wstring ToWide(std::string_view bytes) const;
    // Characters that the page cannot hold become '?'; *lossy tells whether
    // that happened.
    std::string FromWide(std::wstring_view text, bool* lossy = nullptr) const;

    static const CCodePage& Ansi();
    static const CCodePage& Oem();

private:
    struct Iconv;
    std::string m_name;
    bool m_singleByte = true;
    std::array<wchar_t, 256> m_toWide{};
    std::unordered_map<wchar_t, unsigned char> m_fromWide;
    std::unique_ptr<Iconv> m_iconv; // multi-byte pages only
};

// Shorthands for the two program pages.
inline std::wstring AnsiToWideText(std::string_view bytes) { return CCodePage::Ansi().ToWide(bytes); }
inline std::string WideToAnsiText(std::wstring_view text) { return CCodePage::Ansi().FromWide(text); }
inline std::wstring OemToWideText(std::string_view bytes) { return CCodePage::Oem().ToWide(bytes); }
inline std::string WideToOemText(std::wstring_view text) { return CCodePage::Oem().FromWide(text); }

} // namespace qlm
