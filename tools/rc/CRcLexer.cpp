/*
 * Reads a resource script in one forward pass. Run looks at the character at m_pos, skips blanks
 * and comments, and picks the reader for the token from its first character; the reader starts on
 * that character and leaves m_pos just behind the token. m_line follows the line breaks that Run
 * and SkipBlockComment pass, and it gives tokens and errors their place. The list ends with an End
 * token, which the parser relies on.
 */
#include "CRcLexer.h"

#include "CRcError.h"

namespace {

// ASCII letters only; an accented letter outside strings, comments and directives is an unexpected
// character.
bool IsNameStart(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

bool IsNameChar(wchar_t c)
{
    return IsNameStart(c) || (c >= L'0' && c <= L'9');
}

// Returns -1 for anything else, including the L'\0' that Peek gives at the end, so the digit loops
// stop there.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Holds a view of the source and a reference to the file name, so it must not outlive either;
// Tokenize uses it within one expression.
class Scanner {
public:
    Scanner(std::wstring_view source, const std::wstring& fileName) : m_src(source), m_file(fileName) {}

    std::vector<CRcToken> Run()
    {
        std::vector<CRcToken> tokens;
        // Stays true across blanks and comments, so an indented '#' still begins a directive.
        // After another token on the line, '#' is an unexpected character.
        bool lineStart = true;
        while (m_pos < m_src.size()) {
            wchar_t c = m_src[m_pos];
            if (c == L'\n') {
                ++m_line;
                ++m_pos;
                lineStart = true;
                continue;
            }
            if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\f' || c == L'\v' || c == 0xFEFF) {
                ++m_pos;
                continue;
            }
            if (c == L'/' && Peek(1) == L'/') {
                // Stops at the line break without taking it, so that the branch above counts the
                // line.
                while (m_pos < m_src.size() && m_src[m_pos] != L'\n')
                    ++m_pos;
                continue;
            }
            if (c == L'/' && Peek(1) == L'*') {
                SkipBlockComment();
                continue;
            }
            if (c == L'#' && lineStart) {
                tokens.push_back(Directive());
                continue;
            }
            lineStart = false;
            // Tested before names, or L"text" would become the name L followed by a string.
            if (c == L'"' || ((c == L'L' || c == L'l') && Peek(1) == L'"')) {
                tokens.push_back(String());
            } else if (c >= L'0' && c <= L'9') {
                tokens.push_back(Number());
            } else if (IsNameStart(c)) {
                tokens.push_back(Name());
            } else if (std::wstring_view(L",|(){}-+~").find(c) != std::wstring_view::npos) {
                tokens.push_back(CRcToken{CRcToken::Punct, std::wstring(1, c), 0, m_line});
                ++m_pos;
            } else {
                throw CRcError(m_file, m_line, "unexpected character");
            }
        }
        // Carries the last line number, so errors about a missing END have a place.
        tokens.push_back(CRcToken{CRcToken::End, L"", 0, m_line});
        return tokens;
    }

private:
    wchar_t Peek(std::size_t ahead) const
    {
        return m_pos + ahead < m_src.size() ? m_src[m_pos + ahead] : L'\0';
    }

    void SkipBlockComment()
    {
        int startLine = m_line;
        m_pos += 2;
        while (m_pos < m_src.size() && !(m_src[m_pos] == L'*' && Peek(1) == L'/')) {
            if (m_src[m_pos] == L'\n')
                ++m_line;
            ++m_pos;
        }
        if (m_pos >= m_src.size())
            throw CRcError(m_file, startLine, "unterminated comment");
        m_pos += 2;
    }

    CRcToken Directive()
    {
        std::size_t start = m_pos;
        while (m_pos < m_src.size() && m_src[m_pos] != L'\n')
            ++m_pos;
        std::wstring text(m_src.substr(start, m_pos - start));
        // The '#' stays in the text; the '\r' of a CR LF line end goes with the trailing blanks.
        while (!text.empty() && (text.back() == L'\r' || text.back() == L' ' || text.back() == L'\t'))
            text.pop_back();
        return CRcToken{CRcToken::Directive, text, 0, m_line};
    }

    CRcToken String()
    {
        if (m_src[m_pos] != L'"')
            ++m_pos; // L prefix
        ++m_pos;
        CRcToken token{CRcToken::String, L"", 0, m_line};
        while (true) {
            if (m_pos >= m_src.size() || m_src[m_pos] == L'\n')
                throw CRcError(m_file, token.line, "unterminated string");
            wchar_t c = m_src[m_pos++];
            if (c == L'"') {
                // So "a""b" is one string, a"b.
                if (Peek(0) == L'"') { // "" stands for one quote
                    token.text.push_back(L'"');
                    ++m_pos;
                    continue;
                }
                return token;
            }
            if (c != L'\\') {
                token.text.push_back(c);
                continue;
            }
            if (m_pos >= m_src.size())
                throw CRcError(m_file, token.line, "unterminated string");
            wchar_t e = m_src[m_pos++];
            switch (e) {
            case L'n': token.text.push_back(L'\n'); break;
            case L't': token.text.push_back(L'\t'); break;
            case L'r': token.text.push_back(L'\r'); break;
            case L'a': token.text.push_back(L'\a'); break;
            case L'0': token.text.push_back(L'\0'); break;
            case L'x': {
                unsigned value = 0;
                int digits = 0;
                // Takes up to four digits, as many as follow: \x41 is 'A', and \x00412 is 'A' and
                // then '2'.
                while (digits < 4 && HexValue(Peek(0)) >= 0) {
                    value = value * 16 + static_cast<unsigned>(HexValue(m_src[m_pos++]));
                    ++digits;
                }
                if (digits == 0)
                    throw CRcError(m_file, token.line, "\\x without hex digits");
                token.text.push_back(static_cast<wchar_t>(value));
                break;
            }
            default: token.text.push_back(e); break; // \\ and \" and the rest: the character itself
            }
        }
    }

    // Reads unsigned numbers; a minus sign is a token of its own that the parser applies. A
    // leading 0 doesn't mean octal: 010 is ten.
    CRcToken Number()
    {
        CRcToken token{CRcToken::Number, L"", 0, m_line};
        std::int64_t value = 0;
        if (m_src[m_pos] == L'0' && (Peek(1) == L'x' || Peek(1) == L'X')) {
            m_pos += 2;
            if (HexValue(Peek(0)) < 0)
                throw CRcError(m_file, m_line, "bad hexadecimal number");
            while (HexValue(Peek(0)) >= 0) {
                value = value * 16 + HexValue(m_src[m_pos++]);
                // Checked after every digit, so value can't overflow its 64 bits: 0xFFFFFFFF
                // passes, 0x100000000 is refused.
                if (value > 0xFFFFFFFFLL)
                    throw CRcError(m_file, m_line, "number too large");
            }
        } else {
            while (Peek(0) >= L'0' && Peek(0) <= L'9') {
                value = value * 10 + (m_src[m_pos++] - L'0');
                if (value > 0xFFFFFFFFLL)
                    throw CRcError(m_file, m_line, "number too large");
            }
        }
        // L and U suffixes are accepted in either case, number and order, and have no effect.
        while (Peek(0) == L'L' || Peek(0) == L'l' || Peek(0) == L'U' || Peek(0) == L'u')
            ++m_pos;
        // Makes "12ab" an error rather than the number 12 followed by the name ab.
        if (IsNameChar(Peek(0)))
            throw CRcError(m_file, m_line, "bad number");
        token.number = value;
        return token;
    }

    CRcToken Name()
    {
        std::size_t start = m_pos;
        while (m_pos < m_src.size() && IsNameChar(m_src[m_pos]))
            ++m_pos;
        return CRcToken{CRcToken::Name, std::wstring(m_src.substr(start, m_pos - start)), 0, m_line};
    }

    std::wstring_view m_src;
    const std::wstring& m_file;
    std::size_t m_pos = 0;
    int m_line = 1;
};

} // namespace

std::vector<CRcToken> CRcLexer::Tokenize(std::wstring_view source, const std::wstring& fileName)
{
    return Scanner(source, fileName).Run();
}
