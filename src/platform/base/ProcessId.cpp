/*
 * Answers process questions with plain POSIX calls; the running test sends signal 0, which checks
 * the target without delivering anything.
 */
#include "platform/base/ProcessId.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace qlm {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool IsProcessRunning(std::uint32_t id)
{
    if (id == 0 || id > 0x7FFFFFFFu)
        return false;
    if (::kill(static_cast<pid_t>(id), 0) == 0)
        return true;
    // EPERM means the process exists but belongs to someone else.
    return errno == EPERM;
}

} // namespace qlm
