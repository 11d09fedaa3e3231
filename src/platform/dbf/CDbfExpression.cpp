/*
 * Compiles the text of a key or filter expression into a tree of typed nodes and evaluates that
 * tree on any record buffer. The parser checks operand kinds and fixes widths while it builds the
 * tree, so the evaluators only switch on the operation and do not check again. Nodes point to the
 * table's columns, so the table must outlive the expression. Text results are views into the
 * record, a node or the caller's scratch string, and last only as long as those do.
 */
#include "platform/dbf/CDbfExpression.h"

#include "platform/base/NumberText.h"
#include "platform/base/PathUtil.h"
#include "platform/base/Utf16.h"
#include "platform/dbf/CDbfColumn.h"
#include "platform/dbf/CDbfTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace qlm {

// One operation of the tree. The kind is settled when the node is made. Operators use a and b, a
// function keeps only its first argument, in a, and leaves have neither.
struct CDbfExpression::Node {
    enum class Op { Field, Text, Number, Bool, Concat, Add, Sub, Neg, Compare, And, Or, Not, Call, Deleted };
    Op op = Op::Text;
    Kind kind = Kind::Text;
    std::unique_ptr<Node> a, b;
    const CDbfColumn* column = nullptr;
    std::string text;   // literal text, the comparison operator, or the function's name
    double number = 0;
    bool flag = false;
    int first = 0;      // a function's constant arguments: start or width,
    int count = 0;      // then length or decimals
    int height = 1;     // the longest path from here down to a leaf
};

namespace {

using Node = CDbfExpression::Node;
using Kind = CDbfExpression::Kind;

// Thrown anywhere in the parser and caught in Compile, which turns it into the problem text.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Evaluation and clean-up follow the tree by recursion: its height is
// bounded, a chain of operators as much as nested parentheses, and so is
// the text.
constexpr int kMaxHeight = 200;
constexpr std::size_t kMaxTextLength = 8192;

// The cast matters for bytes above 127: they are negative where char is signed, and isalpha and
// its relatives are undefined for such values.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Types not named here count as text, dates among them: their YYYYMMDD bytes compare in date
// order.
Kind KindOfField(char type)
{
    if (std::strchr("NFIBY", type))
        return Kind::Number;
    if (type == 'L')
        return Kind::Logical;
    return Kind::Text;
}

// Declared ahead because the parser itself measures texts and computes constant arguments.
int TextLengthOf(const Node& n);
double EvalNumber(const Node& n, const char* record);

// Recursive descent over one cursor, m_pos. From loosest to tightest the levels are .OR., .AND.,
// .NOT., comparison, sum and primary, each calling the next tighter one for its operands. A method
// leaves the cursor just behind what it has read.
class Parser {
public:
    Parser(const CDbfTable& table, std::string_view text, std::vector<const CDbfColumn*>& columns)
        : m_table(table), m_text(text), m_columns(columns)
    {
    }

