#pragma once
// Pictures between the framework's CPixelImage and wx images.

#include "platform/core/CPixelImage.h"

#include <wx/colour.h>
#include <wx/image.h>

namespace qlm {

wxImage ToWxImage(const CPixelImage& image);
CPixelImage FromWxImage(const wxImage& image);
wxColour ToWxColour(COLORREF colour);
// Makes sure the BMP and JPEG handlers are registered.
void EnsurePictureHandlers();

} // namespace qlm
