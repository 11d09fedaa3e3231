/*
 * Compiles the tokens of a resource script into binary resources by recursive descent. Compile
 * goes from statement to statement: a #define enters m_symbols, strings are gathered in m_strings,
 * and the other resources are read by the method of their type and passed as bytes to AddResource,
 * which appends them to m_script. The methods share the reading position m_pos, moved by Next.
 * Names are looked up while reading, so a #define must come before its use. String blocks are made
 * last, when the strings of every table are known, and the first error ends the run with a
 * CRcError.
 */
#include "CRcParser.h"

#include "CRcError.h"
#include "platform/base/PathUtil.h"
#include "platform/base/TextUtil.h"
#include "platform/base/Utf16.h"
#include "platform/resources/CAcceleratorTable.h"
#include "platform/resources/CDialogTemplate.h"
#include "platform/resources/CMenuTemplate.h"
#include "platform/resources/CStringTableBlock.h"
#include "platform/resources/CToolBarTemplate.h"

#include <utility>

namespace {

// One short control statement. hasText tells whether a text stands before the id, as in LTEXT
// "Name", 5, ... but EDITTEXT 5, ...
struct ControlKind {
    const wchar_t* keyword;
    std::uint16_t windowClass;
    std::uint32_t style; // WS_CHILD and WS_VISIBLE come on top
    bool hasText;
};

// The short forms of dialog controls and their default styles.
const ControlKind kControls[] = {
    {L"LTEXT", CLASS_STATIC, SS_LEFT | WS_GROUP, true},
    {L"RTEXT", CLASS_STATIC, SS_RIGHT | WS_GROUP, true},
    {L"CTEXT", CLASS_STATIC, SS_CENTER | WS_GROUP, true},
    {L"ICON", CLASS_STATIC, SS_ICON, true},
    {L"PUSHBUTTON", CLASS_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, true},
    {L"DEFPUSHBUTTON", CLASS_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {L"GROUPBOX", CLASS_BUTTON, BS_GROUPBOX, true},
    {L"CHECKBOX", CLASS_BUTTON, BS_CHECKBOX | WS_TABSTOP, true},
    {L"AUTOCHECKBOX", CLASS_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {L"RADIOBUTTON", CLASS_BUTTON, BS_RADIOBUTTON, true},
    {L"AUTORADIOBUTTON", CLASS_BUTTON, BS_AUTORADIOBUTTON, true},
    {L"STATE3", CLASS_BUTTON, BS_3STATE | WS_TABSTOP, true},
    {L"AUTO3STATE", CLASS_BUTTON, BS_AUTO3STATE | WS_TABSTOP, true},
    {L"EDITTEXT", CLASS_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {L"COMBOBOX", CLASS_COMBOBOX, CBS_SIMPLE | WS_TABSTOP, false},
    {L"LISTBOX", CLASS_LISTBOX, LBS_NOTIFY | WS_BORDER, false},
    {L"SCROLLBAR", CLASS_SCROLLBAR, SBS_HORZ, false},
};

// The class names a CONTROL statement may give as a string, compared without regard to case. Other
// names are kept as text.
const std::pair<const wchar_t*, std::uint16_t> kClassNames[] = {
    {L"BUTTON", CLASS_BUTTON},   {L"EDIT", CLASS_EDIT},           {L"STATIC", CLASS_STATIC},
    {L"LISTBOX", CLASS_LISTBOX}, {L"SCROLLBAR", CLASS_SCROLLBAR}, {L"COMBOBOX", CLASS_COMBOBOX},
};

const std::pair<const wchar_t*, std::uint16_t> kMenuOptions[] = {
    {L"CHECKED", MF_CHECKED},         {L"GRAYED", MF_GRAYED},       {L"INACTIVE", MF_DISABLED},
    {L"MENUBARBREAK", MF_MENUBARBREAK}, {L"MENUBREAK", MF_MENUBREAK}, {L"HELP", MF_HELP},
};

// ASCII is accepted but sets no flag: a key without VIRTKEY is a character anyway.
const std::pair<const wchar_t*, std::uint16_t> kAcceleratorOptions[] = {
    {L"ASCII", 0},       {L"VIRTKEY", FVIRTKEY}, {L"NOINVERT", FNOINVERT},
    {L"SHIFT", FSHIFT},  {L"CONTROL", FCONTROL}, {L"ALT", FALT},
};

// Accepted between a resource's type and its content, and skipped without effect.
const wchar_t* const kMemoryOptions[] = {L"DISCARDABLE", L"PRELOAD", L"LOADONCALL", L"MOVEABLE",
                                         L"FIXED",       L"PURE",    L"IMPURE"};

std::string Narrow(const std::wstring& text)
{
    return qlm::ToUtf8(text);
}

} // namespace

CRcParser::CRcParser(std::wstring fileName, std::vector<CRcToken> tokens)
    : m_fileName(std::move(fileName)), m_tokens(std::move(tokens))
{
    // Peek and Next need a list that is not empty and ends with End: with no tokens, size() - 1
    // would wrap around.
    if (m_tokens.empty() || m_tokens.back().kind != CRcToken::End)
        m_tokens.push_back(CRcToken{CRcToken::End, L"", 0, m_tokens.empty() ? 1 : m_tokens.back().line});
}

// Looking past the end gives the End token. The reference stays good while parsing goes on, since
// the list no longer grows; callers keep it to report errors at an earlier token.
const CRcToken& CRcParser::Peek(std::size_t ahead) const
{
    return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)];
}

// Returns the current token and steps on, but stays on the last one, so End can be read again and
// again.
const CRcToken& CRcParser::Next()
{
    const CRcToken& token = Peek();
    if (m_pos + 1 < m_tokens.size())
        ++m_pos;
    return token;
}

// The comparison is exact, so keywords must be written in capitals.
bool CRcParser::IsName(const wchar_t* word, std::size_t ahead) const
{
    return Peek(ahead).kind == CRcToken::Name && Peek(ahead).text == word;
}

bool CRcParser::IsPunct(const wchar_t* punct, std::size_t ahead) const
{
    return Peek(ahead).kind == CRcToken::Punct && Peek(ahead).text == punct;
}

// Takes the token only if it matches; a false result leaves the position alone, which is how
// optional commas are tried.
bool CRcParser::Accept(const wchar_t* punct)
{
    if (!IsPunct(punct))
        return false;
    Next();
    return true;
}

void CRcParser::Expect(const wchar_t* punct)
{
    if (!Accept(punct))
        Fail("expected '" + Narrow(punct) + "'");
}

void CRcParser::ExpectComma()
{
    Expect(L",");
}

// Words and braces are interchangeable and not matched in pairs: a block opened with BEGIN may
// close with }.
bool CRcParser::AcceptBegin()
{
    if (IsName(L"BEGIN") || IsPunct(L"{")) {
        Next();
        return true;
    }
    return false;
}

void CRcParser::ExpectBegin()
{
    if (!AcceptBegin())
        Fail("expected BEGIN");
}

bool CRcParser::AcceptEnd()
{
    if (IsName(L"END") || IsPunct(L"}")) {
        Next();
        return true;
    }
    // Ends the loops of the form while (!AcceptEnd()) on a script that breaks off: Next doesn't
    // move past End, so a loop could otherwise go on reading it.
    if (Peek().kind == CRcToken::End)
        Fail("missing END");
    return false;
}

// Reports at the next unread token. Once the tokens in question have been read, callers pass the
// saved one instead.
void CRcParser::Fail(const std::string& message) const
{
    Fail(Peek(), message);
}

void CRcParser::Fail(const CRcToken& at, const std::string& message) const
{
    // Neither form of Fail returns; Term and Control depend on this, as they end in Fail without a
    // value.
    throw CRcError(m_fileName, at.line, message);
}

// term { ('|' | '+' | '-') term }, evaluated from the left and starting from
// `start` (the default style of a control); "NOT x" removes the bits of x.
std::int64_t CRcParser::Expression(std::int64_t start)
{
    std::int64_t value = start;
    // The first term is or-ed into start. There is no precedence: from 0, "1 | 2 + 4" is 3 + 4 =
    // 7.
    wchar_t op = L'|';
    while (true) {
        bool remove = false;
        if (IsName(L"NOT")) {
            Next();
            remove = true;
        }
        std::int64_t term = Term();
        // NOT wins over the operator before it. With start 0x10, "NOT 0x10 | 0x2" first clears
        // 0x10 and then gives 0x2.
        if (remove)
            value &= ~term;
        else if (op == L'|')
            value |= term;
        else if (op == L'+')
            value += term;
        else
            value -= term;
        if (IsPunct(L"|") || IsPunct(L"+") || IsPunct(L"-"))
            op = Next().text[0];
        else
            return value;
    }
}

// One operand: a number, a defined name, a parenthesised expression, or '-' or '~' before another
// term. The signs bind tighter than the operators in Expression and can be stacked: -~1 is -(-2) =
// 2.
std::int64_t CRcParser::Term()
{
    const CRcToken& token = Next();
    if (token.kind == CRcToken::Number)
        return token.number;
    if (token.kind == CRcToken::Name) {
        if (auto value = m_symbols.Find(token.text))
            return *value;
        Fail(token, "unknown name " + Narrow(token.text));
    }
    if (token.kind == CRcToken::Punct) {
        if (token.text == L"-")
            return -Term();
        if (token.text == L"~")
            return ~Term();
        if (token.text == L"(") {
            // Begins afresh: the default style given to an outer Expression doesn't enter the
            // parentheses.
            std::int64_t value = Expression();
            Expect(L")");
            return value;
        }
    }
    Fail(token, "expected a number");
}

std::uint16_t CRcParser::WordExpression(const char* what)
{
    // Saved before reading, so that a range error points to where the expression starts and not
    // behind it.
    const CRcToken& at = Peek();
    std::int64_t value = Expression();
    // -1 is the one negative value allowed and becomes 0xFFFF; -2 is out of range.
    if (value == -1)
        return 0xFFFF;
    if (value < 0 || value > 0xFFFF)
        Fail(at, std::string(what) + " out of range");
    return static_cast<std::uint16_t>(value);
}

std::int16_t CRcParser::ShortExpression()
{
    const CRcToken& at = Peek();
    std::int64_t value = Expression();
    // Refuses what a signed 16-bit field can't hold; the cast below would otherwise change the
    // value silently.
    if (value < -32768 || value > 32767)
        Fail(at, "coordinate out of range");
    return static_cast<std::int16_t>(value);
}

// One string, or several written next to each other.
std::wstring CRcParser::StringLiteral()
{
    if (Peek().kind != CRcToken::String)
        Fail("expected a string");
    std::wstring text;
    while (Peek().kind == CRcToken::String)
        text += Next().text;
    return text;
}

// A resource's id (a number) or name (a word that is not a defined name).
CNameOrOrdinal CRcParser::ResourceName()
{
    const CRcToken& token = Peek();
    // A defined word falls through and is read as a number. The #define must come earlier in the
    // script, or the word is taken as a name.
    if (token.kind == CRcToken::Name && !m_symbols.Find(token.text)) {
        Next();
        // In capitals, so that "about" and "ABOUT" are the same resource and count as a duplicate.
        return CNameOrOrdinal(qlm::ToUpper(token.text));
    }
    std::uint16_t id = WordExpression("resource id");
    // Valid ids are 1 to 0xFFFE. An id of -1 is refused here too, since WordExpression turns it
    // into 0xFFFF.
    if (id == 0 || id == 0xFFFF)
        Fail(token, "resource id out of range");
    return CNameOrOrdinal(id);
}

void CRcParser::SkipMemoryOptions()
{
    // Goes through the list again until a pass finds nothing, so the options may come in any order
    // and be repeated.
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (const wchar_t* option : kMemoryOptions) {
            if (IsName(option)) {
                Next();
                skipped = true;
            }
        }
    }
}

