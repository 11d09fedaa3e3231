#include "platform/framework/CChildProcess.h"

#include "platform/base/Utf16.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Takes the exit status apart.
int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Writes all of the bytes to a socket; a reader that went away is no
// signal to us (MSG_NOSIGNAL). Blocks while the reader does not read.
void SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

int CChildProcess::Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         const std::wstring& workingFolder, const std::optional<std::string>& input)
{
    if (m_pid > 0 || program.empty())
        return m_pid > 0 ? EBUSY : EINVAL;
    std::vector<std::string> texts;
    texts.push_back(qlm::ToUtf8(program));
    for (const std::wstring& argument : arguments)
        texts.push_back(qlm::ToUtf8(argument));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int channel[2] = {-1, -1};
    if (input && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return errno;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string folder = qlm::ToUtf8(workingFolder);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (input) {
        ::close(channel[1]);
        if (error == 0) {
            // A helper may read its input late or never: the bytes go from a
            // thread of their own, which ends when all are written or the
            // helper closed its end (it ended), so the caller never waits.
            std::thread([fd = channel[0], bytes = *input] {
                SendAll(fd, bytes);
                ::close(fd);
            }).detach();
        } else {
            ::close(channel[0]);
        }
    }
    if (error != 0)
        return error;
    m_pid = pid;
    m_bEnded = false;
    m_nExitCode = -1;
    return 0;
}

bool CChildProcess::IsRunning()
{
    if (m_pid <= 0 || m_bEnded)
        return false;
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(m_pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR); // a signal is no end of the helper
    if (got == 0)
        return true;
    m_bEnded = true;
    m_nExitCode = got == m_pid ? ExitCodeOf(status) : -1;
    return false;
}

int CChildProcess::Wait()
{
    if (m_pid <= 0)
        return -1;
    if (m_bEnded)
        return m_nExitCode;
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(m_pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    m_bEnded = true;
    m_nExitCode = got == m_pid ? ExitCodeOf(status) : -1;
    return m_nExitCode;
}
