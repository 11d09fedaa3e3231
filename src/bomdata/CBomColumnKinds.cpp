/*
 * Holds the constant table of column kinds and gives it out whole or by number. Find takes the
 * number as a position in the table, so each row's kind must equal its place: a new row goes at
 * the end, never between others, and the array's size is raised with it. The span and pointers
 * given out refer to static data, so callers may keep them.
 */
#include "bomdata/CBomColumnKinds.h"

#include <array>

namespace {

using Format = CBomColumnKind::Format;

// kind, value name, title, title in the format dialog's list, alignment,
// CSV number, workbook format, quoted, totalled.
constexpr std::array<CBomColumnKind, 21> kKinds{{
    {0, L"Ref", 31446, 31446, 0, false, Format::text, true, false},
    {1, L"Qte", 31456, 31456, 2, true, Format::count, false, false},
    {2, L"PrixU", 31457, 31457, 2, true, Format::unitPrice, false, false},
    {3, L"PrixT", 31515, 31515, 2, true, Format::money, false, true},
    {4, L"Remise", 31532, 31532, 2, true, Format::money, false, false},
    {5, L"CoefVente", 31516, 31516, 2, true, Format::money, false, false},
    {6, L"PrixV", 31517, 31517, 2, true, Format::money, false, true},
    {7, L"PrixVU", 31533, 31533, 2, true, Format::money, false, false},
    {8, L"RemiseGlob", 31535, 31535, 2, false, Format::text, true, false},
    {9, L"CoefGlob", 31536, 31536, 2, true, Format::thousandths, false, false},
    {10, L"TPoseU", 31518, 0, 2, true, Format::money, false, false},
    {11, L"TPoseT", 31519, 0, 2, true, Format::money, false, true},
    {12, L"Comment", 31458, 31458, 0, false, Format::text, true, false},
    {13, L"Dessin", 31459, 0, 1, false, Format::text, false, false},
    {14, L"Designation", 61451, 61451, 0, false, Format::text, true, false},
    {15, L"PoidsU", 61453, 61453, 2, true, Format::money, false, false},
    {16, L"PoidsT", 61455, 61455, 2, true, Format::money, false, true},
    {17, L"PrixVR", 31538, 31538, 2, true, Format::money, false, true},
    {18, L"ENumber", 0, 31520, 0, false, Format::text, true, false},
    {19, L"?", 0, 0, 0, false, Format::text, false, false},
    {20, L"Sans", 0, 0, 0, false, Format::text, true, false},
}};

} // namespace

std::span<const CBomColumnKind> CBomColumnKinds::All() { return kKinds; }

const CBomColumnKind* CBomColumnKinds::Find(int kind)
{
    // Find(12) gives the Comment row, the thirteenth; 21 and -1 fall outside and give null. The
    // test for negatives comes before the cast, which would turn -1 into a huge index.
    return kind >= 0 && kind < static_cast<int>(kKinds.size()) ? &kKinds[static_cast<std::size_t>(kind)] : nullptr;
}