void CRcParser::Directive(const CRcToken& token)
{
    std::vector<std::wstring> words;
    // The text without its '#', cut at spaces and tabs with empty pieces dropped, so "#  define  A
    // 1" gives define, A, 1.
    for (const auto& word : qlm::Split(token.text.substr(1), L' ')) {
        for (const auto& part : qlm::Split(word, L'\t')) {
            if (!part.empty())
                words.push_back(part);
        }
    }
    // A '#' alone on its line does nothing.
    if (words.empty())
        return;
    if (words[0] != L"define" || words.size() < 3)
        Fail(token, "only \"#define NAME value\" is understood");
    std::wstring valueText;
    for (std::size_t i = 2; i < words.size(); ++i)
        valueText += words[i] + L" ";
    // The value is read by a second parser, which gets a copy of the names known so far, and is
    // stored as a number. So after "#define A 2", "#define B (A + 1)" gives B the value 3.
    // Tokenizing the words again also drops a "//" comment behind the value.
    CRcParser value(m_fileName, CRcLexer::Tokenize(valueText, m_fileName));
    value.m_symbols = m_symbols;
    for (auto& t : value.m_tokens)
        t.line = token.line;
    std::int64_t number = value.Expression();
    // Catches what is left behind a complete expression, as in "#define A 1 2".
    if (value.Peek().kind != CRcToken::End)
        Fail(token, "bad value in #define");
    if (!m_symbols.Define(words[1], number))
        Fail(token, "name defined twice: " + Narrow(words[1]));
}

