#pragma once
// Pictures of the program's resources (bitmaps and icons are PNG images) as
// wx images.

#include "platform/core/WinTypes.h"
#include "platform/resources/TemplateStyles.h"

#include <wx/image.h>

namespace qlm {

// The resource's picture; an invalid image when it is missing or damaged.
wxImage LoadResourceImage(ResourceType type, UINT id);

} // namespace qlm
