#pragma once
// The article import that both options panels start with their import
// button: the file dialog, the wait cursor, the import itself
// (CArticleImport) and the messages that tell how it went.

#include "pricing/shared/CArticleImport.h"

#include <string>

// Texts of the import.
inline constexpr unsigned kIdsImportDone = 32227;         // the table was updated
inline constexpr unsigned kIdsImportFileUnreadable = 61697;
inline constexpr unsigned kIdsImportNothingWritten = 61728;
inline constexpr unsigned kIdsImportTableUnreadable = 32595;
inline constexpr unsigned kIdsImportNotATable = 32596;
inline constexpr unsigned kIdsImportNotReplaced = 32597;

// The whole import: asks for a file (ARTICLE.DBU, *.TXT or *.CSV, from the
// documents folder), imports it into the price list (0-based) with the
// references mode of the caller, and says how it went. True when the
// table was updated; false when the dialog was cancelled or the import
// failed (the table and its index are then as they were).
bool ImportArticleTable(int priceList, int referencesMode);

// The message shown after an import with this result.
unsigned ArticleImportMessage(ArticleImportResult result);
