#pragma once
// One entry of a reference line's bill of materials: the catalogue reference
// (after the article look-up it may carry the article's second reference
// after "\n\r / "), the designation, the unit price in ten-thousandths of the
// currency unit (after the line's coefficient), the quantity (already times
// the line's count), the labour time of one unit and the item kind 0 to 5
// (-1 to -6 in a compiled bill, the complement of the kind it came from).

#include <string>

struct CRefItem {
    std::wstring m_strRef;
    std::wstring m_strText;
    int m_nPrice = 0;
    int m_nQty = 0;
    int m_nTime = 0;
    int m_nKind = 0;

    // The rank that orders a list: kinds 0, 1, 4, 3, 5, 2; a compiled kind
    // ranks as the kind it came from; anything else after them all.
    static int Rank(int kind);
};
