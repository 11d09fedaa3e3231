#pragma once
// The dBASE expressions the program builds: filters, index keys and sort
// keys over the fields of one table.
//
//   field names (also after the alias FIELD-> or the table's name and ->),
//   'text' "text" [text] literals, numbers, .T. .F.
//   + (texts joined, numbers added), - (numbers)
//   = (texts: the field starts with the text, as dBASE compares without
//   SET EXACT), == (exactly equal), $ (the left text occurs in the right
//   one), <> # != < > <= >=
//   .AND. .OR. .NOT. (also !), parentheses
//   the key functions of catalogues made with other xBase programs:
//   UPPER LOWER (letters A-Z), TRIM RTRIM LTRIM ALLTRIM, SUBSTR(t, start
//   [, length]) LEFT(t, n) RIGHT(t, n), PADR(t, n [, fill]),
//   STR(number [, width [, decimals]]), DTOS(date field), DELETED(); their
//   widths and positions are constant numbers
//
// The tree is at most 200 levels deep and the text at most 8192 characters.
//
// Compiling checks names and types; evaluation reads a record buffer.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class CDbfColumn;
class CDbfTable;

class CDbfExpression {
public:
    enum class Kind { Text, Number, Logical };

    ~CDbfExpression();
    CDbfExpression(const CDbfExpression&) = delete;
    CDbfExpression& operator=(const CDbfExpression&) = delete;

    // Returns nothing and a description in *problem when the text is not an
    // expression over the table's fields.
    static std::unique_ptr<CDbfExpression> Compile(const CDbfTable& table, std::string_view text,
                                                   std::string* problem = nullptr);

    Kind ResultKind() const;
    const std::string& Source() const { return m_source; }
    // Fields the expression reads.
    const std::vector<const CDbfColumn*>& Columns() const { return m_columns; }
    // The width of a text result built from fields and literals.
    int TextLength() const;

    bool Test(const char* record) const;          // logical result (false for other kinds)
    double Number(const char* record) const;      // numeric result (0 for other kinds)
    // Text result; `scratch` holds it when it is not a slice of the record.
    std::string_view Text(const char* record, std::string& scratch) const;

    struct Node;

private:
    CDbfExpression() = default;

    std::string m_source;
    std::unique_ptr<Node> m_root;
    std::vector<const CDbfColumn*> m_columns;
};

} // namespace qlm
