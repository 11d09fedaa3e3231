#pragma once
// One text of the language file: its message number written in decimal
// ("18") and the text.

#include <string>

class CLanguageText {
public:
    CLanguageText(std::wstring number, std::wstring text)
        : m_strNumber(std::move(number)), m_strText(std::move(text))
    {
    }

    std::wstring m_strNumber;
    std::wstring m_strText;
};
