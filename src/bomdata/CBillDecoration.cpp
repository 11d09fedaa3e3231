#include "bomdata/CBillDecoration.h"

#include "bomdata/CBillOfMaterials.h"
#include "platform/core/FrameworkText.h"

#include <string_view>

namespace {

constexpr UINT kOptionText = 30217;
const std::wstring kIndent(10, L' ');

// Where the group suffix begins in the text; npos without one. Its line
// feed is rare where its leading blank is not: the search goes from one
// line feed to the next.
std::size_t FindGroupSuffix(std::wstring_view text)
{
    const std::wstring_view suffix = CBillOfMaterials::kGroupSuffix;
    for (std::size_t feed = text.find(L'\n'); feed != std::wstring_view::npos; feed = text.find(L'\n', feed + 1))
        if (feed >= 1 && text.compare(feed - 1, suffix.size(), suffix) == 0)
            return feed - 1;
    return std::wstring_view::npos;
}

} // namespace

bool CBillDecoration::DecoratesText(int row, int column, const std::wstring& text) const
{
    // Whatever Decorated may add or cut; false only where it gives the text
    // back as it is.
    const CBOMColumn* record = m_bill.GetColumn(column);
    const CBOMRow* line = m_bill.GetRow(row);
    if (record && line &&
        (record->m_nKind == CBillOfMaterials::kindRef || record->m_nKind == CBillOfMaterials::kindDesignation) &&
        (CBillOfMaterials::IsDependentLine(line->m_strRef) || line->m_strRef.starts_with(L"JS")))
        return true;
    const std::size_t suffix = FindGroupSuffix(text);
    return suffix != std::wstring_view::npos && suffix > 0;
}

std::wstring CBillDecoration::Shown(int row, int column, const std::wstring& text) const
{
    return DecoratesText(row, column, text) ? Decorated(row, column, text) : text;
}

int CBillDecoration::AlignmentAt(int row, int column) const
{
    return row == 0 ? 1 : m_bill.Columns()[static_cast<std::size_t>(column)].m_nAlign;
}

std::wstring CBillDecoration::Undecorated(int row, int column, const std::wstring& shown) const
{
    // What the row adds round any text: split at a marker the text never holds.
    const std::wstring marked = Decorated(row, column, std::wstring(1, L'\x1'));
    const std::size_t at = marked.find(L'\x1');
    if (at == std::wstring::npos)
        return shown;
    const std::wstring prefix = marked.substr(0, at);
    std::wstring suffix = marked.substr(at + 1);
    std::wstring text = shown;
    if (text.starts_with(prefix))
        text.erase(0, prefix.size());
    if (!suffix.empty() && text.ends_with(suffix))
        text.resize(text.size() - suffix.size());
    return text;
}

std::wstring CBillDecoration::Decorated(int row, int column, const std::wstring& text) const
{
    std::wstring shown = text;
    const CBOMColumn* record = m_bill.GetColumn(column);
    const CBOMRow* line = m_bill.GetRow(row);
    if (record && line &&
        (record->m_nKind == CBillOfMaterials::kindRef || record->m_nKind == CBillOfMaterials::kindDesignation)) {
        if (CBillOfMaterials::IsDependentLine(line->m_strRef))
            shown = kIndent + shown;
        if (line->m_strRef.starts_with(L"JS")) {
            std::wstring reference = line->m_strRef;
            if (const std::size_t cut = reference.find(L" \n"); cut != std::wstring::npos && cut > 0)
                reference.resize(cut);
            if (reference.ends_with(L"AM") || reference.ends_with(L"FM")) {
                shown = kIndent + shown;
                if (record->m_nKind == CBillOfMaterials::kindDesignation)
                    shown += (text.empty() ? std::wstring() : L"\n" + kIndent) + AfxLoadString(kOptionText);
            }
        }
    }
    if (const std::size_t suffix = FindGroupSuffix(shown); suffix != std::wstring_view::npos && suffix > 0)
        shown.resize(suffix);
    return shown;
}
