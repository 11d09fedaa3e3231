#pragma once
// Finds an installed font face that has the glyphs of a language's script
// (through fontconfig): the stand-in for asking the system for a font of a
// character set.

#include <optional>
#include <string>
#include <string_view>

class CFontFinder {
public:
    virtual ~CFontFinder() = default;

    // The family that the system draws `face` with (any face when empty),
    // when that family covers the language ("ru", "ja", ...); else nothing.
    virtual std::optional<std::wstring> FindFace(std::wstring_view face, const char* language) const;
};
