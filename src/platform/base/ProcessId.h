#pragma once
// Process identities: this process's id, and whether a process of a given
// id is still running.

#include <cstdint>

namespace qlm {

std::uint32_t CurrentProcessId();
// True while a process of that id exists (also one this process may not
// signal); false for id 0.
bool IsProcessRunning(std::uint32_t id);

} // namespace qlm
