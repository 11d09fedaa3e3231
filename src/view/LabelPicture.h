#pragma once
// The pictures of picture labels: BMP files opened by path (a path from
// another system, or one that does not exist, falls back to its file name
// found case-insensitively in the document's folder, which then becomes the
// label's path), checked beyond the codec's own checks (a 14-byte "BM"
// header with reserved words 0, a 40-byte information header, a bounded
// decoded size) and kept with the label until its path changes. A picture
// that cannot be used draws as its file name followed by " !".

#include "platform/core/CPixelImage.h"
#include "platform/core/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDC;
class CLabel;
class CLabelEx;

namespace label_picture {

// The largest picture decoded, in pixels.
inline constexpr long long kMaxPixels = 4096LL * 4096LL;

// The picture of the bytes of a BMP file; none when the file is not one we
// draw.
std::optional<CPixelImage> Decode(std::string_view bytes);
// The picture of the label's path, opened once and kept with the label;
// null when it cannot be used.
const CPixelImage* Picture(CLabelEx& label);
// The colour table of a BMP file Decode accepts: the used-colour count of
// entries, or 2^bits for 1, 4 and 8 bits per pixel; none when it holds bit
// masks (16 and 32 bits with bit fields) or does not fit in the file.
std::vector<COLORREF> ColourTable(std::string_view bytes);
// The picture with each pixel replaced by the nearest colour of the table,
// as a display of 256 colours shows it once the table is its palette.
CPixelImage OnPalette(const CPixelImage& image, const std::vector<COLORREF>& colours);
// The text a picture that cannot be used shows.
std::wstring FailureText(const std::wstring& path);

// The rectangle of a picture label at its top-left corner: the picture at
// the label's scales plus 2, or `printed` when it is not empty (a printed
// picture keeps the size it had on the screen).
CRect Measure(CLabel& label, CDC& dc, CPoint topLeft, CSize printed = CSize());
// The picture (or its failure text) in the rectangle. On a display of 256
// colours or fewer the picture's colour table serves as the palette: the
// picture is drawn in its colours, stretched without half-tones.
void Draw(CLabel& label, CDC& dc, const CRect& rect);

} // namespace label_picture