void CRcParser::StringTable()
{
    SkipMemoryOptions();
    // Statements before BEGIN are checked for form and their values dropped. LANGUAGE takes two
    // numbers, the others one.
    while (!AcceptBegin()) {
        if (IsName(L"LANGUAGE") || IsName(L"CHARACTERISTICS") || IsName(L"VERSION")) {
            bool language = IsName(L"LANGUAGE");
            Next();
            Expression();
            if (language) {
                ExpectComma();
                Expression();
            }
        } else {
            Fail("expected BEGIN");
        }
    }
    while (!AcceptEnd()) {
        const CRcToken& at = Peek();
        std::uint16_t id = WordExpression("string id");
        // The comma between id and text is optional.
        Accept(L",");
        std::wstring text = StringLiteral();
        if (text.size() > 4097)
            Fail(at, "string longer than 4097 characters");
        // m_strings holds the strings of every STRINGTABLE in the script, so an id repeated in
        // another table is an error as well.
        if (!m_strings.emplace(id, std::move(text)).second)
            Fail(at, "string " + std::to_string(id) + " defined twice");
    }
}

std::uint16_t CRcParser::MenuOptions()
{
    std::uint16_t flags = 0;
    while (true) {
        // Options may follow with or without a comma, so the word is looked for at the next token
        // or the one behind the comma.
        std::size_t ahead = IsPunct(L",") ? 1 : 0;
        bool found = false;
        for (const auto& [word, flag] : kMenuOptions) {
            if (IsName(word, ahead)) {
                // The comma is passed only once a known option is seen behind it. Otherwise it
                // stays unread, and the caller reports it as unexpected.
                m_pos += ahead;
                Next();
                flags |= flag;
                found = true;
                break;
            }
        }
        if (!found)
            return flags;
    }
}

