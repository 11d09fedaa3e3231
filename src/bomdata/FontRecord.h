#pragma once
// The font record of the ".run" file: a LOGFONT as five 32-bit numbers
// (height, width, escapement, orientation, weight), eight bytes (italic,
// underline, strike-out, character set, output precision, clip precision,
// quality, pitch and family) and the face name. Written always in the wide
// form (32 UTF-16 characters, 92 bytes); older files hold the 8-bit form (32
// characters of the ANSI code page, 60 bytes).

#include "platform/core/LogFont.h"

class CArchive;

void WriteFontRecord(CArchive& ar, const LOGFONT& font);
LOGFONT ReadFontRecord(CArchive& ar, bool wide);
