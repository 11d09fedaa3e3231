#pragma once
// The database engine's own report of an error, as the user sees it: what
// went wrong, the engine's code, and the file, field or expression
// concerned.

#include "platform/dbf/CDbfContext.h"

#include <string>

std::wstring DbfErrorMessage(const qlm::CDbfErrorReport& report);