// Reads one BEGIN ... END block and calls itself for the block of each POPUP, so menus nest to any
// depth the script has.
void CRcParser::MenuItems(std::vector<CMenuItemTemplate>& items)
{
    ExpectBegin();
    while (!AcceptEnd()) {
        CMenuItemTemplate item;
        if (IsName(L"MENUITEM")) {
            Next();
            // A separator is the item as constructed, without text, id or options being read.
            if (IsName(L"SEPARATOR")) {
                Next();
            } else {
                item.text = StringLiteral();
                ExpectComma();
                item.id = WordExpression("command id");
                item.flags = MenuOptions();
            }
        } else if (IsName(L"POPUP")) {
            Next();
            item.popup = true;
            item.text = StringLiteral();
            item.flags = MenuOptions();
            // The token that opens the block. By the time the popup proves empty its END has been
            // read, and the next token may be on a later line.
            const CRcToken& at = Peek();
            MenuItems(item.items);
            if (item.items.empty())
                Fail(at, "empty POPUP");
        } else {
            Fail("expected MENUITEM or POPUP");
        }
        items.push_back(std::move(item));
    }
}

void CRcParser::Menu(const CNameOrOrdinal& name)
{
    // The line of the statement, kept for AddResource, which reports a duplicate only after the
    // whole menu has been read.
    int line = Peek().line;
    SkipMemoryOptions();
    CMenuTemplate menu;
    MenuItems(menu.items);
    if (menu.items.empty())
        Fail("empty MENU");
    AddResource(ResourceType::Menu, name, menu.Build(), line);
}

