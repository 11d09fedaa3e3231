#pragma once
// Reads the catalogue tables of a range into a table set, in this order:
// "_SPLITENGINE", "_CALIBRE" (ratings, then the derating pairs), the option
// tables, "_HOUSING", "_DEVHOUSING", "_DEVICES" (the rows of every element
// kind of the application's device list, a default row for a kind without
// any), "_LINEAR". A table that cannot be opened leaves its lists empty and
// the others are read as usual.

#include <string>
#include <string_view>

class CDesignApp;
struct CRangeLoadSpec;
struct CRangeTables;

void LoadRangeTables(CDesignApp* app, const CRangeLoadSpec& spec, CRangeTables& tables);

// The label of a LANG "1" row whose LIB mixes characters with five-digit
// text numbers: where digits begin a number other than 0, its language
// text, five characters consumed (fewer at the end of the text); any other
// character as it is.
std::wstring CompositeLabel(CDesignApp* app, std::wstring_view lib);
