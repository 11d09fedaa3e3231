#pragma once
// One installed language file: its key ("%03d--%d": the language number and
// the character set, such as "033--0") and the language's name.

#include <string>

struct CLanguageEntry {
    std::wstring m_strKey;
    std::wstring m_strName;
};