// Reads one control in either of two forms. The general one is CONTROL text, id, class, style, x,
// y, cx, cy and an optional extended style. The short one is keyword, text where the kind has one,
// id, x, y, cx, cy, then optional style and extended style. Note that the style comes before the
// position in the first and after it in the second.
CDialogItemTemplate CRcParser::Control()
{
    const CRcToken& keyword = Next();
    if (keyword.kind != CRcToken::Name)
        Fail(keyword, "expected a control");
    CDialogItemTemplate item;
    // A string, a bare word or a number. As in ResourceName, a word that is not defined becomes a
    // name in capitals and a defined one its number.
    auto controlText = [this]() -> CNameOrOrdinal {
        if (Peek().kind == CRcToken::String)
            return CNameOrOrdinal(StringLiteral());
        if (Peek().kind == CRcToken::Name && !m_symbols.Find(Peek().text))
            return CNameOrOrdinal(qlm::ToUpper(Next().text));
        return CNameOrOrdinal(WordExpression("control text id"));
    };
    // Returns false when the size was left out, which only the caller's sizeOptional permits. cx
    // and cy then keep the values the item was made with.
    auto position = [this, &item](bool sizeOptional) {
        item.x = ShortExpression();
        ExpectComma();
        item.y = ShortExpression();
        if (sizeOptional && !IsPunct(L","))
            return false;
        ExpectComma();
        item.cx = ShortExpression();
        ExpectComma();
        item.cy = ShortExpression();
        return true;
    };
    auto styles = [this, &item](std::uint32_t defaults) {
        item.style = defaults;
        if (Accept(L",")) {
            // The defaults are the start value, so a written style adds to them. To drop one it
            // takes NOT, as in "NOT WS_VISIBLE".
            item.style = static_cast<std::uint32_t>(Expression(defaults));
            if (Accept(L","))
                item.exStyle = static_cast<std::uint32_t>(Expression());
        }
    };
    if (keyword.text == L"CONTROL") {
        item.text = controlText();
        ExpectComma();
        item.id = WordExpression("control id");
        ExpectComma();
        std::wstring className = StringLiteral();
        // Taken as a name first; the loop replaces it with the class number if the name is a known
        // one.
        item.windowClass = CNameOrOrdinal(className);
        for (const auto& [known, ordinal] : kClassNames) {
            if (qlm::EqualsNoCase(className, known))
                item.windowClass = CNameOrOrdinal(ordinal);
        }
        ExpectComma();
        // Only the child and visible bits are given here. Styles such as WS_TABSTOP, which
        // PUSHBUTTON brings along, must be written out in a CONTROL statement.
        item.style = static_cast<std::uint32_t>(Expression(WS_CHILD | WS_VISIBLE));
        ExpectComma();
        position(false);
        if (Accept(L","))
            item.exStyle = static_cast<std::uint32_t>(Expression());
        return item;
    }
    for (const ControlKind& kind : kControls) {
        if (keyword.text != kind.keyword)
            continue;
        item.windowClass = CNameOrOrdinal(kind.windowClass);
        if (kind.hasText) {
            item.text = controlText();
            ExpectComma();
        }
        item.id = WordExpression("control id");
        ExpectComma();
        // True for the ICON row only: the other static controls carry WS_GROUP as well. An icon
        // may leave out its size.
        bool icon = kind.windowClass == CLASS_STATIC && kind.style == SS_ICON;
        // Styles stand behind the size, so without a size there are none to read and the defaults
        // are used as they are.
        if (position(icon))
            styles(WS_CHILD | WS_VISIBLE | kind.style);
        else
            item.style = WS_CHILD | WS_VISIBLE | kind.style;
        return item;
    }
    Fail(keyword, "unknown control " + Narrow(keyword.text));
}