    std::unique_ptr<Node> ParseAll()
    {
        auto node = ParseOr();
        SkipBlanks();
        // Whatever the grammar could not use is an error. In "A = B = C" the comparison takes only
        // "A = B", so the rest is reported from the second "=" on.
        if (m_pos != m_text.size())
            throw ParseError("unexpected '" + std::string(m_text.substr(m_pos, 10)) + "'");
        return node;
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    // Accepts a dotted keyword such as ".AND." in any letter case.
    bool AcceptKeyword(std::string_view keyword)
    {
        SkipBlanks();
        // The cursor never passes the end of the text, so the subtraction cannot wrap around. On a
        // mismatch only blanks have been skipped, and the caller can try something else.
        if (m_text.size() - m_pos < keyword.size() || Upper(m_text.substr(m_pos, keyword.size())) != keyword)
            return false;
        m_pos += keyword.size();
        return true;
    }

    bool Accept(std::string_view symbol)
    {
        SkipBlanks();
        // Matches a mere prefix: "<" is also accepted at the start of "<=", so callers must try
        // longer symbols first.
        if (m_text.substr(m_pos, symbol.size()) != symbol)
            return false;
        m_pos += symbol.size();
        return true;
    }

    static std::unique_ptr<Node> Make(Node::Op op, Kind kind, std::unique_ptr<Node> a = {}, std::unique_ptr<Node> b = {})
    {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->kind = kind;
        // A leaf has height 1 and each operator in a chain adds one: "A+A+..." with 199 plus signs
        // reaches 200 and passes, one more is refused. The heights must be read before a and b are
        // moved into the node.
        n->height = 1 + std::max(a ? a->height : 0, b ? b->height : 0);
        if (n->height > kMaxHeight)
            throw ParseError("the expression nests too deeply");
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }

    static void Require(const Node& n, Kind kind, const char* what)
    {
        if (n.kind != kind)
            throw ParseError(std::string(what));
    }

    std::unique_ptr<Node> ParseOr()
    {
        auto left = ParseAnd();
        // Looping instead of recursing groups to the left. Since each operand is a whole .AND.
        // chain, "A .OR. B .AND. C" becomes A .OR. (B .AND. C).
        while (AcceptKeyword(".OR.")) {
            auto right = ParseAnd();
            Require(*left, Kind::Logical, ".OR. needs logical operands");
            Require(*right, Kind::Logical, ".OR. needs logical operands");
            left = Make(Node::Op::Or, Kind::Logical, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> ParseAnd()
    {
        auto left = ParseNot();
        while (AcceptKeyword(".AND.")) {
            auto right = ParseNot();
            Require(*left, Kind::Logical, ".AND. needs logical operands");
            Require(*right, Kind::Logical, ".AND. needs logical operands");
            left = Make(Node::Op::And, Kind::Logical, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> ParseNot()
    {
        // A chain of negations is counted, not followed by recursion: an
        // expression from a file may hold any number of them. Two cancel out.
        int negations = 0;
        for (;;) {
            SkipBlanks();
            // The test for "!=" keeps that operator from being read as a negation followed by "=".
            if (!AcceptKeyword(".NOT.") && (m_text.substr(m_pos, 2) == "!=" || !Accept("!")))
                break;
            ++negations;
        }
        // The operand is a whole comparison, so ".NOT. A = B" negates the result of A = B.
        auto operand = ParseComparison();
        if (negations == 0)
            return operand;
        Require(*operand, Kind::Logical, ".NOT. needs a logical operand");
        // The kind is checked first, so an even number of negations before a text or number is
        // still an error. Three negations leave one Not node.
        if (negations % 2 == 0)
            return operand;
        return Make(Node::Op::Not, Kind::Logical, std::move(operand));
    }

    std::unique_ptr<Node> ParseComparison()
    {
        auto left = ParseSum();
        // The two-character operators come first. If "<" were tried before "<=", the "=" would be
        // left over and the right side would fail to parse.
        static const char* const kOps[] = {"<>", "<=", ">=", "!=", "==", "=", "#", "<", ">", "$"};
        for (const char* op : kOps) {
            if (Accept(op)) {
                auto right = ParseSum();
                // Both sides must be of one kind, and logical values cannot be compared at all.
                if (left->kind != right->kind || left->kind == Kind::Logical)
                    throw ParseError(std::string("cannot compare these values with ") + op);
                if (*op == '$' && left->kind != Kind::Text)
                    throw ParseError("'$' needs two texts");
                auto n = Make(Node::Op::Compare, Kind::Logical, std::move(left), std::move(right));
                n->text = op;
                // The three spellings of "not equal" become one, the only one Holds knows.
                if (n->text == "#" || n->text == "!=")
                    n->text = "<>";
                return n;
            }
        }
        return left;
    }

    std::unique_ptr<Node> ParseSum()
    {
        auto left = ParsePrimary();
        // Groups to the left: "9-3-2" is (9-3)-2 = 4. Texts can be joined with "+" but not with
        // "-".
        for (;;) {
            if (Accept("+")) {
                auto right = ParsePrimary();
                if (left->kind != right->kind || left->kind == Kind::Logical)
                    throw ParseError("'+' needs two texts or two numbers");
                // Read before the call below, where left is moved from in the same argument list,
                // whose order of evaluation is not fixed.
                const Kind k = left->kind;
                left = Make(k == Kind::Text ? Node::Op::Concat : Node::Op::Add, k, std::move(left), std::move(right));
            } else if (Accept("-")) {
                auto right = ParsePrimary();
                Require(*left, Kind::Number, "'-' needs numbers");
                Require(*right, Kind::Number, "'-' needs numbers");
                left = Make(Node::Op::Sub, Kind::Number, std::move(left), std::move(right));
            } else {
                return left;
            }
        }
    }

    std::unique_ptr<Node> ParsePrimary()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            throw ParseError("the expression ends too early");
        // Parentheses create no node, so the height check in Make does not see them. This counter
        // limits the recursion itself: 199 nested parentheses around a field pass, 200 do not.
        if (++m_depth > kMaxHeight)
            throw ParseError("the expression nests too deeply");
        // Counts down on every way out, exceptions included, so that only primaries still being
        // read are counted, not those side by side.
        struct DepthGuard {
            int& depth;
            ~DepthGuard() { --depth; }
        } guard{m_depth};

        const char c = m_text[m_pos];
        if (c == '(') {
            ++m_pos;
            auto inner = ParseOr();
            if (!Accept(")"))
                throw ParseError("missing ')'");
            // The inner tree is returned as it is; the grouping lives on in its shape alone.
            return inner;
        }
        if (c == '\'' || c == '"' || c == '[') {
            // There is no escape character: a text ends at the first closing mark. A text with an
            // apostrophe has to stand in double quotes or brackets.
            const char close = c == '[' ? ']' : c;
            const std::size_t end = m_text.find(close, m_pos + 1);
            if (end == std::string_view::npos)
                throw ParseError("text without its closing quote");
            auto n = Make(Node::Op::Text, Kind::Text);
            n->text.assign(m_text.substr(m_pos + 1, end - m_pos - 1));
            m_pos = end + 1;
            return n;
        }
        // Must come before the number branch, which also takes a leading '.'.
        if (AcceptKeyword(".T.") || AcceptKeyword(".F.")) {
            auto n = Make(Node::Op::Bool, Kind::Logical);
            // The cursor is now behind the closing dot, so the letter is two characters back.
            n->flag = std::toupper(static_cast<unsigned char>(m_text[m_pos - 2])) == 'T';
            return n;
        }
        if (c == '-') {
            ++m_pos;
            // Takes one primary only, so "-A+B" is (-A)+B.
            auto operand = ParsePrimary();
            Require(*operand, Kind::Number, "'-' needs a number");
            return Make(Node::Op::Neg, Kind::Number, std::move(operand));
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            std::size_t used = 0;
            const double value = ParseDoublePrefix(m_text.substr(m_pos), &used);
            if (used == 0)
                throw ParseError("unexpected '" + std::string(1, c) + "'");
            auto n = Make(Node::Op::Number, Kind::Number);
            n->number = value;
            m_pos += used;
            return n;
        }
        if (IsNameStart(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
                ++m_pos;
            const std::string name(m_text.substr(start, m_pos - start));
            // Blanks may stand between a name and its '(' or "->".
            SkipBlanks();
            if (m_pos < m_text.size() && m_text[m_pos] == '(') {
                ++m_pos;
                return ParseCall(Upper(name));
            }
            const CDbfColumn* column = m_table.FindColumn(FieldName(name));
            // A column of type '0' cannot be named in an expression; it gives the same error as an
            // unknown field.
            if (!column || column->Type() == '0')
                throw ParseError("no field " + name);
            auto n = Make(Node::Op::Field, KindOfField(column->Type()));
            n->column = column;
            // A column named several times is listed once, in the order of first use.
            if (std::find(m_columns.begin(), m_columns.end(), column) == m_columns.end())
                m_columns.push_back(column);
            return n;
        }
        throw ParseError("unexpected '" + std::string(1, c) + "'");
    }

    // A field name, or an alias and "->" before it: FIELD or the table's
    // own name, as other xBase programs write index keys.
    std::string FieldName(const std::string& name)
    {
        if (m_text.substr(m_pos, 2) != "->")
            return name;
        const std::string alias = Upper(name);
        std::string table = ToUtf8(FileNamePart(m_table.Path()));
        // The file name without its extension: "orders.dbf" gives "ORDERS". Without a dot, rfind
        // gives npos and the name stays whole.
        table = Upper(table.substr(0, table.rfind('.')));
        if (alias != "FIELD" && alias != "_FIELD" && alias != table)
            throw ParseError("unknown alias " + name);
        m_pos += 2;
        SkipBlanks();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        // A digit cannot begin a field name, so "FIELD->1A" is refused here.
        if (start == m_pos || !IsNameStart(m_text[start]))
            throw ParseError("no field name after " + name + "->");
        return std::string(m_text.substr(start, m_pos - start));
    }

    // The argument list of a function, its '(' already read. Widths and
    // positions must be constants: they fix the length of a key.
    std::unique_ptr<Node> ParseCall(const std::string& name)
    {
        std::vector<std::unique_ptr<Node>> args;
        if (!Accept(")")) {
            do
                args.push_back(ParseOr());
            while (Accept(","));
            if (!Accept(")"))
                throw ParseError("missing ')' after the arguments of " + name);
        }
        // Handled apart from the rest: it takes no argument and gives a logical value, while each
        // function below gives a text and has a first argument.
        if (name == "DELETED") {
            if (!args.empty())
                throw ParseError("wrong number of arguments for " + name);
            return Make(Node::Op::Deleted, Kind::Logical);
        }
        // Made without children, so its height is 1 until it is corrected at the end, when the
        // first argument is attached.
        auto call = Make(Node::Op::Call, Kind::Text);
        call->text = name;
        // Each branch must call this before it touches args[0] or a constant, since the list may
        // be empty or too short.
        auto wants = [&](std::size_t least, std::size_t most) {
            if (args.size() < least || args.size() > most)
                throw ParseError("wrong number of arguments for " + name);
        };
        // Accepts constant arithmetic as well as plain numbers: "2+3" gives 5. The value must lie
        // in 0 to 255, and a fraction is cut, so 2.9 gives 2.
        auto constant = [&](std::size_t i) {
            const Node& n = *args[i];
            if (n.kind != Kind::Number || !IsConstant(n))
                throw ParseError(name + " needs a constant number as argument " + std::to_string(i + 1));
            const double v = ConstantValue(n);
            if (v < 0 || v > 255)
                throw ParseError(name + ": argument " + std::to_string(i + 1) + " out of range");
            return static_cast<int>(v);
        };
        if (name == "UPPER" || name == "LOWER" || name == "TRIM" || name == "RTRIM" || name == "LTRIM" ||
            name == "ALLTRIM") {
            wants(1, 1);
            Require(*args[0], Kind::Text, (name + " needs a text").c_str());
        } else if (name == "SUBSTR") {
            wants(2, 3);
            Require(*args[0], Kind::Text, "SUBSTR needs a text");
            // A start of 0 counts as 1. Start and count are fitted to the greatest length of the
            // argument, so that the key length is not overstated: on a text of 10, SUBSTR(X,8,5)
            // has rest = 10 - 8 + 1 = 3 and count 3. A start of 12 gives rest 0.
            call->first = std::max(constant(1), 1);
            const int rest = std::max(0, TextLengthOf(*args[0]) - call->first + 1);
            call->count = args.size() == 3 ? std::min(constant(2), rest) : rest;
        } else if (name == "LEFT" || name == "RIGHT") {
            wants(2, 2);
            Require(*args[0], Kind::Text, (name + " needs a text").c_str());
            call->count = std::min(constant(1), TextLengthOf(*args[0]));
        } else if (name == "STR") {
            wants(1, 3);
            Require(*args[0], Kind::Number, "STR needs a number");
            // Without further arguments STR writes 10 characters and no decimals.
            call->first = args.size() >= 2 ? constant(1) : 10;
            call->count = args.size() == 3 ? constant(2) : 0;
        } else if (name == "PADR") {
            wants(2, 3);
            Require(*args[0], Kind::Text, "PADR needs a text");
            // Not limited by the argument's length, unlike LEFT, because PADR may lengthen a text.
            call->count = constant(1);
            call->first = ' ';
            if (args.size() == 3) {
                if (args[2]->op != Node::Op::Text || args[2]->text.empty())
                    throw ParseError("PADR needs a constant text as argument 3");
                // Here `first` holds the padding byte, not a position. Only the first character of
                // the argument counts.
                call->first = static_cast<unsigned char>(args[2]->text[0]);
            }
        } else if (name == "DTOS") {
            wants(1, 1);
            // The argument must be the date field itself, not an expression, because evaluation
            // just copies its bytes.
            if (args[0]->op != Node::Op::Field || args[0]->column->Type() != 'D')
                throw ParseError("DTOS needs a date field");
        } else {
            throw ParseError("unknown function " + name);
        }
        // Only the first argument stays in the tree. The others have been reduced to numbers in
        // the node and are freed with the list.
        call->height = 1 + args[0]->height;
        if (call->height > kMaxHeight)
            throw ParseError("the expression nests too deeply");
        call->a = std::move(args[0]);
        return call;
    }

    static bool IsConstant(const Node& n)
    {
        // Looks for fields only, so DELETED() would pass as a constant; the caller's check for a
        // number keeps it out.
        if (n.op == Node::Op::Field)
            return false;
        return (!n.a || IsConstant(*n.a)) && (!n.b || IsConstant(*n.b));
    }

    static double ConstantValue(const Node& n);

    const CDbfTable& m_table;
    std::string_view m_text;
    // The expression's own list, filled while parsing.
    std::vector<const CDbfColumn*>& m_columns;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

// Compares the left text, padded with blanks or cut to the right text's
// length, with the right text: dBASE's comparison without SET EXACT.
int CompareTexts(std::string_view left, std::string_view right)
{
    // Only the right text's length counts, so the order of the operands matters: "SMITH" = "SM"
    // holds, but with "SM" on the left a blank meets 'I' and the result is -1. An empty right text
    // equals every left text. Bytes compare as unsigned values.
    for (std::size_t i = 0; i < right.size(); ++i) {
        const auto l = static_cast<unsigned char>(i < left.size() ? left[i] : ' ');
        const auto r = static_cast<unsigned char>(right[i]);
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// Turns an order of -1, 0 or 1 into the operator's answer. "==" and "$" do not come here, as
// EvalLogical answers them first.
bool Holds(const std::string& op, int order)
{
    if (op == "=")
        return order == 0;
    if (op == "<>")
        return order != 0;
    if (op == "<")
        return order < 0;
    if (op == ">")
        return order > 0;
    if (op == "<=")
        return order <= 0;
    return order >= 0; // ">="
}

// The returned view may point into the record, the node or scratch. The caller must keep scratch
// alive and unchanged while it uses the view.
std::string_view EvalText(const Node& n, const char* record, std::string& scratch);
std::string_view EvalCall(const Node& n, const char* record, std::string& scratch);

// No record is needed, since the caller has made sure that the tree holds no field.
double Parser::ConstantValue(const Node& n) { return EvalNumber(n, nullptr); }

double EvalNumber(const Node& n, const char* record)
{
    switch (n.op) {
    case Node::Op::Field: return n.column->DoubleIn(record);
    case Node::Op::Number: return n.number;
    case Node::Op::Add: return EvalNumber(*n.a, record) + EvalNumber(*n.b, record);
    case Node::Op::Sub: return EvalNumber(*n.a, record) - EvalNumber(*n.b, record);
    case Node::Op::Neg: return -EvalNumber(*n.a, record);
    // Not reached from a node of kind Number: the cases above are the operations that the parser
    // gives that kind.
    default: return 0;
    }
}

bool EvalLogical(const Node& n, const char* record)
{
    switch (n.op) {
    case Node::Op::Field: {
        // Blank, '?' and other bytes count as false.
        const char c = n.column->BytesIn(record)[0];
        return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
    case Node::Op::Bool: return n.flag;
    case Node::Op::And: return EvalLogical(*n.a, record) && EvalLogical(*n.b, record);
    case Node::Op::Or: return EvalLogical(*n.a, record) || EvalLogical(*n.b, record);
    case Node::Op::Not: return !EvalLogical(*n.a, record);
    // The first byte of a record is its deletion mark, '*' when deleted.
    case Node::Op::Deleted: return record && record[0] == '*';
    case Node::Op::Compare:
        // "==" neither pads nor cuts: "AB" == "AB " is false, while "AB" = "AB " is true.
        if (n.text == "==" || n.text == "$") { // exact equality; a text found in another
            if (n.a->kind == Kind::Number)
                return EvalNumber(*n.a, record) == EvalNumber(*n.b, record);
            // Each side needs its own buffer, since both views are in use at once and a shared one
            // would be overwritten by the second call.
            std::string ls, rs;
            const std::string_view l = EvalText(*n.a, record, ls);
            const std::string_view r = EvalText(*n.b, record, rs);
            if (n.text == "==")
                return l == r;
            // find reports an empty text at position 0 of any text, so the test for empty is what
            // makes "$" false there.
            return !l.empty() && r.find(l) != std::string_view::npos;
        }
        if (n.a->kind == Kind::Number) {
            const double l = EvalNumber(*n.a, record), r = EvalNumber(*n.b, record);
            return Holds(n.text, l < r ? -1 : (l > r ? 1 : 0));
        } else {
            std::string ls, rs;
            const std::string_view l = EvalText(*n.a, record, ls);
            const std::string_view r = EvalText(*n.b, record, rs);
            return Holds(n.text, CompareTexts(l, r));
        }
    default: return false;
    }
}

std::string_view EvalText(const Node& n, const char* record, std::string& scratch)
{
    switch (n.op) {
    // The whole field without a copy, trailing blanks included. Joined fields therefore keep fixed
    // places within a key.
    case Node::Op::Field: return n.column->BytesIn(record);
    case Node::Op::Text: return n.text;
    case Node::Op::Concat: {
        // The parts get buffers of their own and are copied into scratch, because these locals are
        // gone once the view is returned.
        std::string left, right;
        const std::string_view l = EvalText(*n.a, record, left);
        const std::string_view r = EvalText(*n.b, record, right);
        scratch.assign(l);
        scratch.append(r);
        return scratch;
    }
    case Node::Op::Call: return EvalCall(n, record, scratch);
    default: return {};
    }
}

// A number as STR writes it: right-aligned in `width` characters with
// `decimals` decimals, stars when it does not fit.
std::string NumberText(double value, int width, int decimals)
{
    std::string text;
    for (wchar_t c : FormatFixed(value, decimals))
        text += static_cast<char>(c);
    const auto w = static_cast<std::size_t>(width);
    // The result has exactly `width` characters in either case, which keeps keys at one length: 12
    // in width 5 is three blanks and "12", and 123456 is five stars.
    if (text.size() > w)
        return std::string(w, '*');
    return std::string(w - text.size(), ' ') + text;
}

std::string_view EvalCall(const Node& n, const char* record, std::string& scratch)
{
    const std::string& f = n.text;
    // Comes first because its argument is a number, which EvalText would give as an empty text.
    if (f == "STR") {
        scratch = NumberText(EvalNumber(*n.a, record), n.first, n.count);
        return scratch;
    }
    // Backs the argument's view while it is narrowed below. Each way out copies the result into
    // scratch before this string is destroyed.
    std::string inner;
    std::string_view arg = EvalText(*n.a, record, inner);
    auto isBlank = [](char c) { return c == ' '; };
    if (f == "UPPER" || f == "LOWER") {
        scratch.assign(arg);
        // Bytes from 0x80 up stay unchanged, and so does the length.
        for (char& c : scratch)
            if (static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>(f == "UPPER" ? std::toupper(static_cast<unsigned char>(c))
                                                   : std::tolower(static_cast<unsigned char>(c)));
        return scratch;
    }
    // Only moves the ends of the view. Blanks alone are removed, so a text of blanks becomes
    // empty.
    if (f == "TRIM" || f == "RTRIM" || f == "ALLTRIM")
        while (!arg.empty() && isBlank(arg.back()))
            arg.remove_suffix(1);
    if (f == "LTRIM" || f == "ALLTRIM")
        while (!arg.empty() && isBlank(arg.front()))
            arg.remove_prefix(1);
    const auto count = static_cast<std::size_t>(n.count);
    if (f == "SUBSTR") {
        const auto start = static_cast<std::size_t>(n.first - 1);
        // The parser fitted the start to the greatest length, but a trimmed argument can be
        // shorter, and substr throws when the start lies beyond the end.
        arg = start < arg.size() ? arg.substr(start, count) : std::string_view();
    } else if (f == "LEFT") {
        arg = arg.substr(0, count);
    } else if (f == "RIGHT") {
        // A text shorter than count is returned whole; without the minimum the subtraction would
        // wrap around.
        arg = arg.substr(arg.size() - std::min(count, arg.size()));
    } else if (f == "PADR") {
        // Cuts first, then fills: in width 4, "ABCDEF" gives "ABCD" and "AB" gives "AB" with two
        // padding bytes.
        scratch.assign(arg.substr(0, count));
        scratch.resize(count, static_cast<char>(n.first));
        return scratch;
    }
    scratch.assign(arg); // DTOS: a date field holds YYYYMMDD already
    return scratch;
}

// The greatest length a text can have, found without a record. A trimming function counts with its
// argument's full length, though a given record may yield less. With a NAME field of 20,
// SUBSTR(NAME,1,5)+STR(N,8) gives 5 + 8 = 13.
int TextLengthOf(const Node& n)
{
    switch (n.op) {
    case Node::Op::Field: return n.column->Length();
    case Node::Op::Text: return static_cast<int>(n.text.size());
    case Node::Op::Concat: return TextLengthOf(*n.a) + TextLengthOf(*n.b);
    case Node::Op::Call:
        if (n.text == "SUBSTR" || n.text == "LEFT" || n.text == "RIGHT" || n.text == "PADR")
            return n.count;
        if (n.text == "STR")
            return n.first;
        return TextLengthOf(*n.a);
    default: return 0;
    }
}

} // namespace

// Defined here because destroying the tree needs the complete Node type.
CDbfExpression::~CDbfExpression() = default;

// Returns null when the text does not parse, with the reason in *problem if one is wanted. Nodes
// copy the literals they need, so `text` may go away afterwards. Exceptions other than ParseError
// pass through to the caller.
std::unique_ptr<CDbfExpression> CDbfExpression::Compile(const CDbfTable& table, std::string_view text,
                                                        std::string* problem)
{
    std::unique_ptr<CDbfExpression> e(new CDbfExpression);
    e->m_source.assign(text);
    try {
        // Checked inside the try block, so that an overlong text is reported like a syntax error.
        if (text.size() > kMaxTextLength)
            throw ParseError("the expression is longer than " + std::to_string(kMaxTextLength) + " characters");
        Parser parser(table, text, e->m_columns);
        e->m_root = parser.ParseAll();
    } catch (const ParseError& error) {
        if (problem)
            *problem = std::string(error.what()) + " in \"" + std::string(text.substr(0, 200)) +
                       (text.size() > 200 ? "...\"" : "\"");
        return nullptr;
    }
    return e;
}

CDbfExpression::Kind CDbfExpression::ResultKind() const { return m_root->kind; }

// The greatest length of a text result, 0 for numbers and logical values.
int CDbfExpression::TextLength() const { return m_root->kind == Kind::Text ? TextLengthOf(*m_root) : 0; }

bool CDbfExpression::Test(const char* record) const
{
    // An expression that is not logical is false for every record.
    return m_root->kind == Kind::Logical && EvalLogical(*m_root, record);
}

double CDbfExpression::Number(const char* record) const
{
    return m_root->kind == Kind::Number ? EvalNumber(*m_root, record) : 0.0;
}

std::string_view CDbfExpression::Text(const char* record, std::string& scratch) const
{
    // Gives an empty view when the result is not a text. Otherwise the view may refer to record or
    // scratch, so neither may change while it is in use.
    return m_root->kind == Kind::Text ? EvalText(*m_root, record, scratch) : std::string_view();
}

} // namespace qlm
