#pragma once
// Opening a table the way every reader of the program does: after the open
// the context's error code decides, so that a failure the engine only noted
// (open errors not reported) counts as well.

#include <string_view>

namespace qlm {
class CDbfContext;
class CDbfTable;
} // namespace qlm

// The open table, or nothing when the engine failed to open it (it has
// reported why when open errors are reported).
qlm::CDbfTable* OpenTableChecked(qlm::CDbfContext& context, std::wstring_view path);
