#pragma once
// Opening a document with the program the desktop associates with its type.

#include <string_view>

class CProgramStarter;

// Asks the desktop's opener (xdg-open) to open the document. The document's
// own path is the only argument, made absolute so that it can never be read
// as an option or an address. A path without a '.' opens nothing. Failures
// are silent.
void OpenWithAssociatedProgram(std::wstring_view path);
void OpenWithAssociatedProgram(std::wstring_view path, CProgramStarter& starter);