void CRcParser::Dialog(const CNameOrOrdinal& name)
{
    int line = Peek().line;
    SkipMemoryOptions();
    CDialogTemplate dialog;
    dialog.x = ShortExpression();
    ExpectComma();
    dialog.y = ShortExpression();
    ExpectComma();
    dialog.cx = ShortExpression();
    ExpectComma();
    dialog.cy = ShortExpression();
    // Used when there is no STYLE statement. STYLE replaces it as a whole, unlike the styles of
    // controls, which add to their defaults.
    std::uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    bool hasCaption = false;
    bool hasFont = false;
    // The statements may come in any order; when one is repeated, the last value counts.
    while (!AcceptBegin()) {
        const CRcToken& word = Next();
        if (word.kind != CRcToken::Name)
            Fail(word, "expected BEGIN");
        if (word.text == L"STYLE") {
            style = static_cast<std::uint32_t>(Expression());
        } else if (word.text == L"EXSTYLE") {
            dialog.exStyle = static_cast<std::uint32_t>(Expression());
        } else if (word.text == L"CAPTION") {
            dialog.caption = StringLiteral();
            hasCaption = true;
        } else if (word.text == L"FONT") {
            dialog.pointSize = WordExpression("point size");
            ExpectComma();
            dialog.faceName = StringLiteral();
            hasFont = true;
        } else if (word.text == L"MENU") {
            // Takes a number or a name, like the name of a menu resource, so that it matches the
            // one the menu was given.
            dialog.menu = ResourceName();
        } else if (word.text == L"CLASS") {
            if (Peek().kind == CRcToken::String)
                dialog.windowClass = CNameOrOrdinal(StringLiteral());
            else
                dialog.windowClass = CNameOrOrdinal(WordExpression("class"));
        } else if (word.text == L"LANGUAGE") {
            // The language is read to get past it and not stored.
            Expression();
            ExpectComma();
            Expression();
        } else if (word.text == L"CHARACTERISTICS" || word.text == L"VERSION") {
            Expression();
        } else {
            Fail(word, "unknown dialog statement " + Narrow(word.text));
        }
    }
    // Added after the loop, so that a STYLE written below CAPTION or FONT can't remove the bits.
    // DS_SETFONT marks a dialog template that contains a font.
    if (hasCaption)
        style |= WS_CAPTION;
    if (hasFont)
        style |= DS_SETFONT;
    dialog.style = style;
    while (!AcceptEnd())
        dialog.items.push_back(Control());
    AddResource(ResourceType::Dialog, name, dialog.Build(), line);
}

void CRcParser::Accelerators(const CNameOrOrdinal& name)
{
    int line = Peek().line;
    SkipMemoryOptions();
    CAcceleratorTable table;
    ExpectBegin();
    while (!AcceptEnd()) {
        // The key is only read here and worked out after the options, because VIRTKEY, which comes
        // later in the line, changes its meaning.
        const CRcToken& event = Peek();
        std::wstring keyText;
        std::int64_t keyCode = 0;
        if (event.kind == CRcToken::String)
            keyText = StringLiteral();
        else
            keyCode = Expression();
        ExpectComma();
        CAccelerator entry;
        entry.id = WordExpression("command id");
        // Each option needs its own comma here, unlike those of menu items, and an unknown word is
        // an error.
        while (Accept(L",")) {
            const CRcToken& option = Next();
            bool known = false;
            for (const auto& [word, flag] : kAcceleratorOptions) {
                if (option.kind == CRcToken::Name && option.text == word) {
                    entry.flags |= flag;
                    known = true;
                }
            }
            if (!known)
                Fail(option, "unknown accelerator option");
        }
        bool virtualKey = (entry.flags & FVIRTKEY) != 0;
        // A key given as a number is used unchanged, with or without VIRTKEY.
        if (event.kind != CRcToken::String) {
            if (keyCode < 0 || keyCode > 0xFFFF)
                Fail(event, "key out of range");
            entry.key = static_cast<std::uint16_t>(keyCode);
        } else if (keyText.size() == 2 && keyText[0] == L'^') {
            wchar_t letter = qlm::ToUpperChar(keyText[1]);
            if (virtualKey || letter < L'@' || letter > L'_')
                Fail(event, "bad control character");
            entry.key = static_cast<std::uint16_t>(letter - L'@');
        } else if (keyText.size() == 1) {
            // Virtual-key codes of letters are those of the capitals, so "a" becomes 'A' with
            // VIRTKEY. Without it the character stays as written, and "a" and "A" are different
            // keys.
            entry.key = static_cast<std::uint16_t>(virtualKey ? qlm::ToUpperChar(keyText[0]) : keyText[0]);
        } else {
            Fail(event, "an accelerator key is one character");
        }
        table.entries.push_back(entry);
    }
    if (table.entries.empty())
        Fail("empty ACCELERATORS");
    AddResource(ResourceType::Accelerator, name, table.Build(), line);
}

