#pragma once
// Compiles the statements of a resource script: STRINGTABLE, MENU, DIALOG
// (the standard form), ACCELERATORS, TOOLBAR, and BITMAP, ICON and CURSOR
// naming PNG files, with #define lines for names of numbers.

#include "CRcLexer.h"
#include "CRcScript.h"
#include "CRcSymbols.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct CDialogItemTemplate;
struct CMenuItemTemplate;

class CRcParser {
public:
    // fileName: the script's path; files it names are found beside it.
    CRcParser(std::wstring fileName, std::vector<CRcToken> tokens);

    // Throws CRcError at the first fault.
    CRcScript Compile();

private:
    const CRcToken& Peek(std::size_t ahead = 0) const;
    const CRcToken& Next();
    bool IsName(const wchar_t* word, std::size_t ahead = 0) const;
    bool IsPunct(const wchar_t* punct, std::size_t ahead = 0) const;
    bool Accept(const wchar_t* punct);
    void Expect(const wchar_t* punct);
    void ExpectComma();
    bool AcceptBegin();
    void ExpectBegin();
    bool AcceptEnd();
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void Fail(const CRcToken& at, const std::string& message) const;

    std::int64_t Expression(std::int64_t start = 0);
    std::int64_t Term();
    std::uint16_t WordExpression(const char* what);
    std::int16_t ShortExpression();
    std::wstring StringLiteral();
    CNameOrOrdinal ResourceName();
    void SkipMemoryOptions();

    void Directive(const CRcToken& token);
    void StringTable();
    void Menu(const CNameOrOrdinal& name);
    void MenuItems(std::vector<CMenuItemTemplate>& items);
    std::uint16_t MenuOptions();
    void Dialog(const CNameOrOrdinal& name);
    CDialogItemTemplate Control();
    void Accelerators(const CNameOrOrdinal& name);
    void ToolBar(const CNameOrOrdinal& name);
    void Image(ResourceType type, const CNameOrOrdinal& name);

    void AddResource(ResourceType type, const CNameOrOrdinal& name, std::vector<std::uint8_t> image, int line);

    std::wstring m_fileName;
    std::vector<CRcToken> m_tokens;
    std::size_t m_pos = 0;
    CRcSymbols m_symbols;
    CRcScript m_script;
    std::map<std::uint16_t, std::wstring> m_strings;
    std::set<std::pair<std::uint16_t, std::wstring>> m_names; // type and printed name
};
