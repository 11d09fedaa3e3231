#pragma once
// The documentation file that the reference form opens with its first hint
// ([Ref] Infodoc): a plain file name of a file in the program folder. A
// value with a folder part, "." or "..", or naming no regular file there
// opens nothing, so the setting can never point elsewhere.

#include <optional>
#include <string>

std::optional<std::wstring> RefInfodocPath(const std::wstring& appDir, const std::wstring& name);
