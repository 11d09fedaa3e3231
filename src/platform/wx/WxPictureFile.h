#pragma once
// Pictures from BMP and JPEG files: the splash picture and other pictures
// the program shows. BMP files are read by CBmpCodec; JPEG files by the wx
// image handler once their header has shown a sane size.

#include "platform/framework/CBitmap.h"

#include <optional>
#include <string>
#include <string_view>

namespace qlm {

// Reads the file into a bitmap the wx host can draw; false (and the bitmap
// unchanged) when the file cannot be read, is neither BMP nor JPEG, is
// damaged, or is larger than CBmpCodec::kMaxSide on a side.
bool LoadPictureFile(const std::wstring& path, CBitmap& bitmap);

// The size a JPEG file declares in its frame header; nothing when the
// markers up to it are damaged or missing.
std::optional<CSize> JpegFrameSize(std::string_view bytes);

} // namespace qlm
