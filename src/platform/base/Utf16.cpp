/*
 * Converts wide text, held as one code point per element, to and from UTF-16LE and UTF-8 bytes,
 * and measures or cuts it in UTF-16 units. Code points from 0x10000 up take two units, a surrogate
 * pair, which is why lengths here can exceed text.size(). Malformed input does not stop a
 * conversion: FromUtf8 puts U+FFFD in its place, while DecodeUtf16LE passes an unpaired surrogate
 * through as its own value.
 */
#include "platform/base/Utf16.h"

#include <type_traits>

namespace qlm {

namespace {

// Low byte first, whatever the byte order of the machine; the mark 0xFEFF thus becomes FF FE,
// which HasUtf16Bom looks for.
void PutUnit(std::string& out, unsigned unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

} // namespace

bool HasUtf16Bom(std::string_view bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xFE;
}

std::string EncodeUtf16LE(std::wstring_view text, bool withBom)
{
    std::string out;
    out.reserve(text.size() * 2 + 2);
    if (withBom)
        PutUnit(out, 0xFEFF);
    for (wchar_t wc : text) {
        auto cp = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(wc));
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // For 0x1F600 this leaves 0xF600; its upper ten bits are 0x3D and its lower ten 0x200,
            // so the pair is 0xD83D 0xDE00.
            cp -= 0x10000;
            PutUnit(out, static_cast<unsigned>(0xD800 + (cp >> 10)));
            PutUnit(out, static_cast<unsigned>(0xDC00 + (cp & 0x3FF)));
        } else {
            PutUnit(out, static_cast<unsigned>(cp & 0xFFFF));
        }
    }
    return out;
}

std::wstring DecodeUtf16LE(std::string_view bytes, bool skipBom)
{
    std::wstring out;
    std::size_t i = (skipBom && HasUtf16Bom(bytes)) ? 2 : 0;
    out.reserve((bytes.size() - i) / 2);
    auto unitAt = [&bytes](std::size_t pos) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[pos])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[pos + 1])) << 8);
    };
    // A single byte left at the end forms no unit and is ignored.
    for (; i + 1 < bytes.size(); i += 2) {
        unsigned unit = unitAt(i);
        // A high surrogate is joined only when a whole unit follows and is a low one; otherwise
        // that unit is read by itself on the next turn.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            unsigned low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

std::size_t Utf16Length(std::wstring_view text)
{
    std::size_t n = 0;
    for (wchar_t wc : text)
        n += (static_cast<unsigned long>(wc) >= 0x10000 && static_cast<unsigned long>(wc) <= 0x10FFFF) ? 2 : 1;
    return n;
}

// Returns the longest start that fits the units without splitting a surrogate pair, as a view into
// the caller's text. For "a", 0x1F600, "b" and 2 units the count goes 1, then 3, so only "a" is
// returned.
std::wstring_view LeftUtf16(std::wstring_view text, std::size_t units)
{
    std::size_t used = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        used += Utf16Length(text.substr(i, 1));
        if (used > units)
            return text.substr(0, i);
    }
    return text;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto cp = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(wc));
        // Values beyond the last code point have no UTF-8 form and become the replacement
        // character.
        if (cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            // 0x20AC is written as E2 82 AC: its top four bits, then two groups of six.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        unsigned long cp = 0;
        // The smallest code point that needs a sequence of this length; a lower result is an
        // overlong form.
        unsigned long minimum = 0;
        if (b0 < 0x80) {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(L'\xFFFD');
            ++i;
            continue;
        }
        // False when the sequence runs past the end, so the loop below never reads beyond the
        // bytes.
        bool ok = i + static_cast<std::size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // C0 80, for instance, decodes to 0, below its minimum of 0x80, and is refused; so are
        // encoded surrogates.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(L'\xFFFD');
            // Skips just the lead byte, so a good character behind it survives: C3 41 gives U+FFFD
            // and "A".
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace qlm
