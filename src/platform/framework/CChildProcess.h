#pragma once
// A helper program started with an argument vector (no shell, no command
// line to parse), optionally in its own working folder and with bytes
// written to its standard input (the way a secret reaches it: never on its
// command line). Its standard input is empty otherwise.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts program (looked up on PATH when it holds no '/') with the
    // arguments. Returns 0, or the system's error code when it could not be
    // started (ENOENT for a program that does not exist). The input is
    // written in the background: Start does not wait for the helper to read
    // it.
    int Start(const std::wstring& program, const std::vector<std::wstring>& arguments,
              const std::wstring& workingFolder = {}, const std::optional<std::string>& input = std::nullopt);

    bool IsStarted() const { return m_pid > 0; }
    // Whether it still runs (it is collected when it has ended).
    bool IsRunning();
    // Waits for the end; the exit code, 128 + the signal for a program
    // killed by a signal, -1 when waiting failed or nothing was started.
    int Wait();

private:
    pid_t m_pid = 0;
    bool m_bEnded = false;
    int m_nExitCode = -1;
};
