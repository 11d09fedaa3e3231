#pragma once
// How a bill's cells show a row's text: the reference and designation of a
// dependent line are indented, as are those of an option line ("JS...AM",
// "JS...FM"), whose designation also carries the option's text; a group
// suffix is cut from any text.

#include <string>

class CBillOfMaterials;

class CBillDecoration {
public:
    explicit CBillDecoration(const CBillOfMaterials& bill) : m_bill(bill) {}

    // The text as the cell at that place shows it.
    std::wstring Decorated(int row, int column, const std::wstring& text) const;
    // A shown text without what the row adds round it.
    std::wstring Undecorated(int row, int column, const std::wstring& shown) const;
    // Whether Decorated could give the text back changed at that place.
    bool DecoratesText(int row, int column, const std::wstring& text) const;
    // What the cell at that place stores for the text: Decorated's form
    // where it could change it, else the text itself.
    std::wstring Shown(int row, int column, const std::wstring& text) const;
    // The alignment of a new text cell at that place: the title row's
    // centred, any other as its column's.
    int AlignmentAt(int row, int column) const;

private:
    const CBillOfMaterials& m_bill;
};
