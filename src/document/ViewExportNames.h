#pragma once
// The names of the design view's picture and drawing exports: the file name
// proposed for an export, and whether a chosen path follows the document's
// naming pattern (the document's own name, then " - " and what it shows),
// so that it is taken without a question.

#include <string>

namespace view_export {

// The document's title without a last ".run" (any letter case), " - ", the
// subject (the run's name, its characters that a file name cannot hold
// written "_"), then for a drawing ".dxf", for a picture the preset's
// suffix: " - top" ... " - bck" for presets 8 to 13, " - 3d1" ... " - 3d4"
// for presets 0 to 3, nothing for the others.
std::wstring ProposedName(const std::wstring& title, const std::wstring& subject, int preset, bool drawing);

// A run's name with backslashes, slashes, colons, asterisks, question
// marks, double quotes, angle brackets and vertical bars written "_".
std::wstring FileNameText(std::wstring text);

// Whether `chosen` starts with the document's path without its extension
// (any letter case) and what follows, without its extension and trimmed,
// is empty or begins with "-". False for a document without a path.
bool FollowsDocumentName(const std::wstring& documentPath, const std::wstring& chosen);

// The path without the extension of its file name.
std::wstring WithoutExtension(const std::wstring& path);

} // namespace view_export
