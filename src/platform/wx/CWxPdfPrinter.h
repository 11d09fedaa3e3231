#pragma once
// Prints pages into a PDF file without a printer: each page is drawn on a
// cairo PDF surface through a wx graphics context whose device units are
// pixels at 300 per inch on the paper of the settings.

#include "platform/framework/CPrintSettings.h"

#include <string>

class CPageSource;

class CWxPdfPrinter {
public:
    static constexpr int kPixelsPerInch = 300;

    // Writes the source's pages into path; false when the file cannot be
    // made or no page was drawn.
    static bool Print(const CPrintSettings& settings, CPageSource& source, const std::wstring& path);
};
