#pragma once
// Faces of the fonts the program names that this system does not have are
// drawn with a face of the same metrics: Arial and Helvetica with Liberation
// Sans, Times New Roman with Liberation Serif, Courier New with Liberation
// Mono, the dialog faces with Liberation Sans. A face not in the table is
// kept (fontconfig chooses for it); an empty face follows the pitch and
// family (FF_ROMAN serif, FF_MODERN or fixed pitch mono, else sans).

#include <string>
#include <string_view>

namespace qlm {

std::wstring MapFontFace(std::wstring_view face, int pitchAndFamily);

} // namespace qlm
