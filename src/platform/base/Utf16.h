#pragma once
// UTF-16LE and UTF-8 conversions of wide text. On this platform wchar_t holds
// a whole code point; characters outside the basic plane become surrogate
// pairs in UTF-16 and are joined again when read.

#include <cstddef>
#include <string>
#include <string_view>

namespace qlm {

// True when the bytes begin with the UTF-16LE byte-order mark FF FE.
bool HasUtf16Bom(std::string_view bytes);

// Encodes text as UTF-16LE, optionally preceded by the byte-order mark.
std::string EncodeUtf16LE(std::wstring_view text, bool withBom = false);

// Decodes UTF-16LE bytes (a leading byte-order mark is skipped when asked).
// An odd last byte is ignored; an unpaired surrogate is kept as it is.
std::wstring DecodeUtf16LE(std::string_view bytes, bool skipBom = true);

// Number of UTF-16 code units the text takes.
std::size_t Utf16Length(std::wstring_view text);
// The longest start of the text that takes at most `units` UTF-16 code units
// (a character outside the basic plane is never split).
std::wstring_view LeftUtf16(std::wstring_view text, std::size_t units);

std::string ToUtf8(std::wstring_view text);
// Invalid sequences become U+FFFD.
std::wstring FromUtf8(std::string_view bytes);

} // namespace qlm
