/*
 * Launches a program with posix_spawnp and returns as soon as it is created, leaving a detached
 * thread to collect its exit status. System hands out one shared starter, built on first use.
 */
#include "platform/core/CProgramStarter.h"

#include "platform/base/Utf16.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

class CSpawnStarter : public CProgramStarter {
public:
    bool Start(const std::vector<std::wstring>& arguments) override
    {
        if (arguments.empty())
            return false;
        std::vector<std::string> bytes;
        bytes.reserve(arguments.size());
        for (const std::wstring& argument : arguments)
            bytes.push_back(qlm::ToUtf8(argument));
        // These pointers borrow the buffers in bytes, so bytes must be complete before this loop
        // and outlive the spawn call.
        std::vector<char*> argv;
        for (std::string& argument : bytes)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        pid_t pid = 0;
        // The result is itself the error number, zero meaning success.
        const int result = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0)
            return false;
        // Nobody waits for the program; this collects its exit status so
        // that it does not linger as a zombie.
        std::thread([pid] {
            int status = 0;
            // A signal can interrupt the wait, so EINTR tries again; any other failure ends the
            // thread.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
};

} // namespace

CProgramStarter& CProgramStarter::System()
{
    static CSpawnStarter starter;
    return starter;
}