void CRcParser::ToolBar(const CNameOrOrdinal& name)
{
    int line = Peek().line;
    SkipMemoryOptions();
    CToolBarTemplate bar;
    bar.width = WordExpression("button width");
    ExpectComma();
    bar.height = WordExpression("button height");
    ExpectBegin();
    while (!AcceptEnd()) {
        if (IsName(L"SEPARATOR")) {
            Next();
            // A separator is stored as command id 0, in its place among the buttons.
            bar.buttons.push_back(0);
        } else if (IsName(L"BUTTON")) {
            Next();
            bar.buttons.push_back(WordExpression("command id"));
        } else {
            Fail("expected BUTTON or SEPARATOR");
        }
    }
    AddResource(ResourceType::ToolBar, name, bar.Build(), line);
}

// Bitmaps, icons and cursors take the same path: the named file must be a PNG, and its bytes
// become the resource unchanged.
void CRcParser::Image(ResourceType type, const CNameOrOrdinal& name)
{
    int line = Peek().line;
    SkipMemoryOptions();
    std::wstring file = StringLiteral();
    // The file name is joined to the script's folder, not to the folder the program runs in.
    std::wstring path = qlm::JoinPath(qlm::FolderPart(m_fileName), file);
    auto bytes = qlm::ReadFileBytes(path);
    // Thrown with the saved line, as the reading position is already behind the file name.
    if (!bytes)
        throw CRcError(m_fileName, line, "cannot read " + Narrow(path));
    static const std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (!std::string_view(*bytes).starts_with(kPngSignature))
        throw CRcError(m_fileName, line, Narrow(path) + " is not a PNG file");
    // Listed only after the file has been read and its signature checked.
    m_script.files.push_back(path);
    AddResource(type, name, std::vector<std::uint8_t>(bytes->begin(), bytes->end()), line);
}

void CRcParser::AddResource(ResourceType type, const CNameOrOrdinal& name, std::vector<std::uint8_t> image, int line)
{
    // A resource is known by its type and name together, so menu 100 and dialog 100 can both
    // exist. Numbers are compared as decimal text; they can't clash with names, which begin with a
    // letter or an underscore.
    std::wstring printed = name.IsOrdinal() ? std::to_wstring(name.Ordinal()) : name.Text();
    if (!m_names.emplace(static_cast<std::uint16_t>(type), printed).second)
        throw CRcError(m_fileName, line, "resource " + Narrow(printed) + " defined twice");
    m_script.resources.push_back(CCompiledResource{type, name, std::move(image)});
}

// To be called once per parser: it uses up the tokens, and a second call would add the string
// blocks again and fail on them as duplicates.
CRcScript CRcParser::Compile()
{
    while (Peek().kind != CRcToken::End) {
        if (Peek().kind == CRcToken::Directive) {
            Directive(Next());
            continue;
        }
        // STRINGTABLE and LANGUAGE have no name in front, so they are tested before ResourceName,
        // which would take them for one.
        if (IsName(L"STRINGTABLE")) {
            Next();
            StringTable();
            continue;
        }
        if (IsName(L"LANGUAGE")) {
            Next();
            Expression();
            ExpectComma();
            Expression();
            continue;
        }
        CNameOrOrdinal name = ResourceName();
        const CRcToken& type = Next();
        if (type.kind != CRcToken::Name)
            Fail(type, "expected a resource type");
        if (type.text == L"MENU")
            Menu(name);
        else if (type.text == L"DIALOG")
            Dialog(name);
        else if (type.text == L"ACCELERATORS")
            Accelerators(name);
        else if (type.text == L"TOOLBAR")
            ToolBar(name);
        else if (type.text == L"BITMAP")
            Image(ResourceType::Bitmap, name);
        else if (type.text == L"ICON")
            Image(ResourceType::Icon, name);
        else if (type.text == L"CURSOR")
            Image(ResourceType::Cursor, name);
        else if (type.text == L"DIALOGEX" || type.text == L"MENUEX")
            Fail(type, "only the standard forms of dialogs and menus are compiled");
        else
            Fail(type, "unknown resource type " + Narrow(type.text));
    }
    // Done after the loop because the strings of one block may come from different tables. The map
    // puts the blocks out in ascending order of their ids.
    std::map<std::uint16_t, CStringTableBlock> blocks;
    for (const auto& [id, text] : m_strings)
        blocks[CStringTableBlock::BlockId(id)].strings[CStringTableBlock::IndexInBlock(id)] = text;
    // Peek is at the End token here, so an error would name the last line of the script.
    for (const auto& [blockId, block] : blocks)
        AddResource(ResourceType::String, CNameOrOrdinal(blockId), block.Build(), Peek().line);
    return m_script;
}
