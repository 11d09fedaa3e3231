// The bill's item marks: the run's name, a dot and the row's number, or
// within a group the group's number and the line's.

#include "bomdata/CBillOfMaterials.h"

#include "bomdata/CBillListener.h"

#include <array>
#include <string_view>

namespace {

void AppendMarkNumber(std::wstring& text, int number)
{
    std::array<wchar_t, 12> digits{};
    std::size_t count = 0;
    unsigned value = number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (number < 0)
        text += L'-';
    while (count > 0)
        text += digits[--count];
}

} // namespace

void CBillOfMaterials::Rename(const std::wstring& name)
{
    m_strName = name;
    NumberItems(1);
}

void CBillOfMaterials::WriteMarks()
{
    // Per group (1 to 99): its top-level number and its last line number.
    struct Group {
        int top = 0;
        int line = 0;
    };
    std::array<Group, 100> groups{};
    int sequence = 1;
    // The name as a C string shows it.
    const std::wstring_view name(m_strName.c_str());
    // The marks keep their texts' room from one writing to the next.
    m_marks.resize(m_rows.size());
    for (int row = 1; row < RowCount(); ++row) {
        const bool append = row == RowCount() - 1;
        const std::wstring& reference = m_rows[static_cast<std::size_t>(row)].m_strRef;
        const int g = append ? 0 : GroupOf(reference);
        std::wstring& mark = m_marks[static_cast<std::size_t>(row)];
        mark.assign(name);
        mark += L'.';
        if (g <= 0 || g >= 100) {
            AppendMarkNumber(mark, sequence);
            ++sequence;
            continue;
        }
        Group& group = groups[static_cast<std::size_t>(g)];
        if (group.top == 0) {
            group.top = sequence++;
            group.line = 1;
        } else {
            ++group.line;
        }
        // A lettered line shares the number of the line before it (the
        // group is above 0, so the letter is the reference's last one).
        const wchar_t last = reference.back();
        if ((last == L'!' || last > L'9') && group.line > 1)
            --group.line;
        AppendMarkNumber(mark, group.top);
        mark += L'.';
        AppendMarkNumber(mark, group.line);
    }
    m_cells.WriteMarks(m_marks);
}

void CBillOfMaterials::DeferMarks(bool defer)
{
    if (defer == m_bDeferMarks)
        return;
    m_bDeferMarks = defer;
    if (!defer)
        NumberItems(2);
}

void CBillOfMaterials::NumberItems(int mode)
{
    if (mode < 0) {
        SwitchItemNumbering();
        return;
    }
    if (mode == 2 && m_bDeferMarks)
        return;
    if ((mode == 1 || mode == 2) && IsItemNumbering())
        WriteMarks();
    if (mode == 2)
        return;
    m_cells.WriteAllRows();
    if (m_pListener)
        m_pListener->AllRowsChanged();
}
