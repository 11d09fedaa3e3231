#pragma once
// What a print job prints on: the printer, paper, orientation, copies and
// page range, as the print and print set-up dialogs choose them. The
// application keeps one for its print set-up command; each print job starts
// from a copy of it.

#include "platform/core/WinTypes.h"

#include <string>

struct CPrintSettings {
    enum class Orientation { Portrait, Landscape };

    std::wstring printerName;   // empty: the default printer
    std::wstring outputFile;    // print into this file (PDF) instead of a printer
    Orientation orientation = Orientation::Portrait;
    int paperWidthMm = 210;     // A4 unless the printer says otherwise
    int paperHeightMm = 297;
    int copies = 1;
    bool pageRange = false;     // the user chose pages fromPage..toPage
    UINT fromPage = 1;
    UINT toPage = 1;

    friend bool operator==(const CPrintSettings&, const CPrintSettings&) = default;
};
