/*
 * Turns table fields into text and numbers, and converts between wide and 8-bit text, returning
 * pointers into static buffers so that callers free nothing. FieldText and FieldInt call each
 * other: FieldText asks FieldInt for type 'I', while FieldInt asks FieldText for other types, and
 * the type test in each keeps the recursion from looping. WideToAnsi and AnsiToWide pick a buffer
 * by number, so results held under different numbers can be used side by side.
 */
#include "services/DbfText.h"

#include "services/CDbfField.h"
#include "platform/base/CodePage.h"
#include "platform/base/NumberText.h"
#include "platform/base/TextUtil.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr std::size_t kFieldTextSize = 256;
constexpr std::size_t kConversionSize = 1000;

wchar_t g_fieldText[kFieldTextSize];
char g_ansiBuffers[3][kConversionSize];
wchar_t g_wideBuffers[3][kConversionSize];

int BufferNumber(int number) { return number == 1 || number == 2 ? number : 0; }

} // namespace

const wchar_t* FieldText(CDbfField& field, int width)
{
    std::wstring text;
    switch (field.Type()) {
    case 'I':
        text = qlm::FormatInt(FieldInt(field));
        break;
    case 'N': {
        const wchar_t* value = field.Str();
        text = qlm::FormatInt(qlm::ParseLongPrefix(std::wstring_view(value ? value : L"")));
        break;
    }
    default: {
        const wchar_t* value = field.Str();
        text = qlm::Trim(value ? value : L"");
        break;
    }
    }
    // This cut comes before the padding and leaves one place for the terminator. A width of at
    // most 254 then fits too: width 5 makes "12" into "12" and three blanks, and "1234567" into
    // "12345".
    if (text.size() > kFieldTextSize - 1)
        text.resize(kFieldTextSize - 1);
    if (width >= 1 && width <= 254)
        text.resize(static_cast<std::size_t>(width), L' ');
    std::wmemcpy(g_fieldText, text.data(), text.size());
    g_fieldText[text.size()] = L'\0';
    return g_fieldText;
}

// For a type other than 'I' this overwrites the buffer of FieldText, so an earlier result of that
// function is lost.
int FieldInt(CDbfField& field)
{
    if (field.Type() == 'I') {
        const char* p = field.Ptr();
        if (!p || field.Len() < 4)
            return 0;
        std::uint32_t bits = 0;
        // Builds the value from the last byte down, as it is stored with the lowest byte first: 2C
        // 01 00 00 gives 1 * 256 + 44 = 300. The cast to unsigned char keeps a byte above 127 from
        // spreading its sign over the higher bits.
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | static_cast<unsigned char>(p[i]);
        return static_cast<std::int32_t>(bits);
    }
    return static_cast<int>(qlm::ParseLongPrefix(std::wstring_view(FieldText(field, 0))));
}

const char* WideToAnsi(const wchar_t* text, int number)
{
    if (!text)
        return nullptr;
    char* buffer = g_ansiBuffers[BufferNumber(number)];
    const std::string bytes = qlm::CCodePage::Ansi().FromWide(text);
    // 999 bytes still fit beside the terminator; from 1000 on the result is empty and not cut.
    const std::size_t n = bytes.size() < kConversionSize ? bytes.size() : 0;
    std::memcpy(buffer, bytes.data(), n);
    buffer[n] = '\0';
    return buffer;
}

const wchar_t* AnsiToWide(const char* text, int number)
{
    if (!text)
        return nullptr;
    // The number -1 lands in buffer 0 as well, so OEM and plain ANSI results overwrite each other.
    wchar_t* buffer = g_wideBuffers[BufferNumber(number)];
    const qlm::CCodePage& page = number == -1 ? qlm::CCodePage::Oem() : qlm::CCodePage::Ansi();
    const std::wstring wide = page.ToWide(text);
    const std::size_t n = wide.size() < kConversionSize ? wide.size() : 0;
    std::wmemcpy(buffer, wide.data(), n);
    buffer[n] = L'\0';
    return buffer;
}
